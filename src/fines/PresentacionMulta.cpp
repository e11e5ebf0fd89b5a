/*
 * Produces the filing package of one stored fine. After the agent, declaration and integrity
 * checks, it writes a main XML document with the DATOS-WEB query, the header record, the fine
 * record and one count record per record type, then a control XML with the same query plus the
 * main document's size. Both are zipped and delivered under a name built from CUIT, period and
 * fine type, with four progress steps reported along the way.
 */
#include "PresentacionMulta.h"

#include "forms/General.h"
#include "generation/GeneradorXML.h"
#include "generation/Registros.h"
#include "generation/XmlWriter.h"
#include "store/Integridad.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velda {

namespace {
// REG_90 count records are written for record types 1 up to this one that have any entries.
constexpr int kUltimoTipoRegistro = 6;

// The DATOS-WEB query of both documents; the control document adds the main
// document's size as TAMANIO.
struct ConsultaWeb {
    QString sql;
    QVariantList params;
};

// The placeholders are bound strictly in order: seven select values, then TAMANIO when given, then
// the declaration condition, so the SQL text and `params` must be appended in step. Activity "C"
// gives regime 10, CORRALONES; any other gives 9.
ConsultaWeb consultaWeb(const AgentContext& agente, const DeclarationKey& key, const Multa& m, const qint64* tamanio)
{
    const bool corralon = key.actividad == u"C";
    const Condition cond = condicionDeclaracion(key);
    ConsultaWeb c;
    c.sql = QStringLiteral("SELECT ? AS 'N-CUIT', ? AS 'C-RAZON-SOCIAL/L50D0', Dj_Anio AS 'ANIO', Dj_Periodo AS 'PERIODO/L02D0', "
                           "Dj_NroRectif AS 'N-RECTIF/L02D0', '202B' AS 'C-FORMUL/L04D0', '002' AS 'C-CONCEP/L03D0', "
                           "? AS 'C-TIPO-MULTA/L01D0', ? AS 'C-DESCRIP-MULTA/L20D0', ? AS 'I-A-PAGAR/L15D1', "
                           "? AS 'TIPO-REGIMEN/L2D0', ? AS 'C-DESCRIP-REGIMEN/L30D0', '1' AS 'TIPO-PRESENTACION/L1D0', "
                           "'Cuatrimestral' AS 'C-DESCRIP-PRESENT/L30D0', dj_FechaVencimiento AS 'F-VENCIM/'");
    // The name is cut to 50 characters to fit the L50 width of its column.
    c.params = {agente.cuit,
                agente.razonSocial.left(50),
                m.tipo,
                descripcionMulta(m.tipo),
                m.importe.value_or(Importe{}).texto(),
                corralon ? 10 : 9,
                corralon ? QStringLiteral("CORRALONES") : QStringLiteral("EMPRESAS CONSTRUCTORAS")};
    if (tamanio) {
        c.sql += QStringLiteral(", ? AS 'TAMANIO'");
        c.params << *tamanio;
    }
    c.sql += QStringLiteral(" FROM DDJJ Where ") + cond.sql;
    c.params += cond.params;
    return c;
}
} // namespace

// Anio 2021, periodo 3, type 2 give "CUIT <digits> - PERIODO 202103 - MULTA 2 (PRES PAGO)"; the
// period is padded to two digits.
QString prefijoMulta(const QString& cuit, int anio, int periodo, int tipoMulta)
{
    return QStringLiteral("CUIT ") + soloDigitos(cuit) + QStringLiteral(" - ") + QStringLiteral("PERIODO ") + QString::number(anio) +
           QString::number(periodo).rightJustified(2, u'0') + QStringLiteral(" - MULTA ") + QString::number(tipoMulta) +
           QStringLiteral(" (PRES PAGO)");
}

// Any type other than 1 and 2 is described as Defraudacion.
QString descripcionMulta(int tipoMulta)
{
    switch (tipoMulta) {
    case 1:
        return QStringLiteral("Deberes formales");
    case 2:
        return QStringLiteral("Por omision");
    default:
        return QStringLiteral("Defraudacion");
    }
}

// Period before year: periodo 3, anio 2021 give "…período 3-2021".
QString comentarioPresentacionMulta(int anio, int periodo)
{
    return QStringLiteral("Generando Declaración Jurada Multa del período ") + QString::number(periodo) + u'-' + QString::number(anio);
}

void verificoFechaProceso(const QDate& fechaPago, const QDate& hoy)
{
    // A missing payment date is refused with the same message as a past one.
    if (!fechaPago.isValid() || fechaPago < hoy)
        throw multa::Rechazo(QStringLiteral("La Fecha de Pago No Debe ser Anterior a la Fecha de Proceso"), multa::Campo::FechaPago);
}

// Every check runs before anything is written, so a refused fine leaves no files.
ResultadoGeneracion generarPresentacionMulta(Database& db, const AgentContext& agente, const DeclarationKey& key, int tipoMulta,
                                             const OpcionesGeneracion& op)
{
    verificoAgenteYDestino(agente, op);
    verificoDeclaracionMultas(db, key);
    verificoIntegridad(db, Verificacion::Completa);

    const DatosPresentacion d = cargoPresentacion(db, key);
    const std::optional<Multa> multa = leoMulta(db, key, tipoMulta);
    if (!multa)
        throw Error::rule(multa::kNoExiste);
    const Multa& m = *multa;
    // What the screen refuses to store is never filed, however it got stored.
    validoMulta(m);
    verificoFechaProceso(m.fechaPago);

    const QString prefijo = prefijoMulta(agente.cuit, d.anio, d.periodo, m.tipo);
    // Earlier deliveries with the same prefix are listed before the new package exists, so entrego
    // receives only the previous ones.
    const QStringList previos = archivosPrevios(op.destino, prefijo);

    const auto trabajo = carpetaDeTrabajo(op);
    const QDir w(trabajo->path());
    auto avance = [&](int hecho) {
        if (op.progreso)
            op.progreso(hecho, 4);
    };
    avance(0);

    const GeneradorXML gen(db);
    ContadorRegistros contador;
    contador.reiniciar();
    ResultadoGeneracion res;
    const QString principal = w.filePath(QStringLiteral("DJVELDA.xml"));
    {
        // The block closes the main document before the control one is built, since the control
        // query needs the size cerrar returns.
        XmlWriter doc(principal);
        escriboEncabezado(doc, gen);
        const ConsultaWeb web = consultaWeb(agente, key, m, nullptr);
        gen.agregarConsulta(doc, QStringLiteral("DATOS-WEB"), web.sql, web.params);

        Cabecera cab;
        cab.cuit = soloDigitos(agente.cuit);
        cab.razonSocial = agente.razonSocial;
        cab.tipo = d.tipo; // the fine carries the declaration type itself
        cab.rectif = d.rectif;
        cab.anio = d.anio;
        cab.periodo = d.periodo;
        cab.actividad = key.actividad;
        cab.firmante = cargoFirmante(db, agente.cuit);
        doc.elemento(QStringLiteral("DATOS"), REG_01(cab));
        // The counter records each record type written, feeding the count records at the end.
        contador.anotar(1);

        DatosMulta dm;
        dm.tipo = m.tipo;
        dm.fechaPago = m.fechaPago;
        dm.nroResolucion = m.nroRes.isEmpty() ? QVariant() : QVariant(m.nroRes);
        dm.caracteristica = m.expediente[0];
        dm.tipoExpediente = m.expediente[1];
        dm.nroExpediente = m.expediente[2];
        dm.anioExpediente = m.expediente[3];
        dm.alcance = m.expediente[4];
        dm.importe = m.importe.value_or(Importe{});
        doc.elemento(QStringLiteral("DATOS"), REG_04(dm));
        contador.anotar(4);

        // Here only types 1 and 4 have entries, so only their count records appear.
        for (int tipo = 1; tipo <= kUltimoTipoRegistro; ++tipo)
            if (contador.cantidad(tipo) > 0)
                doc.elemento(QStringLiteral("DATOS"), REG_90(tipo, contador.cantidad(tipo)));
        res.tamanioXml = doc.cerrar();
    }
    avance(1);
    const QString control = w.filePath(QStringLiteral("Control.xml"));
    {
        XmlWriter doc(control);
        escriboEncabezado(doc, gen);
        const ConsultaWeb web = consultaWeb(agente, key, m, &res.tamanioXml);
        gen.agregarConsulta(doc, QStringLiteral("DATOS-WEB"), web.sql, web.params);
        doc.cerrar();
    }
    avance(2);

    const QString exterior = w.filePath(QStringLiteral("DJOSKU.zip"));
    // The zip holds the main and control documents; delivery names it after the prefix.
    empaco(op, principal, control, exterior);
    avance(3);

    // An empty QDate is passed as the date argument, and delivery warnings are collected in
    // res.avisos.
    res.archivo = entrego(db, key, op, previos, exterior, prefijo + QStringLiteral(".zip"), QDate(), res.avisos);
    avance(4);
    return res;
}

} // namespace velda
