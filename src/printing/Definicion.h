#pragma once

// How a report is described: a page, a header under the title, and a body that
// is either tables over a query (with an optional second line per row and
// totals) or a form drawn from the formulas. The definitions live in Reportes.cpp.

#include "Motor.h"
#include "store/Database.h"
#include "store/SharedTypes.h"

#include <QColor>
#include <QFont>
#include <QRectF>

#include <functional>
#include <optional>
#include <vector>

class QPagedPaintDevice;

namespace velda::impresion {

// Page coordinates are tenths of a millimetre on an A4 sheet.
constexpr double mm(double v)
{
    return v * 10.0;
}
QFont fuente(double puntos, bool negrita = false, bool cursiva = false);

struct Definicion;

// Where a page begins inside a table's rows: what laying that page out again
// needs, without the pages before it.
struct Marca {
    int tabla = 0;             // its index in Definicion::tablas
    qint64 fila = 0;           // the rows of that table on earlier pages
    std::vector<qint64> sumas; // its totals over those rows
};

// One sheet being drawn. Drawing calls do nothing on pages other than the one
// asked for, so the preview can lay out the whole report and paint one page.
class Hoja {
public:
    // Lays the report out page after page, drawing the pages (0-based) `dibujar`
    // accepts and stopping after page `ultima` (-1: at the end). A device gets a
    // new page before every drawn page but the first.
    Hoja(QPainter& p, const Definicion& def, const Contexto& ctx, QPagedPaintDevice* dispositivo, std::function<bool(int)> dibujar,
         int ultima);

    QPainter& p;
    const Definicion& def;
    const Contexto& ctx;
    double ancho;
    double alto;
    double izq = mm(15);
    double der;
    double abajo;
    double y = 0;
    int pagina = 0;
    std::function<void()> alContinuar; // repeats a table's heading on a new page
    // Told where each page that begins inside a table's rows begins (posicion).
    std::function<void(int pagina, const Marca&)> alMarcar;
    const Marca* posicion = nullptr; // set while a table lays its rows out
    // Asked at each page break: true stops the run there, as `ultima` does.
    std::function<bool()> basta;

    bool dibuja() const { return dibujar_(pagina); }
    void empiezo();
    void empiezoEn(int pagina); // a run resumed at a page a Marca describes
    void termino();
    void necesito(double alto);
    double util() const { return der - izq; }

    void texto(const QRectF& r, const QString& t, const QFont& f, int flags = Qt::AlignLeft | Qt::AlignVCenter);
    double altoTexto(const QString& t, const QFont& f, double ancho); // word-wrapped height
    void linea(double x1, double y1, double x2, double y2, double grosor = 2, Qt::PenStyle estilo = Qt::SolidLine);
    void caja(const QRectF& r, double grosor = 3, const QColor& fondo = Qt::transparent);

private:
    void encabezado();
    void pie();
    void escala();

    QPagedPaintDevice* dev_;
    std::function<bool(int)> dibujar_;
    int ultima_;
    bool empezada_ = false; // a page has been drawn on the device
    // What every page's heading and foot say, read once: the same on every page,
    // and a query per page was a twentieth of a long report's time.
    std::optional<QStringList> cabecera_;
    QString emitido_;
};

struct Columna {
    QString titulo;
    double ancho; // relative share of the table's width
    Qt::Alignment alineacion;
    std::function<QString(const Row&)> valor;
    bool ajusta = false; // wraps over several lines
};

struct Total {
    QString etiqueta;
    std::function<qint64(const Row&)> valor; // a row's value in units of the last decimal (tenths with 1); null: counts rows
    int decimales = 0;                       // 0, or 1 for an amount
};

struct Tabla {
    QString titulo;
    QString origen; // the view or table the query and the selection name
    QString columnas = QStringLiteral("*");
    std::function<Condition(const Contexto&)> filtro;
    QString orden;
    std::vector<Columna> cols;
    std::function<QString(const Row&)> detalle; // second, smaller line under a row
    std::function<bool(const Row&)> destacada;  // a heading row, bold and without numbers
    std::vector<Total> totales;
    QString vacio = QStringLiteral("No hay registros para listar.");
};

struct Definicion {
    QString nombre;
    QString titulo;
    bool apaisado = false;
    QStringList formulas; // the names a caller may set
    QStringList requiere; // tables read besides the tables' own
    std::function<QStringList(const Contexto&)> cabecera;
    std::vector<Tabla> tablas;
    std::function<void(Hoja&)> cuerpo;            // forms drawn field by field
    std::function<int(const Contexto&)> verifica; // formula values the report cannot draw: an engine number
};

const std::vector<Definicion>& catalogo();
// The table `indice` of the report; `desde` resumes it at a page that begins
// inside its rows (its title and the rows before are on earlier pages).
void dibujoTabla(Hoja& h, const Tabla& t, int indice, const Marca* desde = nullptr);

} // namespace velda::impresion
