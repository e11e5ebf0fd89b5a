/*
 * Checks, saves and reads a yard sale, the Corralones kind of detail record, using the shared
 * machinery in Detalle. guardoVenta normalizes the name and runs requeridosVenta. It then runs
 * chequeoVenta (type completion, the pure chequeoVentaDatos, then the duplicate look-up) and
 * passes the values to guardoDetalle in the order columnasRegistro gives. Duplicates are judged by
 * branch and emission number through kClaveVenta, for one sale (ventaDuplicada), a whole
 * declaration (ventasRepetidas) or many look-ups against one read (VentasDeclaradas). ventaDeFila
 * turns a stored row back into the screen's values.
 */
#include "Corralones.h"

#include "Columnas.h"

#include "forms/Formats.h"
#include "forms/General.h"
#include "forms/Validacion.h"

namespace velda::detalle {

// Returns only the first missing field, in the screen's order. A branch or emission number of 0
// counts as given here; chequeoVentaDatos refuses an emission number of 0 later.
Resultado requeridosVenta(const Venta& v)
{
    if (v.apellidoNombre.trimmed().isEmpty())
        return faltaCampo(kNombreApellidoNombre, Campo::ApellidoNombre);
    if (!v.tipoDocume)
        return faltaCampo(kNombreTipoDocume, Campo::TipoDocume);
    if (!v.fechaEmision.isValid())
        return faltaCampo(QStringLiteral("Fecha de Emisión"), Campo::FechaEmision);
    if (!v.sucursal)
        return faltaCampo(QStringLiteral("Sucursal Nº"), Campo::Sucursal);
    if (!v.nroEmision)
        return faltaCampo(QStringLiteral("Emisión Nº"), Campo::NroEmision);
    return std::nullopt;
}

Resultado chequeoDocumento(const std::optional<int>& tipoDocume, bool controlCUIT, const QString& documento,
                           const std::optional<QString>& cuitAgente)
{
    // With no type chosen nothing is checked here; requeridosVenta is where a missing type is
    // refused.
    if (!tipoDocume)
        return std::nullopt;
    if (controlCUIT) {
        if (documento.trimmed().isEmpty())
            return Falla::error(QStringLiteral("El campo C.U.I.T. es obligatorio."), Campo::Documento);
        // Both sides pass through the same soloDigitos reduction, so a difference only in how each
        // is written does not hide the match.
        if (cuitAgente && soloDigitos(documento) == soloDigitos(*cuitAgente))
            return Falla::error(QStringLiteral("El C.U.I.T. del Comprador no puede ser el mismo que el del Agente."), Campo::Documento);
    } else if (documento.trimmed().isEmpty()) {
        return Falla::error(QStringLiteral("El campo número de documento es obligatorio."), Campo::Documento);
    }
    return std::nullopt;
}

// Returns the first failure. Field limits come first: name up to 50 characters, then the document,
// then branch up to 9999, emission up to 99999999 and the delivery-note parts up to 9999 and
// 99999999, each also refused below 0. These bounds keep nroRemito's padded widths of 4 and 8
// exact.
Resultado chequeoVentaDatos(const DeclarationKey& key, const Venta& v)
{
    if (auto f = chequeoTexto(v.apellidoNombre, 50, kNombreApellidoNombre, Campo::ApellidoNombre))
        return f;
    if (auto f = chequeoDocumento(v.tipoDocume, v.controlCUIT, v.documento, key.cuit))
        return f;
    // The format is checked only with a type, since the type supplies controlCUIT, soloNumeros and
    // largoMaximo.
    if (v.tipoDocume)
        if (auto f = chequeoFormatoDocumento(v.controlCUIT, v.soloNumeros, v.largoMaximo, v.documento))
            return f;
    if (auto f = chequeoEntero(v.sucursal, std::nullopt, 9999, Campo::Sucursal))
        return f;
    if (auto f = chequeoEntero(v.nroEmision, std::nullopt, 99999999, Campo::NroEmision))
        return f;
    if (auto f = chequeoEntero(v.remito1, std::nullopt, 9999, Campo::Remito1))
        return f;
    if (auto f = chequeoEntero(v.remito2, std::nullopt, 99999999, Campo::Remito2))
        return f;
    // Only periods 1 to 3 have a range; for any other the date is not checked here. Within one, an
    // invalid date also fails: period 2 accepts May 1 to August 31 of key.anio. This and the zero
    // emission number are Falla::info, the rest Falla::error.
    if (const auto rango = rangoPeriodo(key.anio, key.periodo)) {
        if (!v.fechaEmision.isValid() || v.fechaEmision < rango->first || v.fechaEmision > rango->second)
            return Falla::info(QStringLiteral("La fecha de emisón debe estar en el rango del ") + formatFecha(rango->first) +
                                   QStringLiteral(" al ") + formatFecha(rango->second),
                               Campo::FechaEmision);
    }
    if (v.nroEmision.value_or(0) == 0)
        return Falla::info(QStringLiteral("Debe ingresar el número de emision."), Campo::NroEmision);
    // A missing amount is read as a default Importe, so missing and equal to that default are
    // refused alike. Past this line importe holds a value, which the dereference below relies on.
    if (v.importe.value_or(Importe{}) == Importe{})
        return Falla::error(QStringLiteral("El Importe es obligatorio."), Campo::Importe);
    // importeExacto is false when ventaDeFila read a stored amount with more than one decimal;
    // such a sale is refused even though importe is within range.
    if (!v.importeExacto)
        return importeConMasDeUnDecimal();
    if (*v.importe < kImporteMinimo || *v.importe > kImporteMaximo)
        return Falla::error(mensajeRango(kImporteMinimo.almacenado(), kImporteMaximo.almacenado(), 1), Campo::Importe);
    return std::nullopt;
}

Falla importeConMasDeUnDecimal()
{
    return Falla::error(mensajeDecimales(QStringLiteral("Importe total de la factura"), 1), Campo::Importe);
}

namespace {
// What makes two sales the same invoice. By value: the emission number is text
// and may carry leading zeros when it came from elsewhere.
const QStringList kClaveVenta = {QStringLiteral("Com_NroSucursal"), QStringLiteral("CAST(Com_NroEmision AS INTEGER)")};
} // namespace

// Builds "Com_NroSucursal=? And CAST(Com_NroEmision AS INTEGER)=?". The branch is bound as a
// double, the form guardoVenta stores. When comCodigo is given, existeOtro leaves that record out.
bool ventaDuplicada(Database& db, const DeclarationKey& key, qint64 sucursal, qint64 nroEmision, std::optional<int> comCodigo)
{
    return existeOtro(db, key, Tipo::Corralones,
                      Condition{kClaveVenta.join(QStringLiteral("=? And ")) + QStringLiteral("=?"), {double(sucursal), nroEmision}},
                      comCodigo);
}

std::map<int, std::vector<int>> ventasRepetidas(Database& db, const DeclarationKey& key)
{
    return repetidos(db, key, Tipo::Corralones, kClaveVenta);
}

// Reads every sale's key once, so each contiene is a set look-up instead of one query per sale.
VentasDeclaradas::VentasDeclaradas(Database& db, const DeclarationKey& key)
{
    const Condition c = condicionDetalle(key);
    Cursor cur =
        db.cursor(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(kClaveVenta.join(u','), tabla(Tipo::Corralones), c.sql), c.params);
    while (cur.next()) {
        // Equal as the engine finds them equal: numbers by value; Null and text match no number.
        const Cursor::Kind k = cur.kind(0);
        // A branch stored as Integer or Real becomes a double, so 3 and 3.0 give one key, as
        // contiene's double(sucursal) expects. Rows of any other kind are left out and never
        // match, as the engine's = would not match them.
        if ((k == Cursor::Kind::Integer || k == Cursor::Kind::Real) && cur.kind(1) == Cursor::Kind::Integer)
            claves_.insert({k == Cursor::Kind::Integer ? double(cur.integer(0)) : cur.real(0), cur.integer(1)});
    }
}

bool VentasDeclaradas::contiene(qint64 sucursal, qint64 nroEmision) const
{
    return claves_.contains({double(sucursal), nroEmision});
}

Resultado chequeoVenta(Database& db, const DeclarationKey& key, const Venta& venta, std::optional<int> comCodigo)
{
    // Works on a copy because completoTipoDocumento fills in the chosen type's rules.
    Venta v = venta;
    if (auto f = completoTipoDocumento(db, Tipo::Corralones, v))
        return f;
    if (auto f = chequeoVentaDatos(key, v))
        return f;
    // An absent branch or emission number is looked up as 0.
    if (ventaDuplicada(db, key, v.sucursal.value_or(0), v.nroEmision.value_or(0), comCodigo))
        return Falla::error(QStringLiteral("Estos datos ya fueron ingresados."), Campo::Sucursal);
    return std::nullopt;
}

QVariant nroRemito(std::optional<qint64> parte1, std::optional<qint64> parte2)
{
    // Without the second part nothing is stored, even when the first is given. A missing first
    // part is written as 0000: parte2 5 alone gives "0000-00000005".
    if (!parte2)
        return QVariant();
    return QStringLiteral("%1-%2").arg(parte1.value_or(0), 4, 10, QChar(u'0')).arg(*parte2, 8, 10, QChar(u'0'));
}

QVariant documentoGuardado(const std::optional<int>& tipoDocume, const QString& documento)
{
    if (!tipoDocume || documento.trimmed().isEmpty())
        return QVariant();
    return documento.trimmed();
}

int guardoVenta(Database& db, const DeclarationKey& key, const Venta& venta, std::optional<int> comCodigo)
{
    exijoDeclaracionConDetalle(key);
    Venta v = venta;
    // Normalized before the checks, so the length and character checks judge the text that is
    // stored.
    v.apellidoNombre = comoNombre(v.apellidoNombre); // as the entry's filter leaves it, whoever entered it
    if (auto f = requeridosVenta(v))
        throw ReglaError(*f);
    if (auto f = completoTipoDocumento(db, Tipo::Corralones, v))
        throw ReglaError(*f);
    if (auto f = chequeoVenta(db, key, v, comCodigo))
        throw ReglaError(*f);

    // In the order of columnasRegistro.
    const QVariantList datos = {v.apellidoNombre,
                                v.tipoDocume ? QVariant(*v.tipoDocume) : QVariant(),
                                documentoGuardado(v.tipoDocume, v.documento),
                                v.fechaEmision,
                                double(v.sucursal.value_or(0)),
                                QString::number(v.nroEmision.value_or(0)),
                                nroRemito(v.remito1, v.remito2),
                                v.importe.value_or(Importe{}).almacenado()};
    // columnasGuardadas yields the columns in the order of datos above, so a column added to
    // columnasRegistro needs its value added there in the same place. The branch goes in as a
    // double and the emission number as decimal text, the forms ventaDuplicada and ventaDeFila
    // read.
    return guardoDetalle(db, key, Tipo::Corralones, columnasGuardadas(columnasRegistro(Tipo::Corralones)), datos, comCodigo);
}

std::optional<Venta> leoVenta(Database& db, const DeclarationKey& key, int comCodigo)
{
    const auto r = leoDetalle(db, key, Tipo::Corralones, comCodigo);
    if (!r)
        return std::nullopt;
    return ventaDeFila(*r);
}

ColumnasVenta::ColumnasVenta(const Columns& c)
    : comprador(c), fechaEmision(c.require(u"Com_FechaEmision")), sucursal(c.require(u"Com_NroSucursal")),
      nroEmision(c.require(u"Com_NroEmision")), remito(c.require(u"Com_NroRemito")), importe(c.require(u"Com_Importe"))
{}

Venta ventaDeFila(const Row& x, const ColumnasVenta& c)
{
    Venta v;
    leoComprador(x, c.comprador, v);
    v.fechaEmision = fechaDeValor(x.at(c.fechaEmision));
    // A Null branch or emission number stays nullopt, which requeridosVenta then reports as
    // missing.
    if (!x.isNull(c.sucursal))
        v.sucursal = qint64(x.number(c.sucursal));
    // The emission number is stored as text, so it is read through numeroInicial rather than as a
    // number.
    if (!x.isNull(c.nroEmision))
        v.nroEmision = qint64(numeroInicial(x.text(c.nroEmision)));
    const QString remito = x.text(c.remito);
    // Splits the form nroRemito writes: the left 4 and right 8 characters of "0001-00000023" are
    // "0001" and "00000023".
    if (!remito.isEmpty()) {
        v.remito1 = qint64(numeroInicial(remito.left(4)));
        v.remito2 = qint64(numeroInicial(remito.right(8)));
    }
    // deAlmacenado sets importeExacto, which chequeoVentaDatos refuses when false.
    v.importe = Importe::deAlmacenado(x.at(c.importe), &v.importeExacto);
    return v;
}

} // namespace velda::detalle
