#pragma once

#include "store/Database.h"

#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace velda::importacion {

// One row of the layout table Importacion.
struct FilaDiseno {
    int orden = 0;
    QString concepto;
    QString campo;
    QString formato;             // empty or "Null": the row takes no value
    std::optional<int> longitud; // nullopt: a heading row
    int desde = 0;
    int hasta = 0;
    QString valorMi;
    QString valorMa;
    bool requerido = false;
    bool esRango = false;
    QString leyTipo;
    QString obs;

    bool tomaValor() const;
};
using Diseno = std::vector<FilaDiseno>;

// A line carries at most this many values; rows beyond take none.
constexpr int kMaxCampos = 51;

// The rows of one record type (1 yards, 2 works), ascending Orden.
Diseno cargoDiseno(Database& sistema, int tipoReg);

enum class TipoArchivo { AnchoFijo, Delimitado };

// The delimiters offered; the third is shown as two apostrophes and stands for the apostrophe.
const QList<QChar>& delimitadores();
QString textoDelimitador(QChar c);

// The record length of a fixed-width file: the end of the last row.
int largoDeDiseno(const Diseno& d);

// The position editor's result: empty when the edited positions are sound.
struct ErrorPosicion {
    QString texto;
    int fila = 0;       // 0-based grid row
    int columna = 0;    // kColDesde or kColHasta
    bool grave = false; // shown as an error rather than a warning
};
constexpr int kColDesde = 4;
constexpr int kColHasta = 5;
struct CeldaPosicion {
    QString largo, desde, hasta;
    QString concepto;
};
// Checks the grid texts; on success sets *largoRegistro to the end of the last row.
std::optional<ErrorPosicion> chequeoPosiciones(const std::vector<CeldaPosicion>& filas, int* largoRegistro);

// The longest line the reading gathers. No layout's line comes near it (a record
// is at most 32,767 characters), so a file without line breaks is refused at once
// instead of being read whole.
constexpr qsizetype kLineaMaxima = 1 << 16;

// nullopt when the line may be read, else the text of the box that aborts the
// reading: the file's rule, then the line (nroRegistro, from 1) and what it holds.
// A line not complete is the start of one longer than kLineaMaxima.
std::optional<QString> aceptoLinea(const QString& linea, TipoArchivo tipo, QChar delimitador, int largoRegistro, int filasDiseno,
                                   qint64 nroRegistro, bool completa = true);

// "Error en Registro n: los datos del campo ''concepto'' ", how every error line about a field begins.
QString cabezaError(qint64 nroRegistro, const QString& concepto);

// Text helpers with the meanings the field checks give them.
bool esBlanco(const QString& s);
// Whole trimmed text is a number in the Argentine form (points group thousands, comma decimals).
std::optional<double> numeroRegional(QStringView s);
// With no comma, the first point becomes a comma.
QString primerPunto(const QString& s);
// Fixed-width padding aside.
QString sinBlancosAlFinal(const QString& s);

// The CUIT check of the import: digits of the text, allowed prefix, weighted sum.
bool cuitValido(const QString& s);

// What the reading of one file keeps between lines.
class LectorLineas {
public:
    // controlCUIT: the document types whose number is a CUIT, by idTipoDoc.
    LectorLineas(const Diseno& diseno, TipoArchivo tipo, QChar delimitador, std::function<std::optional<bool>(qint64)> controlCUIT);
    // Called when a row's type is unknown to this version (shown as an information box).
    std::function<void(const QString&)> aviso;
    // The longest text each slot's column holds (0: no limit), so that a value
    // too long for its column is refused with a field line, not at the commit.
    std::vector<int> largosColumna;

    struct Resultado {
        // The line read. Its texts in valores are its own characters, not copies: they are
        // valid while it is kept, which the result does.
        QString linea;
        QVariantList valores; // one per layout row up to kMaxCampos: text, or the number 0
        QString errores;      // the field error lines, CR LF ended
        bool valido = true;
    };
    Resultado leo(QString linea, qint64 nroRegistro);

    // The field types the reading knows.
    enum class Tipo { Ninguno, String, Cuit, Byte, Integer, Long, Decimal, Date, Boolean, Otro };
    static Tipo tipoDe(const QString& formato);

private:
    QString tipoNoSoportado(const QString& formato);
    struct Fila {
        Tipo tipo = Tipo::Ninguno; // of the row's own formato
        bool codDoc = false;
        bool cuitAgPer = false;
        bool leyCuit = false;
        bool leyMail = false;
        // The layout's bounds, read once rather than on every line.
        double minimo = 0;
        double maximo = 0;
        QString esperados; // valorMi and valorMa together
    };
    std::vector<Fila> filas_;
    const Diseno& diseno_;
    TipoArchivo tipo_;
    QChar delim_;
    std::function<std::optional<bool>(qint64)> controlCUIT_;
    bool flagCuit_ = false;
    QSet<QString> cuits_;
};

} // namespace velda::importacion
