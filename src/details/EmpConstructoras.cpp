#include "EmpConstructoras.h"

#include "Corralones.h"

#include "forms/General.h"

namespace velda::detalle {

namespace {
Falla error(const QString& m, const QString& c) { return Falla{m, c, Caja::Error}; }
} // namespace

Resultado requeridosObra(const Obra& o)
{
    auto falta = [](const QString& etiqueta, const QString& c) {
        return error(QStringLiteral("Debe completar el campo %1.").arg(etiqueta), c);
    };
    if (o.apellidoNombre.trimmed().isEmpty())
        return falta(QStringLiteral("Apellido y Nombre / Razón Social"), campo::nombre);
    if (!o.fechaInicio.isValid())
        return falta(QStringLiteral("Fecha tentativa inicio"), campo::fechaInicio);
    if (!o.fechaFin.isValid())
        return falta(QStringLiteral("Fecha tentativa de terminación"), campo::fechaFin);
    if (!o.porcEjecucion)
        return falta(QStringLiteral("% Ejecución"), campo::porcEjecucion);
    if (!o.supCub)
        return falta(QStringLiteral("Sup. Cub. Proyectada"), campo::supCub);
    if (!o.supSemiCub)
        return falta(QStringLiteral("Sup. Semicub. Proyectada"), campo::supSemiCub);
    return std::nullopt;
}

Resultado chequeoObraDatos(const Obra& o)
{
    if (o.tipoDocume) {
        if (o.controlCUIT) {
            if (o.documento.trimmed().isEmpty())
                return error(QStringLiteral("El campo C.U.I.T. es obligatorio."), campo::cuit);
        } else if (o.documento.trimmed().isEmpty()) {
            return error(QStringLiteral("El campo número de documento es obligatorio."), campo::nroDoc);
        }
    }
    if (o.fechaInicio.isValid() && o.fechaFin.isValid() && o.fechaInicio > o.fechaFin)
        return error(QStringLiteral("La fecha tentativa de terminación no puede ser anterior a la de inicio."), campo::fechaFin);
    const QString p1 = o.expediente1.trimmed(), p2 = o.expediente2.trimmed(), p3 = o.expediente3.trimmed();
    if (p1.isEmpty() && p2.isEmpty() && p3.isEmpty())
        return std::nullopt;
    if (p1.size() < 2)
        return error(QStringLiteral("Debe ingresar dos letras."), campo::expediente1);
    if (p2.isEmpty() || valor(p2) == 0)
        return error(QStringLiteral("Debe ingresar un número mayor a cero."), campo::expediente2);
    if (p3.isEmpty() || valor(p3) == 0)
        return error(QStringLiteral("Debe ingresar un número mayor a cero."), campo::expediente3);
    return std::nullopt;
}

QVariant expedienteMun(const QString& p1, const QString& p2, const QString& p3)
{
    if (p1.trimmed().isEmpty() && p2.trimmed().isEmpty() && p3.trimmed().isEmpty())
        return QVariant();
    return p1 + QStringLiteral("%1").arg(qint64(valor(p2)), 6, 10, QChar(u'0')) + QStringLiteral("%1").arg(qint64(valor(p3)), 4, 10, QChar(u'0'));
}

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

int filtroExpediente(int keyCode)
{
    if (keyCode < 65 || keyCode > 122)
        return 0;
    return QChar(char16_t(keyCode)).toUpper().unicode();
}

QString formatoParte(const QString& typed, int digits)
{
    if (typed.trimmed().isEmpty())
        return {};
    return QStringLiteral("%1").arg(qint64(valor(typed)), digits, 10, QChar(u'0'));
}

bool expedienteDuplicado(Database& db, const DeclarationKey& key, const QString& expediente, std::optional<int> comCodigo)
{
    Condition c = condicionDetalle(key) && Condition{QStringLiteral("Com_ExpedienteMun=?"), {expediente}};
    if (comCodigo)
        c = c && Condition{QStringLiteral("Com_Codigo<>?"), {*comCodigo}};
    return db.exists(QStringLiteral("SELECT 1 FROM DatosEmpConstructoras WHERE ") + c.sql, c.params);
}

Resultado chequeoObra(Database& db, const DeclarationKey& key, const Obra& o, std::optional<int> comCodigo)
{
    if (auto f = chequeoObraDatos(o))
        return f;
    const QVariant exp = expedienteMun(o.expediente1, o.expediente2, o.expediente3);
    if (!exp.isNull() && expedienteDuplicado(db, key, exp.toString(), comCodigo))
        return error(QStringLiteral("Estos datos ya fueron ingresados."), campo::expediente1);
    return std::nullopt;
}

int guardoObra(Database& db, const DeclarationKey& key, const Obra& o, std::optional<int> comCodigo)
{
    if (auto f = requeridosObra(o))
        throw ReglaError(*f);
    if (auto f = chequeoObra(db, key, o, comCodigo))
        throw ReglaError(*f);

    const QVariantList datos = {o.apellidoNombre,
                                o.fechaInicio,
                                o.fechaFin,
                                o.porcEjecucion.value_or(0),
                                o.supCub.value_or(0),
                                o.supSemiCub.value_or(0),
                                o.regimenPH ? 1 : 0,
                                expedienteMun(o.expediente1, o.expediente2, o.expediente3),
                                o.tipoDocume ? QVariant(*o.tipoDocume) : QVariant(),
                                documentoGuardado(o.tipoDocume, o.documento)};
    Transaction tx(db);
    int codigo = 0;
    if (!comCodigo) {
        codigo = proximoCodigo(db, key, Tipo::Obras);
        QVariantList p = {key.cuit, key.actividad, key.tipo, key.rectif, 0, key.anio, key.periodo, codigo};
        p += datos;
        db.execute(QStringLiteral("INSERT INTO DatosEmpConstructoras (Cuit, Actividad, Dj_TipoDJ, Dj_NroRectif, Dj_Secuencia, Dj_Anio, "
                                  "Dj_Periodo, Com_Codigo, Com_ApellidoNombre, Com_FechaInicio, Com_FechaFin, Com_PorcEjecucion, "
                                  "Com_SupCub, Com_SupSemiCub, Com_RegimenPH, Com_ExpedienteMun, Com_TipoDocume, Com_CUIT) "
                                  "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                   p);
    } else {
        codigo = *comCodigo;
        const Condition c = condicionDetalle(key) && Condition{QStringLiteral("Com_Codigo=?"), {codigo}};
        QVariantList p = datos;
        p += c.params;
        const int n = db.execute(QStringLiteral("UPDATE DatosEmpConstructoras SET Com_ApellidoNombre=?, Com_FechaInicio=?, Com_FechaFin=?, "
                                                "Com_PorcEjecucion=?, Com_SupCub=?, Com_SupSemiCub=?, Com_RegimenPH=?, Com_ExpedienteMun=?, "
                                                "Com_TipoDocume=?, Com_CUIT=? WHERE ")
                                     + c.sql,
                                 p);
        if (n != 1)
            throw Error(3021, QStringLiteral("No hay un registro activo: el registro fue eliminado."));
    }
    tx.commit();
    return codigo;
}

std::optional<Obra> leoObra(Database& db, const DeclarationKey& key, int comCodigo)
{
    const Condition c = condicionDetalle(key, QStringLiteral("DatosEmpConstructoras"))
                     && Condition{QStringLiteral("DatosEmpConstructoras.Com_Codigo=?"), {comCodigo}};
    const Rows r = db.query(QStringLiteral("SELECT DatosEmpConstructoras.*, TipoDocumento.controlCUIT FROM DatosEmpConstructoras "
                                           "LEFT JOIN TipoDocumento ON DatosEmpConstructoras.Com_TipoDocume = TipoDocumento.IdTipoDoc WHERE ")
                                + c.sql,
                            c.params);
    if (r.empty())
        return std::nullopt;
    const Row& x = r.front();
    Obra o;
    o.apellidoNombre = x.text(u"Com_ApellidoNombre");
    if (!x.isNull(u"Com_TipoDocume"))
        o.tipoDocume = int(x.integer(u"Com_TipoDocume"));
    o.controlCUIT = !x.isNull(u"controlCUIT") && x.integer(u"controlCUIT") != 0;
    o.documento = x.text(u"Com_CUIT");
    o.fechaInicio = x.value(u"Com_FechaInicio").toDate();
    o.fechaFin = x.value(u"Com_FechaFin").toDate();
    if (!x.isNull(u"Com_PorcEjecucion"))
        o.porcEjecucion = x.integer(u"Com_PorcEjecucion");
    if (!x.isNull(u"Com_SupCub"))
        o.supCub = x.integer(u"Com_SupCub");
    if (!x.isNull(u"Com_SupSemiCub"))
        o.supSemiCub = x.integer(u"Com_SupSemiCub");
    o.regimenPH = x.integer(u"Com_RegimenPH") != 0;
    partesExpediente(x.value(u"Com_ExpedienteMun"), o.expediente1, o.expediente2, o.expediente3);
    return o;
}

} // namespace velda::detalle
