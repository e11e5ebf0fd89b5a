#pragma once

#include "Formula.h"
#include "shell/PedidoImpresion.h"
#include "store/OutputFile.h"

#include <QHash>
#include <QPageRanges>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QPainter;
class QPagedPaintDevice;

namespace velda {
class Database;
}

namespace velda::impresion {

struct Definicion;

// What a report reads while it runs: the run's own connection (the only one that
// sees the report queries and the linked tables), the agent, the formulas the
// caller passed and the selection read into bound conditions.
struct Contexto {
    Database* db = nullptr;
    QString cuit;
    QHash<QString, QString> formulas; // by lower-case name
    std::vector<Condicion> seleccion;

    QString formula(const QString& nombre) const { return formulas.value(nombre.toLower()); }
    bool tieneFormula(const QString& nombre) const { return formulas.contains(nombre.toLower()); }
    // The value the selection fixes for a field, or Null.
    QVariant seleccionado(const QString& campo) const;
};

// A checked request, ready to be drawn any number of times.
class Trabajo {
public:
    Trabajo();
    ~Trabajo();
    Trabajo(Trabajo&&) noexcept;
    Trabajo& operator=(Trabajo&&) noexcept;

    // Checks the report name, formulas, selection, destination and the tables
    // the report reads; 0 or the engine number of the first fault.
    int preparo(Database& db, const QString& cuit, const PedidoImpresion& pedido);

    // Draws the pages asked for (numbered from 1; none: every page) on the
    // device, one page at a time; 0 or an engine number.
    int dibujo(QPagedPaintDevice& dispositivo, const QPageRanges& paginas = {}) const;
    // Number of pages: the whole report laid out (without drawing) once.
    int paginas() const;
    // The preview's way: one page (0-based) painted on any painter whose device
    // is an A4 page, laid out from the nearest page already known to begin
    // inside a table's rows, so a page costs the pages before it only once.
    // False when the report has no such page.
    bool dibujoPagina(QPainter& p, int pagina) const;
    // Lays more pages out without drawing, until `basta` says so at a page break
    // (none: to the end); false when nothing more can be learnt.
    bool avanzoPaginado(const std::function<bool()>& basta) const;
    int paginasConocidas() const;              // pages known to exist so far
    std::optional<int> paginasTotales() const; // once a run reached the end
    bool apaisado() const;
    const QString& titulo() const;

private:
    struct Paginado;
    bool listo() const { return def_ && paginado_; } // prepared, and not moved from
    // Lays out from the nearest known page at or before `pagina` (-1: to the end),
    // drawing that page when asked; true when it exists.
    bool corro(QPainter& p, int pagina, bool dibujar, const std::function<bool()>& basta) const;

    const Definicion* def_ = nullptr;
    Contexto ctx_;
    std::unique_ptr<Paginado> paginado_;
};

// Writes the prepared report as a PDF at `archivo`, replacing a file there only
// once the new one is complete; 0 or an engine number.
int escriboPdf(const Trabajo& t, const QString& archivo);
// The whole service for a file destination: prepares and writes a PDF at
// `archivo` (refusing to overwrite an existing one unless `reemplaza`); 0 or an engine number.
int generoPdf(Database& db, const QString& cuit, const PedidoImpresion& pedido, const QString& archivo, bool reemplaza = false);
// The same, written beside `archivo` and checked on disk but not yet in place:
// the caller puts it there with salida->commit() once its other outputs are.
int preparoPdf(Database& db, const QString& cuit, const PedidoImpresion& pedido, const QString& archivo, std::optional<OutputFile>& salida,
               bool reemplaza = false);

// The report names the engine knows, in catalogue order.
QStringList reportesDisponibles();
// The formulas a caller may set for the report (the forms drawn from them); empty for another.
QStringList formulasDelReporte(const QString& nombre);

} // namespace velda::impresion
