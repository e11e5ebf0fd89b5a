#pragma once

#include "forms/TiposDocumento.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/SharedTypes.h"

#include <QDate>
#include <QString>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace velda::detalle {

// The two kinds of detail record; the number is also the record's address type.
enum class Tipo { Corralones = 1, Obras = 2 };

QString tabla(Tipo tipo); // "DatosCorralones" or "DatosEmpConstructoras"
int tipoDomicilio(Tipo tipo);
// The activity of an agent chooses the kind: "C" yards, anything else works.
Tipo tipoPorActividad(const QString& actividad);

// How a refused check is shown.
enum class Caja { Error, Info };

// The fields of a detail record and of its address, named as the records' members
// (Venta, Obra, Domicilio). A check says which one it refused: each screen maps it to its
// control, velda-cli to its option, the import to its field of the file.
enum class Campo {
    // The buyer or contracting party, in both kinds.
    ApellidoNombre,
    TipoDocume,
    Documento,
    // A sale.
    FechaEmision,
    Sucursal,
    NroEmision,
    Remito1,
    Remito2,
    Importe,
    // A work.
    FechaInicio,
    FechaFin,
    PorcEjecucion,
    SupCub,
    SupSemiCub,
    RegimenPH,
    Expediente1,
    Expediente2,
    Expediente3,
    // The address.
    Calle,
    Numero,
    Ruta,
    Km,
    Torre,
    Piso,
    Depto,
    Manzana,
    CPostal,
    Localidad,
    TelPref,
    TelNro,
    FaxPref,
    FaxNro,
    Email,
    Observacion,
    Partido,
    Partida,
    Digito,
};

// The first failing check: the system's message word for word, the field that
// gets the focus (none for a rule of the whole record) and the kind of box.
struct Falla {
    QString mensaje;
    std::optional<Campo> campo;
    Caja caja = Caja::Error;

    static Falla error(const QString& mensaje, std::optional<Campo> campo) { return Falla{mensaje, campo, Caja::Error}; }
    static Falla info(const QString& mensaje, std::optional<Campo> campo) { return Falla{mensaje, campo, Caja::Info}; }
};
using Resultado = std::optional<Falla>;

// The names of the buyer's fields in the checks' messages and the list's columns.
inline const QString kNombreApellidoNombre = QStringLiteral("Apellido y Nombre / Razón Social");
inline const QString kNombreTipoDocume = QStringLiteral("Tipo de documento");

// Thrown by the saves when a check refuses the data; carries the box kind too.
class ReglaError : public ErrorDeCampo<Campo> {
public:
    explicit ReglaError(const Falla& f) : ErrorDeCampo<Campo>(f.mensaje, f.campo), caja_(f.caja) {}
    Caja caja() const { return caja_; }

private:
    Caja caja_;
};

// The presentation's records carry the record number in five places: no
// declaration holds a record numbered beyond this, hence no more records.
constexpr qint64 kMaxRegistros = 99999;
inline const QString kLimiteRegistros = QStringLiteral("Una declaración jurada admite hasta 99.999 registros.");

// The declaration condition with Dj_Secuencia = 0, so that every detail query
// runs on the primary key's prefix.
Condition condicionDetalle(const DeclarationKey& key, const QString& tabla = {});

// A generated declaration whose records change no longer matches its archive.
// Every save, deletion and import of its records marks it (Dj_Modificada, in the
// change's own transaction); generating it again clears the mark.
void marcoCambio(Database& db, const DeclarationKey& key);
// True when the declaration is generated and unchanged since: a screen about to
// change it warns (kAvisoGenerada) once the change is made, and only that once.
bool generadaSinCambios(Database& db, const DeclarationKey& key);
inline const QString kAvisoGenerada =
    QStringLiteral("Esta declaración jurada ya fue generada: el archivo de presentación que se generó no contiene este cambio.\r\n"
                   "Genérela de nuevo antes de presentarla o, si ya la presentó, haga una rectificativa.");

// How full a declaration is. Numbers go on from the highest, so what it can
// still take depends on that number, not on how many records it has.
struct Capacidad {
    qint64 registros = 0;
    qint64 ultimo = 0; // the highest Com_Codigo, 0 when there is none
    qint64 libres() const { return std::max<qint64>(0, kMaxRegistros - ultimo); }
};
Capacidad capacidad(Database& db, const DeclarationKey& key, Tipo tipo);
// kLimiteRegistros, then what the declaration has and can still take.
QString mensajeLimite(const Capacidad& c);
// Refused (with mensajeLimite) when the declaration cannot take `cuantos` more records.
Resultado chequeoLugar(Database& db, const DeclarationKey& key, Tipo tipo, qint64 cuantos = 1);

// Highest Com_Codigo + 1 within the declaration (1 for the first record);
// throws Error::rule with mensajeLimite when the declaration is full.
int proximoCodigo(Database& db, const DeclarationKey& key, Tipo tipo);

// Deletes the record and its address rows in one transaction. Throws Error and
// leaves both untouched when anything fails, or when there is no such record.
void eliminoRegistro(Database& db, const DeclarationKey& key, Tipo tipo, int comCodigo);

// Adds the record (comCodigo nullopt: under the next Com_Codigo) with the key
// columns and the given data columns, or changes those columns of the record by
// key, in one transaction; returns its Com_Codigo. Throws Error (err::NoRecord) when the
// record to change is gone.
int guardoDetalle(Database& db, const DeclarationKey& key, Tipo tipo, const QStringList& columnas, const QVariantList& datos,
                  std::optional<int> comCodigo);
// The declaration's records in Com_Codigo order, for lists, in one pass: the
// table's columns, TipoDocumento.descrip and controlCUIT, RegimenPH ("Si"/"No",
// works) and conDomicilio (1 when the record has its address).
Cursor registrosParaListar(Database& db, const DeclarationKey& key, Tipo tipo);
// The stored record with its document type's controlCUIT; nullopt when there is none.
std::optional<Row> leoDetalle(Database& db, const DeclarationKey& key, Tipo tipo, int comCodigo);
// True when another record of the declaration (not comCodigo) meets the condition.
bool existeOtro(Database& db, const DeclarationKey& key, Tipo tipo, const Condition& cond, std::optional<int> comCodigo);
// Records of the declaration that share the values of `clave` (column
// expressions, none of them Null) with others: each one's Com_Codigo with those
// of the others, in one pass over the declaration.
std::map<int, std::vector<int>> repetidos(Database& db, const DeclarationKey& key, Tipo tipo, const QStringList& clave);

// Where a result holds the buyer's columns, found once per query (throws Error when one is missing).
struct ColumnasComprador {
    explicit ColumnasComprador(const Columns& c);
    int apellidoNombre, tipoDocume, controlCUIT, documento;
};
// The buyer's fields both kinds of record carry, as stored.
template <class Registro> void leoComprador(const Row& x, const ColumnasComprador& c, Registro& r)
{
    r.apellidoNombre = x.text(c.apellidoNombre);
    if (!x.isNull(c.tipoDocume))
        r.tipoDocume = int(x.integer(c.tipoDocume));
    r.controlCUIT = !x.isNull(c.controlCUIT) && x.integer(c.controlCUIT) != 0;
    r.documento = x.text(c.documento);
}

// The rules the entries enforce while typing, for whoever else fills a field.
// Text: at most `largo` characters, each one the name key filter takes
// (filtroNombre; lower case passes, the saves store it upper-cased by comoNombre).
Resultado chequeoTexto(const QString& texto, int largo, const QString& etiqueta, Campo campo);
// A whole number within minimo..maximo, refused with the number entry's message
// (an entry without a minimum still takes no sign: 0 then). nullopt passes.
Resultado chequeoEntero(std::optional<qint64> v, std::optional<qint64> minimo, qint64 maximo, Campo campo);

// Width of a document number in the presentation's records: no longer number is taken.
constexpr int kLargoNumeroDocumento = 11;

// The document number's own form for its type: a CUIT type needs a valid CUIT
// (11 digits, bare or as 99-99999999-9); another type at most largoMaximo
// characters (and never more than the records carry), digits only when
// soloNumeros, every character one the documents can carry. Empty passes.
Resultado chequeoFormatoDocumento(bool controlCUIT, bool soloNumeros, int largoMaximo, const QString& documento);

// Fills the document type's rules into a record from TipoDocumento (the table's
// word counts, not the caller's); a type that does not exist, or that works
// may not use, is refused. No type chosen passes untouched.
template <class Registro> Resultado completoTipoDocumento(Database& db, Tipo tipo, Registro& r);
// The same with the type already read (nullopt: there is no such type).
template <class Registro> Resultado aplicoTipoDocumento(const std::optional<DocumentType>& t, Tipo tipo, Registro& r);

// "Debe completar el campo " & etiqueta & "."
Falla faltaCampo(const QString& etiqueta, Campo campo);

// The name on the first record of the declaration without its address, if any.
std::optional<QString> registroSinDomicilio(Database& db, const DeclarationKey& key, Tipo tipo);
// "Falta ingresar el domicilio del comprador " & name (yards) / "... del contratante " (works).
QString mensajeFaltaDomicilio(Tipo tipo, const QString& nombre);
// The exit rule of both screens as a check.
Resultado controloSalida(Database& db, const DeclarationKey& key, Tipo tipo);

// The document types a kind of record takes, by description; works take only those of class 1.
std::vector<DocumentType> tiposDocumento(Database& db, Tipo tipo);

template <class Registro> Resultado completoTipoDocumento(Database& db, Tipo tipo, Registro& r)
{
    return r.tipoDocume ? aplicoTipoDocumento(loadDocumentType(db, TablaDocumentos::Registros, *r.tipoDocume), tipo, r) : std::nullopt;
}

template <class Registro> Resultado aplicoTipoDocumento(const std::optional<DocumentType>& t, Tipo tipo, Registro& r)
{
    if (!r.tipoDocume)
        return std::nullopt;
    if (!t || (tipo == Tipo::Obras && t->idTipoClaveDoc != 1))
        return Falla::error(QStringLiteral("No existe el tipo de documento %1.").arg(*r.tipoDocume), Campo::TipoDocume);
    r.controlCUIT = t->controlCUIT;
    r.soloNumeros = t->soloNumeros;
    r.largoMaximo = t->largoMaximo;
    return std::nullopt;
}

// True when the trimmed text is a whole number or a decimal (comma or point).
bool esNumerico(const QString& text);

// The issue-date range of a four-month period; nullopt for another period.
std::optional<std::pair<QDate, QDate>> rangoPeriodo(int anio, int periodo);

} // namespace velda::detalle
