#include "Corralones.h"

#include "forms/General.h"

namespace velda::detalle {

namespace {
Falla error(const QString& m, const QString& c) { return Falla{m, c, Caja::Error}; }
Falla info(const QString& m, const QString& c) { return Falla{m, c, Caja::Info}; }
const QString kTabla = QStringLiteral("DatosCorralones");
} // namespace

Resultado requeridosVenta(const Venta& v)
{
    auto falta = [](const QString& etiqueta, const QString& c) {
        return error(QStringLiteral("Debe completar el campo %1.").arg(etiqueta), c);
    };
    if (v.apellidoNombre.trimmed().isEmpty())
        return falta(QStringLiteral("Apellido y Nombre / Razón Social"), campo::nombre);
    if (!v.fechaEmision.isValid())
        return falta(QStringLiteral("Fecha de Emisión"), campo::fechaEmision);
    if (!v.sucursal)
        return falta(QStringLiteral("Sucursal Nº"), campo::sucursal);
    if (!v.nroEmision)
        return falta(QStringLiteral("Emisión Nº"), campo::nroEmision);
    return std::nullopt;
}

Resultado chequeoVentaDatos(const DeclarationKey& key, const Venta& v)
{
    if (v.tipoDocume) {
        if (v.controlCUIT) {
            if (v.documento.trimmed().isEmpty())
                return error(QStringLiteral("El campo C.U.I.T. es obligatorio."), campo::cuit);
            if (soloDigitos(v.documento) == soloDigitos(key.cuit))
                return error(QStringLiteral("El C.U.I.T. del Comprador no puede ser el mismo que el del Agente."), campo::cuit);
        } else if (v.documento.trimmed().isEmpty()) {
            return error(QStringLiteral("El campo número de documento es obligatorio."), campo::nroDoc);
        }
    }
    if (const auto rango = rangoPeriodo(key.anio, key.periodo)) {
        if (!v.fechaEmision.isValid() || v.fechaEmision < rango->first || v.fechaEmision > rango->second)
            return info(QStringLiteral("La fecha de emisón debe estar en el rango del ") + formatFecha(rango->first) + QStringLiteral(" al ")
                            + formatFecha(rango->second),
                        campo::fechaEmision);
    }
    if (v.nroEmision.value_or(0) == 0)
        return info(QStringLiteral("Debe ingresar el número de emision."), campo::nroEmision);
    if (v.importe.value_or(0) == 0)
        return error(QStringLiteral("El Importe es obligatorio."), campo::importe);
    return std::nullopt;
}

bool ventaDuplicada(Database& db, const DeclarationKey& key, qint64 sucursal, qint64 nroEmision, std::optional<int> comCodigo)
{
    // By value: the emission number is text and may carry leading zeros when it came from elsewhere.
    Condition c = condicionDetalle(key)
               && Condition{QStringLiteral("Com_NroSucursal=? And CAST(Com_NroEmision AS INTEGER)=?"), {double(sucursal), nroEmision}};
    if (comCodigo)
        c = c && Condition{QStringLiteral("Com_Codigo<>?"), {*comCodigo}};
    return db.exists(QStringLiteral("SELECT 1 FROM DatosCorralones WHERE ") + c.sql, c.params);
}

Resultado chequeoVenta(Database& db, const DeclarationKey& key, const Venta& v, std::optional<int> comCodigo)
{
    if (auto f = chequeoVentaDatos(key, v))
        return f;
    if (ventaDuplicada(db, key, v.sucursal.value_or(0), v.nroEmision.value_or(0), comCodigo))
        return error(QStringLiteral("Estos datos ya fueron ingresados."), campo::sucursal);
    return std::nullopt;
}

QVariant nroRemito(std::optional<qint64> parte1, std::optional<qint64> parte2)
{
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

int guardoVenta(Database& db, const DeclarationKey& key, const Venta& v, std::optional<int> comCodigo)
{
    if (auto f = requeridosVenta(v))
        throw ReglaError(*f);
    if (auto f = chequeoVenta(db, key, v, comCodigo))
        throw ReglaError(*f);

    const QVariantList datos = {v.apellidoNombre,
                                v.fechaEmision,
                                QString::number(v.nroEmision.value_or(0)),
                                nroRemito(v.remito1, v.remito2),
                                centsToDouble(v.importe.value_or(0)),
                                double(v.sucursal.value_or(0)),
                                v.tipoDocume ? QVariant(*v.tipoDocume) : QVariant(),
                                documentoGuardado(v.tipoDocume, v.documento)};
    Transaction tx(db);
    int codigo = 0;
    if (!comCodigo) {
        codigo = proximoCodigo(db, key, Tipo::Corralones);
        QVariantList p = {key.cuit, key.actividad, key.tipo, key.rectif, 0, key.anio, key.periodo, codigo};
        p += datos;
        db.execute(QStringLiteral("INSERT INTO DatosCorralones (Cuit, Actividad, Dj_TipoDJ, Dj_NroRectif, Dj_Secuencia, Dj_Anio, "
                                  "Dj_Periodo, Com_Codigo, Com_ApellidoNombre, Com_FechaEmision, Com_NroEmision, Com_NroRemito, "
                                  "Com_Importe, Com_NroSucursal, Com_TipoDocume, Com_CUIT) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                   p);
    } else {
        codigo = *comCodigo;
        const Condition c = condicionDetalle(key) && Condition{QStringLiteral("Com_Codigo=?"), {codigo}};
        QVariantList p = datos;
        p += c.params;
        const int n = db.execute(QStringLiteral("UPDATE DatosCorralones SET Com_ApellidoNombre=?, Com_FechaEmision=?, Com_NroEmision=?, "
                                                "Com_NroRemito=?, Com_Importe=?, Com_NroSucursal=?, Com_TipoDocume=?, Com_CUIT=? WHERE ")
                                     + c.sql,
                                 p);
        if (n != 1)
            throw Error(3021, QStringLiteral("No hay un registro activo: el registro fue eliminado."));
    }
    tx.commit();
    return codigo;
}

std::optional<Venta> leoVenta(Database& db, const DeclarationKey& key, int comCodigo)
{
    const Condition c = condicionDetalle(key, kTabla) && Condition{QStringLiteral("DatosCorralones.Com_Codigo=?"), {comCodigo}};
    const Rows r = db.query(QStringLiteral("SELECT DatosCorralones.*, TipoDocumento.controlCUIT FROM DatosCorralones LEFT JOIN TipoDocumento "
                                           "ON DatosCorralones.Com_TipoDocume = TipoDocumento.IdTipoDoc WHERE ")
                                + c.sql,
                            c.params);
    if (r.empty())
        return std::nullopt;
    const Row& x = r.front();
    Venta v;
    v.apellidoNombre = x.text(u"Com_ApellidoNombre");
    if (!x.isNull(u"Com_TipoDocume"))
        v.tipoDocume = int(x.integer(u"Com_TipoDocume"));
    v.controlCUIT = !x.isNull(u"controlCUIT") && x.integer(u"controlCUIT") != 0;
    v.documento = x.text(u"Com_CUIT");
    v.fechaEmision = x.value(u"Com_FechaEmision").toDate();
    if (!x.isNull(u"Com_NroSucursal"))
        v.sucursal = qint64(x.number(u"Com_NroSucursal"));
    if (!x.isNull(u"Com_NroEmision"))
        v.nroEmision = qint64(valor(x.text(u"Com_NroEmision")));
    const QString remito = x.text(u"Com_NroRemito");
    if (!remito.isEmpty()) {
        v.remito1 = qint64(valor(remito.left(4)));
        v.remito2 = qint64(valor(remito.right(8)));
    }
    if (!x.isNull(u"Com_Importe"))
        v.importe = doubleToCents(x.number(u"Com_Importe"));
    return v;
}

} // namespace velda::detalle
