/*
 * Reads, checks, stores and lists the fines (liqMulta rows) of a declaration. A Multa keeps the
 * text as typed; numerico decides which resolution and expedient texts are stored as numbers and
 * which as Null. validoMulta is the field check that guardarMulta repeats before writing, while
 * verificarMulta adds the date and duplicate checks that need the database. Every query of a
 * declaration's fines starts from condicionMultas and appends " and …" clauses whose parameters
 * are added in the same order. Within a declaration, Tipo identifies a fine for reading, updating
 * and deleting.
 */
#include "Multas.h"

#include "CodigoBarras.h"

#include "declarations/Declaraciones.h"
#include "forms/Formats.h"
#include "forms/General.h"
#include "forms/Validacion.h"
#include "store/FormaAlmacenada.h"

#include <cstdlib>

namespace velda {

namespace {
QString faltaCampo(const QString& campo)
{
    return QStringLiteral("Debe completar el campo %1.").arg(campo);
}

// Column names in the order of Multa::expediente and kRangosExp, so index i means the same box in
// all three; read with fromUtf8 because "añoExp" is not ASCII.
const char* const kColumnasExp[] = {"caract", "tipoExp", "nroExp", "añoExp", "alcance"};

struct Rango {
    qint64 minimo;
    qint64 maximo;
};
// Inclusive ranges per box: box 1 accepts only 0 or 1, box 3 only 1992 to 2900.
constexpr Rango kRangosExp[] = {{0, 99999}, {0, 1}, {0, 9999999}, {1992, 2900}, {0, 9999}};

// True for a trimmed text of 1 to 12 ASCII digits: "  0042 " passes, "-1", "4,5" and digits
// outside ASCII fail. Twelve digits keep toLongLong far inside qint64.
bool numerico(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty() || t.size() > 12)
        return false;
    for (QChar c : t)
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    return true;
}

// "007" gives 7; blank or non-numeric text gives a Null QVariant, which is what gets stored.
QVariant numeroONulo(const QString& texto)
{
    return numerico(texto) ? QVariant(texto.trimmed().toLongLong()) : QVariant();
}

// Leading zeros typed are not kept: a stored 7 reads back as "7".
QString textoNumero(const QVariant& v)
{
    return v.isNull() ? QString() : QString::number(v.toLongLong());
}

} // namespace

// The order by codigo fixes the positions tipoBarraMulta counts from.
std::vector<TipoMulta> leoTiposMulta(const Database& sistema)
{
    std::vector<TipoMulta> r;
    for (const Row& f : sistema.query(QStringLiteral("select * from tipoMulta order by codigo")))
        r.push_back({int(f.integer(u"codigo")), f.text(u"descrip")});
    return r;
}

QString textoTipoMulta(const std::vector<TipoMulta>& tipos, int codigo)
{
    for (const TipoMulta& t : tipos)
        if (t.codigo == codigo)
            return t.descrip;
    return {};
}

// With codes 1, 2, 3 in the list, codigo 2 sits at index 1 and gives bar type 3; a code not in the
// list throws.
int tipoBarraMulta(const std::vector<TipoMulta>& tipos, int codigo)
{
    for (size_t i = 0; i < tipos.size(); ++i)
        if (tipos[i].codigo == codigo)
            return int(i) + 2;
    throw Error::rule(multa::kTipoInexistente.arg(codigo));
}

Multa multaDeFila(const Row& f)
{
    Multa m;
    m.tipo = int(f.integer(u"Tipo"));
    m.nroRes = textoNumero(f.value(u"nroRes"));
    // Without an expedient number the boxes stay empty, as the screen shows them.
    if (!f.isNull(u"nroExp") && !f.text(u"nroExp").trimmed().isEmpty()) {
        for (int i = 0; i < 5; ++i)
            m.expediente[size_t(i)] = textoNumero(f.value(QString::fromUtf8(kColumnasExp[i])));
        m.doble = f.text(u"doble");
    }
    m.fechaPago = fechaDeValor(f.value(u"fechaPago"));
    m.importe = Importe::deAlmacenado(f.value(u"importe"));
    return m;
}

QString importeMultaConMasDeUnDecimal()
{
    return mensajeDecimales(QStringLiteral("Importe de Multa"), 1);
}

// Blank gives nullopt; each result of deTexto maps to its own refusal, and NoEsNumero leaves the
// switch to reach the generic invalid-amount refusal.
std::optional<Importe> leoImporteMulta(const QString& texto)
{
    if (texto.trimmed().isEmpty())
        return std::nullopt;
    Importe i;
    switch (Importe::deTexto(texto, i)) {
    case Importe::Lectura::Valido:
        return i;
    case Importe::Lectura::MasDeUnDecimal:
        throw multa::Rechazo(importeMultaConMasDeUnDecimal(), multa::Campo::Importe);
    case Importe::Lectura::Excesivo:
        throw multa::Rechazo(barras::kImporteExcedido, multa::Campo::Importe);
    case Importe::Lectura::NoEsNumero:
        break;
    }
    throw multa::Rechazo(barras::kImporteInvalido, multa::Campo::Importe);
}

void validoMulta(const Multa& m)
{
    if (m.tipo <= 0)
        throw multa::Rechazo(faltaCampo(QStringLiteral("Tipo de multa")), multa::Campo::Tipo);
    if (!m.fechaPago.isValid())
        throw multa::Rechazo(faltaCampo(QStringLiteral("Fecha de pago")), multa::Campo::FechaPago);
    if (!m.importe)
        throw multa::Rechazo(faltaCampo(QStringLiteral("Importe de Multa")), multa::Campo::Importe);
    // The limit is compared in tenths, the same unit the bar code uses.
    if (m.importe->decimos() <= 0)
        throw multa::Rechazo(QStringLiteral("El campo debe ser mayor a 0."), multa::Campo::Importe);
    if (m.importe->decimos() > kImporteMaximoDecimos)
        throw multa::Rechazo(barras::kImporteExcedido, multa::Campo::Importe);
    // The resolution is optional, but when typed it must pass numerico and not exceed eight
    // digits: "123456789" is refused.
    if (!m.nroRes.trimmed().isEmpty() && (!numerico(m.nroRes) || m.nroRes.trimmed().toLongLong() > 99999999))
        throw multa::Rechazo(QStringLiteral("El nro de resolución debe ser un número entero entre 0 y 99999999."),
                             multa::Campo::Resolucion);

    // All five boxes blank means no expedient and is accepted.
    bool vacio = true;
    for (const QString& c : m.expediente)
        vacio = vacio && c.trimmed().isEmpty();
    if (vacio)
        return;
    for (int i = 0; i < 5; ++i) {
        const QString& c = m.expediente[size_t(i)];
        // Boxes 0, 2 and 3 are required once any box is typed; boxes 1 and 4 are checked only when
        // not blank. Boxes "5", "", "", "2020", "" fail at box 2.
        const bool obligatorio = i == 0 || i == 2 || i == 3;
        if (c.trimmed().isEmpty() && !obligatorio)
            continue;
        if (!numerico(c))
            throw multa::Rechazo(multa::kExpediente, multa::Campo::Expediente);
        const qint64 v = c.trimmed().toLongLong();
        if (v < kRangosExp[i].minimo || v > kRangosExp[i].maximo)
            throw multa::Rechazo(multa::kExpediente, multa::Campo::Expediente);
    }
}

// Unlike validoMulta, this collects every failure instead of throwing, so the caller can show all
// of them.
std::vector<multa::Rechazo> verificarMulta(const Database& db, const DeclarationKey& key, const Multa& m, bool alta, const QDate& hoy)
{
    std::vector<multa::Rechazo> fallas;
    if (m.fechaPago < hoy)
        fallas.push_back(
            multa::Rechazo(QStringLiteral("La fecha de pago no puede ser anterior a la fecha del dia."), multa::Campo::FechaPago));
    if (alta) {
        Condition c = condicionMultas(key);
        // Only boxes numerico accepts add a condition; a blank box adds none, while a blank
        // resolution adds "nroRes is null". So a fine without an expedient matches a stored fine
        // of the same type and resolution whatever that fine's boxes hold.
        for (int i = 0; i < 5; ++i) {
            if (numerico(m.expediente[size_t(i)])) {
                c.sql += QStringLiteral(" and %1=?").arg(QString::fromUtf8(kColumnasExp[i]));
                c.params << m.expediente[size_t(i)].trimmed().toLongLong();
            }
        }
        if (numerico(m.nroRes)) {
            c.sql += QStringLiteral(" and nroRes=?");
            c.params << m.nroRes.trimmed().toLongLong();
        } else {
            c.sql += QStringLiteral(" and nroRes is null");
        }
        c.sql += QStringLiteral(" and tipo=?");
        c.params << m.tipo;
        if (db.exists(QStringLiteral("select 1 from liqMulta where ") + c.sql, c.params))
            fallas.push_back(multa::Rechazo(QStringLiteral("Ya existe declarada una multa con los valores ingresados."), std::nullopt));
    }
    return fallas;
}

void guardarMulta(Database& db, const DeclarationKey& key, const Multa& m, bool alta, int tipoAnterior)
{
    // Validating first guarantees m.importe is set when almacenado is read below.
    validoMulta(m);
    QVariantList valores{m.tipo, numeroONulo(m.nroRes)};
    for (const QString& c : m.expediente)
        valores << numeroONulo(c);
    // `valores` follows the column order of both the INSERT and the UPDATE SET list; doble is
    // always written as "00", m.doble is not stored.
    valores << QStringLiteral("00") << m.importe->almacenado() << m.fechaPago;
    try {
        Transaction tx(db);
        if (alta) {
            // A negative rectification is stored as 0, as condicionMultas matches it.
            QVariantList p{key.cuit, key.actividad, key.anio, key.periodo, key.tipo, std::max(0, key.rectif)};
            p += valores;
            db.execute(QStringLiteral("INSERT INTO liqMulta (cuit, Actividad, DJ_Anio, DJ_Periodo, DJ_TipoDJ, DJ_NroRectif, "
                                      "Tipo, nroRes, caract, tipoExp, nroExp, añoExp, alcance, doble, importe, fechaPago, "
                                      "Secuencia) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                       p);
        } else {
            // The row is found by its old type, so an edit may change Tipo; anything but exactly
            // one updated row throws before commit.
            Condition c = condicionMultas(key);
            c.sql += QStringLiteral(" and Tipo=?");
            c.params << tipoAnterior;
            QVariantList p = valores;
            p += c.params;
            const int n = db.execute(QStringLiteral("UPDATE liqMulta SET Tipo=?, nroRes=?, caract=?, tipoExp=?, nroExp=?, "
                                                    "añoExp=?, alcance=?, doble=?, importe=?, fechaPago=? WHERE ") +
                                         c.sql,
                                     p);
            if (n != 1)
                throw Error::rule(multa::kNoExiste);
        }
        tx.commit();
    } catch (const Error& e) {
        // A duplicate key becomes the fine's own message; any other Error is rethrown unchanged.
        if (e.kind() == err::DuplicateKey)
            throw Error(err::DuplicateKey, QStringLiteral("La multa ya se encuentra cargada para este período."));
        throw;
    }
}

bool eliminoMulta(Database& db, const DeclarationKey& key, int tipo)
{
    Condition c = condicionMultas(key);
    c.sql += QStringLiteral(" and Tipo=?");
    c.params << tipo;
    Transaction tx(db);
    // Every fine of that type in the declaration is deleted; the result only says whether at least
    // one was.
    const int n = db.execute(QStringLiteral("DELETE FROM liqMulta WHERE ") + c.sql, c.params);
    tx.commit();
    return n > 0;
}

// The stored cuit matches either as the key gives it or with its dashes removed against the key's
// digits, so rows written with or without dashes are both found. Seven parameters, in the order of
// the placeholders.
Condition condicionMultas(const DeclarationKey& key)
{
    return Condition{QStringLiteral("(cuit=? or replace(cuit,'-','')=?) and Actividad=? and DJ_Anio=? and DJ_Periodo=? "
                                    "and DJ_TipoDJ=? and DJ_NroRectif=?"),
                     {key.cuit, soloDigitos(key.cuit), key.actividad, key.anio, key.periodo, key.tipo, std::max(0, key.rectif)}};
}

// The sign picks the direction and the absolute value the column, with Tipo as tie-breaker: -4
// gives "fechaPago DESC, Tipo", 1 gives "Tipo ASC". Zero and unknown values sort by Tipo, and zero
// sorts descending because it is not above 0.
QString ordenMultas(int estado)
{
    const QString dir = estado > 0 ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    switch (std::abs(estado)) {
    case 2:
        return QStringLiteral("nroRes") + dir + QStringLiteral(", Tipo");
    case 3:
        return QStringLiteral("nroExp") + dir + QStringLiteral(", Tipo");
    case 4:
        return QStringLiteral("fechaPago") + dir + QStringLiteral(", Tipo");
    case 5:
        return QStringLiteral("importe") + dir + QStringLiteral(", Tipo");
    default:
        return QStringLiteral("Tipo") + dir;
    }
}

Rows cargoMultas(const Database& db, const DeclarationKey& key, int estadoOrden)
{
    const Condition c = condicionMultas(key);
    return db.query(QStringLiteral("select * from liqMulta where ") + c.sql + QStringLiteral(" order by ") + ordenMultas(estadoOrden),
                    c.params);
}

// Only the first matching row is turned into a Multa.
std::optional<Multa> leoMulta(const Database& db, const DeclarationKey& key, int tipo)
{
    Condition c = condicionMultas(key);
    c.sql += QStringLiteral(" and Tipo=?");
    c.params << tipo;
    const Rows r = db.query(QStringLiteral("select * from liqMulta where ") + c.sql, c.params);
    if (r.empty())
        return std::nullopt;
    return multaDeFila(r.front());
}

// Checked in this order: a well-formed key, an existing declaration, then its type.
void verificoDeclaracionMultas(Database& db, const DeclarationKey& key)
{
    exijoClaveValida(key);
    if (!existeDeclaracion(db, key))
        throw Error::rule(kDeclaracionInexistente);
    if (key.tipo != kTipoMultas)
        throw Error::rule(QStringLiteral("Las multas se cargan en una declaración jurada de tipo Pago de multas."));
}

} // namespace velda
