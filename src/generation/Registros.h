#pragma once

#include "forms/Importe.h"
#include "store/Database.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace velda {

// Upper case within Latin-1 (ó → Ó, ñ → Ñ); letters whose upper case lies
// outside it (ß, ÿ, µ) stay as they are, so a field keeps its width.
QString mayusculas(const QString& texto);
// Removes leading and trailing blanks (only blanks).
QString recorto(const QString& texto);

// One field of a fixed-width record. Types (compared in upper case):
//  "TEXTO"  upper case, blank-filled on the right to `largo`, cut to `largo`;
//  empty → one blank "NUMERO" rounded (half away from zero) to `decimales`, the
//  integer part zero-filled to
//           `largo`, then the decimals without separator; empty or not a number
//           → 0
//  "FECHA"  yyyymmdd; empty or not a date → "00000000"
//  "CUIT"   the digits of the value only, no fill
//  other    the value's text
QString formatearCampo(const QVariant& valor, const QString& tipo, int largo, int decimales = 0);

// Not called Firmante: the agent's signer type of that name lives in the same
// program, and two classes of one name let the linker give one the other's
// copy and destruction code.
struct FirmanteRegistro {
    QString apellidoNombre;   // Fir_ApelliyNombre
    QVariant caracter;        // Fir_Caracter
    QVariant tipoDocume;      // Fir_TipoDocume
    QString nroDocume;        // Fir_NroDocume as entered
    bool controlCuit = false; // the document type is a CUIT: digits only
    QString email;            // Fir_Email
};

// Header of a presentation document.
struct Cabecera {
    QString cuit;        // the agent's CUIT digits
    QString razonSocial; // the agent's name
    int tipo = 0;        // written at position 110: tipoPresentacion() for a
                         // declaration, Dj_TipoDj for a fine
    int rectif = 0;
    int anio = 0;
    int periodo = 0;
    QString actividad; // "C" or "E"
    FirmanteRegistro firmante;
};

// The fine of a fine presentation (REG_04).
struct DatosMulta {
    int tipo = 0; // the fine type's code
    QDate fechaPago;
    QVariant nroResolucion;
    // The five boxes of the expedient number, as typed (empty → 0).
    QString caracteristica, tipoExpediente, nroExpediente, anioExpediente, alcance;
    Importe importe;
};

// The application's code and version as the records and documents carry them.
inline const QString kAplicativo = QStringLiteral("VELDA");
constexpr int kVersionMayor = 1;
constexpr int kVersionMenor = 0;
constexpr int kRevision = 2;

// Position 110 of a declaration's REG_01: 1 for an original declaration,
// else 2.
int tipoPresentacion(int djTipo);

QString REG_01(const Cabecera& c); // 214 characters
// The columns of the detail record (REG_02, 111 characters for a yard, 114
// for a construction company) and of an address (REG_03, 249), in the order
// the builders read them: the detail table's or Domicilio's, with
// Com_TipoDocume, Com_CUIT and TipoDocumento.controlCUIT.
const QStringList& columnasREG_02(const QString& actividad);
const QStringList& columnasREG_03();
// One value as the engine holds it, so the records skip the QVariant.
struct ValorCrudo {
    Cursor::Kind tipo = Cursor::Kind::Null;
    qint64 entero = 0;
    double real = 0;
    QByteArrayView texto; // text or blob bytes, valid until the cursor moves
    static ValorCrudo de(const Cursor& c, int columna);
    // Numbers as numbers, anything else as its text, kept in `respaldo`.
    static ValorCrudo de(const QVariant& v, QByteArray& respaldo);
    QVariant variante() const; // what Cursor::value gives
    qint64 comoEntero() const;
};
// The records appended to `out` in UTF-8, one value a column; `documento` is
// what documentoREG gave for the detail record (the document columns of `v`
// are not read).
void documentoREG(std::string& out, const ValorCrudo& tipoDoc, const ValorCrudo& cuit, bool controlCuit);
void REG_02(std::string& out, const ValorCrudo* v, QByteArrayView documento, bool corralon);
void REG_03(std::string& out, const ValorCrudo* v, QByteArrayView documento);
// Widths of the records as the authority reads them.
constexpr int kAnchoREG_01 = 214;
constexpr int kAnchoREG_02Corralon = 111;
constexpr int kAnchoREG_02Obra = 114;
constexpr int kAnchoREG_03 = 249;
int anchoREG_02(const QString& actividad);

// True when the record (UTF-8) is exactly `ancho` characters wide and every
// character is one the documents can carry (printable Latin-1). The builders
// write what they are given, as the field formatter does: a number wider than
// its field shifts every later field. The generation tests each record with
// this before writing it.
bool registroAdmitido(std::string_view utf8, int ancho);

// The first field of a record that does not fit its place: its column, what it
// became and the width it has to take; caracter set when the fault is a
// character the documents cannot carry (shown as muestroCaracter does).
struct CampoInvalido {
    QString columna;
    QString texto;
    int ancho = 0;
    QString caracter; // empty when the width is the fault
};
std::optional<CampoInvalido> campoInvalidoREG_01(const Cabecera& c);
// `documento`: what documentoREG wrote for the record (type digit and number).
std::optional<CampoInvalido> campoInvalidoREG_02(const ValorCrudo* valores, const QString& actividad, const QString& documento);
std::optional<CampoInvalido> campoInvalidoREG_03(const ValorCrudo* valores, const QString& documento);

QString REG_04(const DatosMulta& m);    // 51
QString REG_90(int tipo, int cantidad); // 11

// Records written per type in one generation (types 1 to 12).
class ContadorRegistros {
public:
    void reiniciar() { n_.fill(0); }
    void anotar(int tipo) { ++n_.at(size_t(tipo)); }
    int cantidad(int tipo) const { return n_.at(size_t(tipo)); }

private:
    std::array<int, 13> n_{};
};

} // namespace velda
