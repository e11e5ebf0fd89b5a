/*
 * Validates, stores and reads back the construction works of a declaration. requeridosObra finds
 * the first missing required field, chequeoObraDatos checks each field's limits and the three-part
 * municipal file number, and chequeoObra adds the document-type lookup and the duplicate
 * file-number test. guardoObra runs all of these in order and writes only when every check passes.
 * The file number is stored as one text built by expedienteMun and split back by partesExpediente
 * when obraDeFila reads a row. ExpedientesDeclarados keeps a declaration's file numbers in memory
 * so many works can be tested without one query each.
 */
#include "EmpConstructoras.h"

#include "Columnas.h"

#include "Corralones.h"

#include "forms/Formats.h"
#include "forms/General.h"
#include "forms/Validacion.h"

namespace velda::detalle {

// Returns only the first missing field, in screen order, so the message and focus go to the
// earliest one. A percentage or surface of 0 counts as given, because only an empty optional
// fails.
Resultado requeridosObra(const Obra& o)
{
    if (o.apellidoNombre.trimmed().isEmpty())
        return faltaCampo(kNombreApellidoNombre, Campo::ApellidoNombre);
    if (!o.tipoDocume)
        return faltaCampo(kNombreTipoDocume, Campo::TipoDocume);
    if (!o.fechaInicio.isValid())
        return faltaCampo(QStringLiteral("Fecha tentativa inicio"), Campo::FechaInicio);
    if (!o.fechaFin.isValid())
        return faltaCampo(QStringLiteral("Fecha tentativa de terminación"), Campo::FechaFin);
    if (!o.porcEjecucion)
        return faltaCampo(QStringLiteral("% Ejecución"), Campo::PorcEjecucion);
    if (!o.supCub)
        return faltaCampo(QStringLiteral("Sup. Cub. Proyectada"), Campo::SupCub);
    if (!o.supSemiCub)
        return faltaCampo(QStringLiteral("Sup. Semicub. Proyectada"), Campo::SupSemiCub);
    return std::nullopt;
}

// Each check returns on its first failure, so the order below decides which field the user is sent
// to when several are wrong.
Resultado chequeoObraDatos(const Obra& o)
{
    if (auto f = chequeoTexto(o.apellidoNombre, 50, kNombreApellidoNombre, Campo::ApellidoNombre))
        return f;
    if (auto f = chequeoDocumento(o.tipoDocume, o.controlCUIT, o.documento, std::nullopt))
        return f;
    // The document's format is checked only once a type is chosen, since the format rules come
    // from that type.
    if (o.tipoDocume)
        if (auto f = chequeoFormatoDocumento(o.controlCUIT, o.soloNumeros, o.largoMaximo, o.documento))
            return f;
    if (auto f = chequeoEntero(o.porcEjecucion, std::nullopt, 99, Campo::PorcEjecucion))
        return f;
    // Covered surface must be at least 1; the semi-covered surface below has no lower bound.
    if (auto f = chequeoEntero(o.supCub, 1, 9999999, Campo::SupCub))
        return f;
    if (auto f = chequeoEntero(o.supSemiCub, std::nullopt, 9999999, Campo::SupSemiCub))
        return f;
    // Dates are compared only when both are valid, and equal dates pass.
    if (o.fechaInicio.isValid() && o.fechaFin.isValid() && o.fechaInicio > o.fechaFin)
        return Falla::error(QStringLiteral("La fecha tentativa de terminación no puede ser anterior a la de inicio."), Campo::FechaFin);
    const QString p1 = o.expediente1.trimmed(), p2 = o.expediente2.trimmed(), p3 = o.expediente3.trimmed();
    // A file number left wholly blank passes, but once any part is typed, all three parts are
    // required.
    if (p1.isEmpty() && p2.isEmpty() && p3.isEmpty())
        return std::nullopt;
    // Part 1 takes two letters; parts 2 and 3 digits only, up to six and four of them.
    auto letra = [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
    if (p1.size() != 2 || !letra(p1[0]) || !letra(p1[1]))
        return Falla::error(QStringLiteral("Debe ingresar dos letras."), Campo::Expediente1);
    // Comparing with soloDigitos rejects any non-digit, and numeroInicial rejects all-zero text
    // such as "000". "00012" passes, with value 12.
    if (p2.isEmpty() || soloDigitos(p2) != p2 || numeroInicial(p2) == 0)
        return Falla::error(QStringLiteral("Debe ingresar un número mayor a cero."), Campo::Expediente2);
    // Length is checked after the digits, so "1234567" gets the range message rather than the
    // digit message.
    if (p2.size() > 6)
        return Falla::error(mensajeRango(std::nullopt, 999999), Campo::Expediente2);
    if (p3.isEmpty() || soloDigitos(p3) != p3 || numeroInicial(p3) == 0)
        return Falla::error(QStringLiteral("Debe ingresar un número mayor a cero."), Campo::Expediente3);
    if (p3.size() > 4)
        return Falla::error(mensajeRango(1, 9999), Campo::Expediente3);
    return std::nullopt;
}

// Part 1 is kept as typed, and parts 2 and 3 are zero-padded to 6 and 4 digits: "AB", "123", "45"
// give "AB0001230045".
QVariant expedienteMun(const QString& p1, const QString& p2, const QString& p3)
{
    if (p1.trimmed().isEmpty() && p2.trimmed().isEmpty() && p3.trimmed().isEmpty())
        return QVariant();
    return p1 + QStringLiteral("%1").arg(qint64(numeroInicial(p2)), 6, 10, QChar(u'0')) +
           QStringLiteral("%1").arg(qint64(numeroInicial(p3)), 4, 10, QChar(u'0'));
}

// Splits by position, as expedienteMun builds it: "AB0001230045" gives "AB", "000123", "0045", so
// the parts come back padded with zeros.
void partesExpediente(const QVariant& stored, QString& p1, QString& p2, QString& p3)
{
    const QString s = stored.isNull() ? QString() : stored.toString();
    if (s.isEmpty()) {
        p1.clear();
        p2.clear();
        p3.clear();
        return;
    }
    p1 = s.left(2);
    p2 = s.mid(2, 6);
    p3 = s.right(4);
}

// Key codes below 65 or above 122 return 0. Inside the range the character is turned to upper
// case, so 97 ('a') becomes 65.
int filtroExpediente(int keyCode)
{
    if (keyCode < 65 || keyCode > 122)
        return 0;
    return QChar(char16_t(keyCode)).toUpper().unicode();
}

namespace {
// What makes two works the same: the municipal file number (a blank one is Null and never repeats).
const QString kClaveObra = QStringLiteral("Com_ExpedienteMun");
} // namespace

// The file number is bound as a value and compared in SQL against the declaration's works of type
// Obras.
bool expedienteDuplicado(Database& db, const DeclarationKey& key, const QString& expediente, std::optional<int> comCodigo)
{
    return existeOtro(db, key, Tipo::Obras, Condition{kClaveObra + QStringLiteral("=?"), {expediente}}, comCodigo);
}

std::map<int, std::vector<int>> obrasRepetidas(Database& db, const DeclarationKey& key)
{
    return repetidos(db, key, Tipo::Obras, {kClaveObra});
}

// Null file numbers are skipped because they are not text, so blank numbers never count as
// declared. The rest are stored as upper-cased UTF-8 bytes.
ExpedientesDeclarados::ExpedientesDeclarados(Database& db, const DeclarationKey& key)
{
    const Condition c = condicionDetalle(key);
    Cursor cur = db.cursor(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(kClaveObra, tabla(Tipo::Obras), c.sql), c.params);
    while (cur.next())
        if (cur.kind(0) == Cursor::Kind::Text)
            claves_.insert(cur.utf8(0).toByteArray().toUpper());
}

bool ExpedientesDeclarados::contiene(const QString& expediente) const
{
    // The column compares without regard to case, and only ASCII letters have case for it.
    return claves_.contains(expediente.toUtf8().toUpper());
}

// Works on a copy because completoTipoDocumento receives the work itself. The duplicate query runs
// only for a non-Null file number, and its error points to part 1.
Resultado chequeoObra(Database& db, const DeclarationKey& key, const Obra& obra, std::optional<int> comCodigo)
{
    Obra o = obra;
    if (auto f = completoTipoDocumento(db, Tipo::Obras, o))
        return f;
    if (auto f = chequeoObraDatos(o))
        return f;
    const QVariant exp = expedienteMun(o.expediente1, o.expediente2, o.expediente3);
    if (!exp.isNull() && expedienteDuplicado(db, key, exp.toString(), comCodigo))
        return Falla::error(QStringLiteral("Estos datos ya fueron ingresados."), Campo::Expediente1);
    return std::nullopt;
}

// The name is normalised before any check, so the checks see the same text that is stored. Every
// refusal throws ReglaError before anything is written.
int guardoObra(Database& db, const DeclarationKey& key, const Obra& obra, std::optional<int> comCodigo)
{
    exijoDeclaracionConDetalle(key);
    Obra o = obra;
    o.apellidoNombre = comoNombre(o.apellidoNombre); // as the entry's filter leaves it, whoever entered it
    if (auto f = requeridosObra(o))
        throw ReglaError(*f);
    if (auto f = completoTipoDocumento(db, Tipo::Obras, o))
        throw ReglaError(*f);
    if (auto f = chequeoObra(db, key, o, comCodigo))
        throw ReglaError(*f);

    // In the order of columnasRegistro.
    const QVariantList datos = {o.apellidoNombre,
                                o.tipoDocume ? QVariant(*o.tipoDocume) : QVariant(),
                                documentoGuardado(o.tipoDocume, o.documento),
                                o.fechaInicio,
                                o.fechaFin,
                                o.porcEjecucion.value_or(0),
                                o.supCub.value_or(0),
                                o.supSemiCub.value_or(0),
                                o.regimenPH ? 1 : 0,
                                expedienteMun(o.expediente1, o.expediente2, o.expediente3)};
    return guardoDetalle(db, key, Tipo::Obras, columnasGuardadas(columnasRegistro(Tipo::Obras)), datos, comCodigo);
}

// Returns nullopt when the declaration has no work with this code.
std::optional<Obra> leoObra(Database& db, const DeclarationKey& key, int comCodigo)
{
    const auto r = leoDetalle(db, key, Tipo::Obras, comCodigo);
    if (!r)
        return std::nullopt;
    return obraDeFila(*r);
}

ColumnasObra::ColumnasObra(const Columns& c)
    : comprador(c), fechaInicio(c.require(u"Com_FechaInicio")), fechaFin(c.require(u"Com_FechaFin")),
      porcEjecucion(c.require(u"Com_PorcEjecucion")), supCub(c.require(u"Com_SupCub")), supSemiCub(c.require(u"Com_SupSemiCub")),
      regimenPH(c.require(u"Com_RegimenPH")), expedienteMun(c.require(u"Com_ExpedienteMun"))
{}

// Empty numeric columns stay unset rather than 0. Any nonzero Com_RegimenPH reads as true.
Obra obraDeFila(const Row& x, const ColumnasObra& c)
{
    Obra o;
    leoComprador(x, c.comprador, o);
    o.fechaInicio = fechaDeValor(x.at(c.fechaInicio));
    o.fechaFin = fechaDeValor(x.at(c.fechaFin));
    if (!x.isNull(c.porcEjecucion))
        o.porcEjecucion = x.integer(c.porcEjecucion);
    if (!x.isNull(c.supCub))
        o.supCub = x.integer(c.supCub);
    if (!x.isNull(c.supSemiCub))
        o.supSemiCub = x.integer(c.supSemiCub);
    o.regimenPH = x.integer(c.regimenPH) != 0;
    partesExpediente(x.at(c.expedienteMun), o.expediente1, o.expediente2, o.expediente3);
    return o;
}

} // namespace velda::detalle
