/*
 * Builds the print requests for a fine's detail report (rpdetmul) and its payment form (r111).
 * Each request starts from pedidoBase and gets a list of report formulas whose text comes from
 * DatosImpresoMulta, the Multa and the signer row that leoFirma reads from DatosFirmante. The
 * payment form with a bar-code table first computes the bar code's font text and its digits
 * through obtenerCodigoBarras, then hands both to the overload that only lays out the formulas.
 * cajaExpediente formats each expedient box for both forms.
 */
#include "Impresos.h"

#include "CodigoBarras.h"

#include "forms/Formats.h"
#include "forms/General.h"
#include "forms/TiposDocumento.h"
#include "generation/Registros.h"

#include <QDir>

namespace velda {

namespace {
// Width of each expedient box, in the order of Multa::expediente; cajaExpediente pads to it, so
// box 2 "123" prints as "0000123" and box 3 "92" as "0092". `caja` must be 0 to 4.
constexpr int kAnchoCaja[] = {5, 1, 7, 4, 4};

// The signer data both forms print; every text is empty and tipoDoc 0 when the agent has no
// DatosFirmante row.
struct Firma {
    QString nombre;
    QString caracterCodigo;
    QString caracterTexto;
    int tipoDoc = 0;
    QString tipoDocTexto;    // TipoDocumento
    // The same document type described from the signer's table instead of the records' table; the
    // payment form prints this one, the detail form prints tipoDocTexto.
    QString tipoDocFirmante; // DocumentoFirmante, as the agent screen shows it
    QString nroDoc;
};

// Only the first DatosFirmante row of the CUIT is read; with none, the default Firma comes back
// and the forms print their labels with blank values.
Firma leoFirma(const Database& db, const QString& cuit)
{
    Firma f;
    const Rows r = db.query(QStringLiteral("Select * from DatosFirmante where cuit=?"), {cuit});
    if (r.empty())
        return f;
    const Row& x = r.front();
    f.nombre = x.text(u"Fir_ApelliyNombre");
    // A Null character gives an empty code rather than "0".
    f.caracterCodigo = x.isNull(u"Fir_Caracter") ? QString() : QString::number(x.integer(u"Fir_Caracter"));
    f.tipoDoc = int(x.integer(u"Fir_TipoDocume"));
    f.nroDoc = x.text(u"Fir_NroDocume");
    // A document type that loadDocumentType does not find gives an empty description instead of
    // failing.
    const auto descrip = [](const std::optional<DocumentType>& t) { return t ? t->descrip : QString(); };
    f.tipoDocTexto = descrip(loadDocumentType(db, TablaDocumentos::Registros, f.tipoDoc));
    f.tipoDocFirmante = descrip(loadDocumentType(db, TablaDocumentos::Firmante, f.tipoDoc));
    f.caracterTexto = db.scalar(QStringLiteral("select Descrip from Caracter where IdCaracter=?"), {x.value(u"Fir_Caracter")}).toString();
    return f;
}

// Fields shared by both reports: the output file is salida.txt inside appDir, and the selection is
// left empty.
PedidoImpresion pedidoBase(const QString& reporte, const QString& appDir)
{
    PedidoImpresion p;
    p.reporte = reporte;
    p.seleccion.clear();
    p.destino = 0;
    p.nombreArchivo = QDir(appDir).filePath(QStringLiteral("salida.txt"));
    p.tipoArchivo = 0;
    p.titulo = QStringLiteral("Impresión");
    return p;
}

// The resolution padded to eight digits, "123" giving "00000123"; blank stays empty so each form
// chooses its own placeholder (the payment form prints "-----").
QString resolucion(const Multa& m)
{
    const QString r = m.nroRes.trimmed();
    return r.isEmpty() ? QString() : r.rightJustified(8, u'0');
}

// The amount with two decimals; a fine without an amount prints the default Importe.
QString importe2(const Multa& m)
{
    return m.importe.value_or(Importe{}).texto(2);
}
} // namespace

// asignoFormula with an empty name gives "='…'"; mid(1) drops the "=" so the quoted text becomes
// the argument of toText, "datDJ1" and "X" giving "datDJ1= toText('X')" with the quoting
// asignoFormula applies.
QString formulaTexto(const QString& nombre, const QString& texto)
{
    const QString a = asignoFormula(QString(), texto); // ='…'
    return nombre + QStringLiteral("= toText(") + a.mid(1) + u')';
}

// A box prints only when it is non-blank and every character is a digit; a blank or partly typed
// box yields `siVacio` rather than a padded fragment.
QString cajaExpediente(const Multa& m, int caja, const QString& siVacio)
{
    const QString t = m.expediente[size_t(caja)].trimmed();
    bool ok = !t.isEmpty();
    for (QChar c : t)
        ok = ok && c.isDigit();
    return ok ? t.rightJustified(kAnchoCaja[caja], u'0') : siVacio;
}

PedidoImpresion pedidoDetalleMulta(const Database& db, const DatosImpresoMulta& d, const Multa& m)
{
    const Firma f = leoFirma(db, d.cuit);
    PedidoImpresion p = pedidoBase(QStringLiteral("rpdetmul"), d.appDir);
    const QString guion = QStringLiteral(" - ");
    // The five boxes are printed only when box 0 is filled; otherwise just the label. Here only
    // boxes 1 and 4 fall back to " - ", the others to empty text.
    const QString expediente = m.conExpediente()
                                   ? QStringLiteral("Carácter : ") + cajaExpediente(m, 0) + QStringLiteral("      Tipo: ") +
                                         cajaExpediente(m, 1, guion) + QStringLiteral("       Número: ") + cajaExpediente(m, 2) +
                                         QStringLiteral("      Año: ") + cajaExpediente(m, 3) + QStringLiteral("      Alcance: ") +
                                         cajaExpediente(m, 4, guion) + QStringLiteral("     Doble: ") + m.doble
                                   : QStringLiteral("Nro de expediente: ");
    p.formulas = {
        formulaTexto(QStringLiteral("datDJ1"), QStringLiteral("C.U.I.T: ") + d.cuit),
        formulaTexto(QStringLiteral("datDJ2"), QStringLiteral("Razón Social: ") + d.razonSocial),
        formulaTexto(QStringLiteral("datDJ8"), QStringLiteral("Nombre y apellido: ") + f.nombre),
        formulaTexto(QStringLiteral("datDJ9"), QStringLiteral("En carácter de: ") + f.caracterCodigo),
        formulaTexto(QStringLiteral("datDJ10"), QStringLiteral("Tipo de documento: ") + f.tipoDocTexto),
        formulaTexto(QStringLiteral("datDJ11"), QStringLiteral("Nro de documento: ") + f.nroDoc),
        formulaTexto(QStringLiteral("datReg1"), QStringLiteral("Tipo de multa: ") + d.tipoTexto),
        formulaTexto(QStringLiteral("datReg2"), QStringLiteral("Nro de resolución: ") + resolucion(m)),
        formulaTexto(QStringLiteral("datReg3"), expediente),
        formulaTexto(QStringLiteral("datReg4"), QStringLiteral("Fecha de pago: ") + formatFecha(m.fechaPago)),
        formulaTexto(QStringLiteral("datReg5"), QStringLiteral("Importe: ") + m.importe.value_or(Importe{}).texto()),
    };
    return p;
}

PedidoImpresion pedidoFormularioPago(const Database& db, const DatosImpresoMulta& d, const Multa& m, const QString& codigoFuente,
                                     const QString& numeros)
{
    // In the payment form every missing box, the resolution and the double field all get a
    // placeholder, so the line keeps its shape when the fine has no expedient.
    const Firma f = leoFirma(db, d.cuit);
    PedidoImpresion p = pedidoBase(QStringLiteral("r111"), d.appDir);
    const QString guion = QStringLiteral(" - ");
    const QString res = resolucion(m);
    const QString numerosExp = QStringLiteral("Nro resolución: ") + (res.isEmpty() ? QStringLiteral("-----") : res) +
                               QStringLiteral("        Carácter : ") + cajaExpediente(m, 0, guion) + QStringLiteral(" Tipo: ") +
                               cajaExpediente(m, 1, guion) + QStringLiteral(" Número: ") + cajaExpediente(m, 2, guion) +
                               QStringLiteral(" Año: ") + cajaExpediente(m, 3, guion) + QStringLiteral(" Alcance: ") +
                               cajaExpediente(m, 4, guion) + QStringLiteral(" Doble: ") + (m.doble.isEmpty() ? guion : m.doble);
    // Document type 1 separates name, type and number with one space, any other type with three.
    const QString sep = f.tipoDoc == 1 ? QStringLiteral(" ") : QStringLiteral("   ");
    const QString suscribe = f.nombre + sep + f.tipoDocFirmante + sep + f.nroDoc;
    const QString fecha = formatFecha(m.fechaPago);
    // txtBarra is assigned through asignoFormula directly, not wrapped in toText like the others;
    // txtnroBarra gets the 50 digits with a trailing space.
    p.formulas = {
        formulaTexto(QStringLiteral("txtTipoMulta"),
                     QStringLiteral("Tipo de multa: ") + d.tipoTexto + QStringLiteral("           Fecha de pago : ") + fecha),
        formulaTexto(QStringLiteral("txtCUIT"), QStringLiteral("C.U.I.T. : ") + d.cuit),
        formulaTexto(QStringLiteral("txtRazon"), QStringLiteral("Apellidos y nombres o razón social: ") + d.razonSocial),
        formulaTexto(QStringLiteral("datNumeros"), numerosExp),
        formulaTexto(QStringLiteral("datFechas"),
                     QStringLiteral("Año : ") + QString::number(d.anio) + QStringLiteral("         Mes: ") + QString::number(d.periodo)),
        formulaTexto(QStringLiteral("txtMulta"), QStringLiteral("Importe de multa: ")),
        formulaTexto(QStringLiteral("datMulta"), importe2(m)),
        formulaTexto(QStringLiteral("datFechaDep"), fecha),
        formulaTexto(QStringLiteral("datTotalDep"), importe2(m)),
        formulaTexto(QStringLiteral("datSuscribe"), suscribe),
        formulaTexto(QStringLiteral("datCaracterDe"), f.caracterTexto),
        formulaTexto(QStringLiteral("datLiquidacion"), QStringLiteral("Liquidación de multas")),
        formulaTexto(QStringLiteral("datVersion"), QStringLiteral("%1.%2").arg(kVersionMayor).arg(kVersionMenor)),
        formulaTexto(QStringLiteral("datRelease"), QString::number(kRevision)),
        asignoFormula(QStringLiteral("txtBarra"), codigoFuente),
        formulaTexto(QStringLiteral("txtnroBarra"), numeros + u' '),
    };
    return p;
}

// `numeros` is an out parameter that obtenerCodigoBarras fills with the digits; any Error it
// throws for the CUIT or an amount out of range passes through to the caller.
PedidoImpresion pedidoFormularioPago(const Database& db, const TablaBarras& tabla, const DatosImpresoMulta& d, const Multa& m,
                                     const QString& actividad, int tipoBarra)
{
    // The amount is checked first because it is dereferenced as both total and balance below.
    if (!m.importe)
        throw multa::Rechazo(barras::kImporteInvalido, multa::Campo::Importe);
    QString numeros;
    const QString fuente = obtenerCodigoBarras(tabla, d.cuit, actividad, *m.importe, *m.importe, 0, m.fechaPago, m.fechaPago, d.periodo,
                                               d.anio, 8, tipoBarra, numeros);
    return pedidoFormularioPago(db, d, m, fuente, numeros);
}

} // namespace velda
