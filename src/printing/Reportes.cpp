// The reports of the system, one definition each. Column widths are shares of
// the printable width; a report that lists detail records is landscape.

#include "Barras.h"
#include "Definicion.h"
#include "Errores.h"
#include "forms/Formats.h"
#include "forms/General.h"
#include "forms/Importe.h"

#include <QDate>
#include <QPainter>

namespace velda::impresion {

namespace {

using Valor = std::function<QString(const Row&)>;

// Returns a column reader yielding the cell's text with surrounding whitespace trimmed; the column
// name is captured by value so the reader stays valid after the caller's string is gone.
Valor texto(const QString& col)
{
    return [col](const Row& r) { return r.text(col).trimmed(); };
}
Valor entero(const QString& col, bool ceroEnBlanco = false)
{
    return [col, ceroEnBlanco](const Row& r) {
        // A null cell always prints blank; with ceroEnBlanco a zero also prints blank, so 0 gives
        // "" in the import table's Desde and Hasta columns but "0" in Long.
        if (r.isNull(col) || (ceroEnBlanco && r.integer(col) == 0))
            return QString();
        return QString::number(r.integer(col));
    };
}
Valor fecha(const QString& col)
{
    // The cell value goes through fechaDeValor before formatFecha, so each stored date shape the
    // former accepts prints in the one shared date format.
    return [col](const Row& r) { return formatFecha(fechaDeValor(r.value(col))); };
}
// A sale's amount in whole tenths, the one decimal the presentation carries
// (older rows may hold two): what its column shows and its total adds up.
std::function<qint64(const Row&)> decimos(const QString& col)
{
    // When deAlmacenado cannot read the stored value, a default-constructed Importe stands in, so
    // the row still yields a number of tenths instead of failing the column or its total.
    return [col](const Row& r) { return Importe::deAlmacenado(r.value(col)).value_or(Importe{}).decimos(); };
}
Valor importe(const QString& col)
{
    // Null stays blank, but any other cell is printed from its tenths rather than from the stored
    // value, so what the column shows is exactly what the total built from decimos adds up.
    return [col, d = decimos(col)](const Row& r) { return r.isNull(col) ? QString() : Importe::deDecimos(d(r)).texto(); };
}
std::function<qint64(const Row&)> entera(const QString& col)
{
    // Raw integer reader for totals that need no rounding, such as the surface totals of the works
    // report.
    return [col](const Row& r) { return r.integer(col); };
}

QString cuitConGuiones(const QString& c)
{
    // Only an 11-character value gets dashes: "20123456786" gives "20" + "12345678" + "6", that is
    // "20-12345678-6"; any other length comes back unchanged.
    return c.size() == 11 ? c.left(2) + u'-' + c.mid(2, 8) + u'-' + c.right(1) : c;
}

// "CUIT 20-12345678-6", "DNI 20345678".
QString documento(const Row& r)
{
    const QString tipo = r.text(u"descrip").trimmed();
    const QString nro = r.text(u"Com_CUIT").trimmed();
    // Without a document type description only the number is shown, with no leading space.
    return tipo.isEmpty() ? nro : tipo + u' ' + nro;
}

// The address of a detail record on one line, as an envelope would carry it.
QString domicilio(const Row& r)
{
    QStringList partes;
    const QString calle = r.text(u"t_Calle").trimmed();
    // A street takes precedence; the route and kilometre are used only when the street is blank.
    if (!calle.isEmpty()) {
        QString c = calle;
        // The no-number flag beats a stored number, and a zero number is left out, so "Mitre" with
        // number 0 and no flag stays just "Mitre".
        if (r.integer(u"b_Sin_Numero") != 0)
            c += QStringLiteral(" S/N");
        else if (r.integer(u"n_Numero") != 0)
            c += u' ' + QString::number(r.integer(u"n_Numero"));
        partes << c;
    } else if (r.integer(u"n_Ruta") != 0) {
        partes << QStringLiteral("Ruta %1 Km %2").arg(r.integer(u"n_Ruta")).arg(r.text(u"t_Km").trimmed());
    }
    const std::pair<const char16_t*, QString> extras[] = {{u"t_Torre", QStringLiteral("Torre ")},
                                                          {u"t_Piso", QStringLiteral("Piso ")},
                                                          {u"t_Depto", QStringLiteral("Dto. ")},
                                                          {u"t_Manzana", QStringLiteral("Mz. ")}};
    // Each of tower, floor, flat and block is added with its label only when non-blank, in this
    // fixed order.
    for (const auto& [col, rotulo] : extras)
        if (!r.text(col).trimmed().isEmpty())
            partes << rotulo + r.text(col).trimmed();
    QString lugar = r.text(u"n_Localidad").trimmed();
    // The postal code joins the locality only when non-zero: locality "Tandil" with code 7000
    // gives "Tandil (C.P. 7000)".
    if (r.integer(u"n_CPostal") != 0)
        lugar += QStringLiteral(" (C.P. %1)").arg(r.integer(u"n_CPostal"));
    if (!lugar.isEmpty())
        partes << lugar;
    if (!r.text(u"Partido_Descrip").trimmed().isEmpty())
        partes << QStringLiteral("Partido de ") + r.text(u"Partido_Descrip").trimmed();
    if (!r.text(u"Provincia").trimmed().isEmpty())
        partes << r.text(u"Provincia").trimmed();
    // The phone number is read as a number and cast to qint64 so it prints as whole digits, with
    // no decimals or exponent; a zero number drops the phone and its prefix.
    if (r.number(u"n_TelNro") != 0)
        partes << QStringLiteral("Tel. (%1) %2").arg(r.text(u"n_TelPref").trimmed()).arg(qint64(r.number(u"n_TelNro")));
    if (!r.text(u"t_Observacion").trimmed().isEmpty())
        partes << QStringLiteral("Obs.: ") + r.text(u"t_Observacion").trimmed();
    // Parts are joined with " - " under a constant prefix, so a record with only street "Mitre",
    // number 123 and locality "Tandil" reads "Domicilio: Mitre 123 - Tandil".
    return QStringLiteral("Domicilio: ") + partes.join(QStringLiteral(" - "));
}

// The declaration named by the selection: "Declaración jurada 2006 - 1er. cuatrimestre - Original".
QStringList cabeceraDeclaracion(const Contexto& c)
{
    const QVariant anio = c.seleccionado(QStringLiteral("Dj_Anio"));
    // Without a year in the selection the header has no lines at all.
    if (anio.isNull())
        return {};
    // The raw type code is the fallback text; it is replaced by the TipoDDJJ description only when
    // the lookup returns a non-null value.
    QString tipo = c.seleccionado(QStringLiteral("Dj_TipoDJ")).toString();
    // A failed lookup is swallowed on purpose, so a header problem never stops the report; the
    // code is printed instead.
    try {
        const QVariant d =
            c.db->scalar(QStringLiteral("SELECT descrip FROM TipoDDJJ WHERE IdTipoDJ = ?"), {c.seleccionado(QStringLiteral("Dj_TipoDJ"))});
        if (!d.isNull())
            tipo = d.toString();
    } catch (const Error&) {
    }
    QString linea = QStringLiteral("Declaración jurada: año %1 - período %2 - %3")
                        .arg(anio.toString(), c.seleccionado(QStringLiteral("Dj_Periodo")).toString(), tipo);
    const qlonglong rectif = c.seleccionado(QStringLiteral("Dj_NroRectif")).toLongLong();
    // Only a rectification above 0 adds its number, so an original declaration (0) shows none:
    // year 2006, period 1, rectification 2 ends in " N° 2".
    if (rectif > 0)
        linea += QStringLiteral(" N° %1").arg(rectif);
    return {linea};
}

Tabla tablaVentas()
{
    Tabla t;
    t.origen = QStringLiteral("vw_Corralones");
    t.orden = QStringLiteral("Com_Codigo");
    // Widths add up to 242 shares, so the buyer column takes 66/242 of the printable width.
    t.cols = {{QStringLiteral("N°"), 10, Qt::AlignRight, entero(QStringLiteral("Com_Codigo"))},
              {QStringLiteral("Comprador"), 66, Qt::AlignLeft, texto(QStringLiteral("Com_ApellidoNombre"))},
              {QStringLiteral("Documento"), 42, Qt::AlignLeft, documento},
              {QStringLiteral("Fecha emisión"), 26, Qt::AlignHCenter, fecha(QStringLiteral("Com_FechaEmision"))},
              {QStringLiteral("Sucursal"), 16, Qt::AlignRight,
               [](const Row& r) { return QString::number(qint64(r.number(u"Com_NroSucursal"))); }},
              {QStringLiteral("N° emisión"), 24, Qt::AlignRight, texto(QStringLiteral("Com_NroEmision"))},
              {QStringLiteral("Remito"), 28, Qt::AlignLeft, texto(QStringLiteral("Com_NroRemito"))},
              {QStringLiteral("Importe $"), 30, Qt::AlignRight, importe(QStringLiteral("Com_Importe"))}};
    // domicilio supplies each record's detail text.
    t.detalle = domicilio;
    // The amount total sums the same tenths the Importe column prints, so rows stored with two
    // decimals add exactly what they show; the count total has no reader.
    t.totales = {{QStringLiteral("Cantidad de comprobantes"), {}, 0},
                 {QStringLiteral("Importe total $"), decimos(QStringLiteral("Com_Importe")), 1}};
    t.vacio = QStringLiteral("La declaración no tiene ventas con domicilio cargado.");
    return t;
}

Tabla tablaObras()
{
    Tabla t;
    t.origen = QStringLiteral("vw_EmpConst");
    t.orden = QStringLiteral("Com_Codigo");
    // These widths also add up to 242 shares, matching the sales list.
    t.cols = {{QStringLiteral("N°"), 10, Qt::AlignRight, entero(QStringLiteral("Com_Codigo"))},
              {QStringLiteral("Comitente"), 58, Qt::AlignLeft, texto(QStringLiteral("Com_ApellidoNombre"))},
              {QStringLiteral("Documento"), 40, Qt::AlignLeft, documento},
              {QStringLiteral("Inicio"), 20, Qt::AlignHCenter, fecha(QStringLiteral("Com_FechaInicio"))},
              {QStringLiteral("Fin"), 20, Qt::AlignHCenter, fecha(QStringLiteral("Com_FechaFin"))},
              {QStringLiteral("% ejec."), 13, Qt::AlignRight, entero(QStringLiteral("Com_PorcEjecucion"))},
              {QStringLiteral("Sup. cub. m²"), 21, Qt::AlignRight, entero(QStringLiteral("Com_SupCub"))},
              {QStringLiteral("Sup. semic. m²"), 24, Qt::AlignRight, entero(QStringLiteral("Com_SupSemiCub"))},
              {QStringLiteral("P.H."), 9, Qt::AlignHCenter,
               [](const Row& r) { return r.integer(u"Com_RegimenPH") != 0 ? QStringLiteral("Sí") : QStringLiteral("No"); }},
              {QStringLiteral("Expte. municipal"), 27, Qt::AlignLeft, texto(QStringLiteral("Com_ExpedienteMun"))}};
    t.detalle = domicilio;
    // Surface totals add raw integers, with no tenths involved.
    t.totales = {{QStringLiteral("Cantidad de obras"), {}, 0},
                 {QStringLiteral("Superficie cubierta total m²"), entera(QStringLiteral("Com_SupCub")), 0},
                 {QStringLiteral("Superficie semicubierta total m²"), entera(QStringLiteral("Com_SupSemiCub")), 0}};
    t.vacio = QStringLiteral("La declaración no tiene obras con domicilio cargado.");
    return t;
}

bool siVerdadero(const Row& r, QStringView col)
{
    // Any non-zero integer counts as true; a null cell counts as whatever Row::integer returns for
    // it.
    return r.integer(col) != 0;
}

Tabla tablaImportacion()
{
    Tabla t;
    t.origen = QStringLiteral("Importacion");
    t.orden = QStringLiteral("Orden");
    // A missing or non-numeric Grupo becomes 0 through toLongLong; the report's verifica rejects a
    // non-numeric Grupo that is present, but an absent one reaches this filter as 0.
    t.filtro = [](const Contexto& c) {
        return Condition{QStringLiteral("idTipoReg = ?"), {c.formula(QStringLiteral("Grupo")).trimmed().toLongLong()}};
    };
    // A row with no length is a heading row: it is highlighted, and its Orden and Req. cells are
    // blanked through siNoEsCabeza, while its concept still prints.
    auto cabeza = [](const Row& r) { return r.isNull(u"longitud"); };
    t.destacada = cabeza;
    // Wraps any reader so heading rows print blank in that column and other rows print the wrapped
    // value.
    auto siNoEsCabeza = [cabeza](Valor v) { return [cabeza, v](const Row& r) { return cabeza(r) ? QString() : v(r); }; };
    // Widths add up to 254 shares, the observations column taking the largest, 84.
    t.cols = {
        {QStringLiteral("Orden"), 12, Qt::AlignRight, siNoEsCabeza(entero(QStringLiteral("Orden")))},
        {QStringLiteral("Concepto"), 58, Qt::AlignLeft,
         [](const Row& r) { return r.text(u"conCepto").trimmed() + (siVerdadero(r, u"Requerido") ? QStringLiteral(" *") : QString()); },
         true},
        {QStringLiteral("Tipo de dato"), 22, Qt::AlignLeft, texto(QStringLiteral("LeyTipo"))},
        {QStringLiteral("Long."), 11, Qt::AlignRight, entero(QStringLiteral("longitud"))},
        {QStringLiteral("Desde"), 12, Qt::AlignRight, entero(QStringLiteral("desde"), true)},
        {QStringLiteral("Hasta"), 12, Qt::AlignRight, entero(QStringLiteral("hasta"), true)},
        {QStringLiteral("Req."), 17, Qt::AlignHCenter,
         siNoEsCabeza([](const Row& r) { return siVerdadero(r, u"Requerido") ? QStringLiteral("Sí") : QStringLiteral("No"); })},
        {QStringLiteral("Valores válidos"), 26, Qt::AlignLeft,
         [](const Row& r) {
             const QString mi = r.text(u"ValorMi").trimmed(), ma = r.text(u"ValorMa").trimmed();
             // With no minimum and no maximum the cell is blank, whether or not the row is a
             // range.
             if (mi.isEmpty() && ma.isEmpty())
                 return QString();
             // A range reads "hasta 10" with only a maximum, "desde 1" with only a minimum and "1
             // a 10" with both.
             if (siVerdadero(r, u"EsRango"))
                 return mi.isEmpty() ? QStringLiteral("hasta ") + ma
                                     : (ma.isEmpty() ? QStringLiteral("desde ") + mi : mi + QStringLiteral(" a ") + ma);
             // A non-range joins the two values with a space and trims, so a single value "A"
             // leaves no stray space.
             return (mi + u' ' + ma).trimmed();
         },
         true},
        {QStringLiteral("Observaciones"), 84, Qt::AlignLeft, texto(QStringLiteral("Obs")), true}};
    t.vacio = QStringLiteral("No hay estructura de importación para este tipo de registro.");
    return t;
}

// One titled two-column table of codes, sorted by the code column, with widths in 15 to 85 shares.
Tabla tablaCodigos(const QString& titulo, const QString& origen, const QString& codigo, const QString& descrip)
{
    Tabla t;
    t.titulo = titulo;
    t.origen = origen;
    t.orden = codigo;
    t.cols = {{QStringLiteral("Código"), 15, Qt::AlignRight, entero(codigo)},
              {QStringLiteral("Descripción"), 85, Qt::AlignLeft, texto(descrip)}};
    return t;
}

// ---- forms ----

// A boxed group of lines under a grey title bar.
void bloque(Hoja& h, const QString& titulo, const QStringList& lineas, double altoLinea = mm(6.5))
{
    // The box height is a 7 mm title bar, one altoLinea per line and 2 mm below: two lines at the
    // default 6.5 mm give 7 + 13 + 2 = 22 mm.
    const double alto = mm(7) + altoLinea * double(lineas.size()) + mm(2);
    // Asks for the box height plus the 4 mm gap below it, the same amount y advances at the end,
    // before anything is drawn.
    h.necesito(alto + mm(4));
    const QRectF marco(h.izq, h.y, h.util(), alto);
    // The grey title bar is drawn first, then the frame of the whole block.
    h.caja(QRectF(marco.left(), marco.top(), marco.width(), mm(7)), 3, QColor(225, 225, 225));
    h.caja(marco, 3);
    h.texto(QRectF(marco.left() + mm(2), marco.top(), marco.width() - mm(4), mm(7)), titulo, fuente(10, true));
    // The first line starts 1 mm below the 7 mm title bar.
    double y = marco.top() + mm(8);
    for (const QString& l : lineas) {
        h.texto(QRectF(marco.left() + mm(3), y, marco.width() - mm(6), altoLinea), l, fuente(10));
        y += altoLinea;
    }
    h.y += alto + mm(4);
}

// "Rótulo: valor" with the label in bold, on a ruled line.
void campo(Hoja& h, const QString& rotulo, const QString& valor, double anchoRotulo = mm(55))
{
    // Asks for exactly the 8 mm that y advances at the end.
    h.necesito(mm(8));
    h.texto(QRectF(h.izq + mm(3), h.y, anchoRotulo, mm(7)), rotulo + u':', fuente(10, true));
    h.texto(QRectF(h.izq + mm(3) + anchoRotulo, h.y, h.util() - anchoRotulo - mm(6), mm(7)), valor, fuente(10));
    // The dotted rule sits 6.5 mm down, from where the value starts to 3 mm short of the right
    // margin.
    h.linea(h.izq + mm(3) + anchoRotulo, h.y + mm(6.5), h.der - mm(3), h.y + mm(6.5), 1, Qt::DotLine);
    h.y += mm(8);
}

// Draws a rule at the current y with its caption 1 mm below; it never moves y, so the caller
// advances past both signatures.
void firma(Hoja& h, double x, double ancho, const QString& aclaracion)
{
    h.linea(x, h.y, x + ancho, h.y, 3);
    h.texto(QRectF(x, h.y + mm(1), ancho, mm(5)), aclaracion, fuente(8), Qt::AlignHCenter | Qt::AlignVCenter);
}

void cuerpoAgente(Hoja& h)
{
    Database& db = *h.ctx.db;
    const Rows act = db.query(QStringLiteral("SELECT Actividad FROM DatosFormales WHERE Cuit = ?"), {h.ctx.cuit});
    const QString a = act.empty() ? QString() : act.front().text(u"Actividad");
    // A missing DatosFormales row or any code other than C or E prints as unregistered.
    const QString actividad = a == u"C"   ? QStringLiteral("C - Corralones (venta de materiales de construcción)")
                              : a == u"E" ? QStringLiteral("E - Empresas Constructoras")
                                          : QStringLiteral("(sin registrar)");
    h.y += mm(4);
    h.texto(QRectF(h.izq, h.y, h.util(), mm(7)), QStringLiteral("Agente de información"), fuente(11, true));
    h.y += mm(9);
    // The name comes from the caller's razonsocial formula, not from the database; the C.U.I.T.
    // comes from the run's context.
    campo(h, QStringLiteral("Apellido y nombre o razón social"), h.ctx.formula(QStringLiteral("razonsocial")), mm(70));
    campo(h, QStringLiteral("C.U.I.T."), cuitConGuiones(h.ctx.cuit), mm(70));
    campo(h, QStringLiteral("Actividad"), actividad, mm(70));

    // LEFT JOINs keep the signer even when the character or document type code has no match; those
    // fields then print empty.
    const Rows f = db.query(QStringLiteral("SELECT f.Fir_ApelliyNombre, f.Fir_NroDocume, f.Fir_Email, c.descrip AS caracter, "
                                           "d.descrip AS documento FROM DatosFirmante f "
                                           "LEFT JOIN Caracter c ON c.IdCaracter = f.Fir_Caracter "
                                           "LEFT JOIN DocumentoFirmante d ON d.idTipoDoc = f.Fir_TipoDocume WHERE f.cuit = ?"),
                            {h.ctx.cuit});
    h.y += mm(6);
    h.texto(QRectF(h.izq, h.y, h.util(), mm(7)), QStringLiteral("Firmante de las declaraciones juradas"), fuente(11, true));
    h.y += mm(9);
    if (f.empty()) {
        h.texto(QRectF(h.izq + mm(3), h.y, h.util(), mm(7)), QStringLiteral("No se registraron los datos del firmante."),
                fuente(10, false, true));
        h.y += mm(9);
    } else {
        // Only the first signer row is used.
        const Row& r = f.front();
        campo(h, QStringLiteral("Apellido y nombre"), r.text(u"Fir_ApelliyNombre"), mm(70));
        campo(h, QStringLiteral("En carácter de"), r.text(u"caracter"), mm(70));
        campo(h, QStringLiteral("Tipo de documento"), r.text(u"documento"), mm(70));
        campo(h, QStringLiteral("Número de documento"), r.text(u"Fir_NroDocume"), mm(70));
        campo(h, QStringLiteral("Correo electrónico"), r.text(u"Fir_Email"), mm(70));
    }
    // Leaves 30 mm of blank space for signing, then asks for 12 mm so each rule and its caption
    // stay on one page.
    h.y += mm(30);
    h.necesito(mm(12));
    firma(h, h.izq + mm(10), mm(70), QStringLiteral("Lugar y fecha"));
    // The second rule starts 80 mm from the right edge and is 70 mm wide, so it ends 10 mm from
    // it, mirroring the first, which starts 10 mm from the left.
    firma(h, h.der - mm(80), mm(70), QStringLiteral("Firma y aclaración del firmante"));
    h.y += mm(10);
}

void cuerpoDetalleMulta(Hoja& h)
{
    // Every line is a caller formula printed verbatim; one not passed is an empty string, so its
    // line prints blank.
    auto f = [&](const char* n) { return h.ctx.formula(QString::fromLatin1(n)); };
    h.y += mm(2);
    bloque(h, QStringLiteral("Agente de información"), {f("datDJ1"), f("datDJ2")});
    bloque(h, QStringLiteral("Firmante"), {f("datDJ8"), f("datDJ9"), f("datDJ10"), f("datDJ11")});
    bloque(h, QStringLiteral("Multa"), {f("datReg1"), f("datReg2"), f("datReg3"), f("datReg4"), f("datReg5")});
}

QString digitosBarra(const Contexto& c)
{
    QString d = c.formula(QStringLiteral("txtnroBarra"));
    // Spaces are removed, so "1234 5678" becomes "12345678" both for the bars and for the digits
    // printed under them.
    d.remove(u' ');
    return d;
}

// One copy of the payment form in the band [top, top + alto).
void copiaFormulario(Hoja& h, double top, double alto, const QString& ejemplar)
{
    auto f = [&](const char* n) { return h.ctx.formula(QString::fromLatin1(n)); };
    const double x = h.izq, w = h.util();
    h.caja(QRectF(x, top, w, alto), 4);
    h.caja(QRectF(x, top, w, mm(9)), 4, QColor(225, 225, 225));
    // The settlement title is upper-cased in the grey bar.
    h.texto(QRectF(x + mm(3), top, w - mm(6), mm(9)), f("datLiquidacion").toUpper(), fuente(12, true));
    QString version = f("datVersion");
    // The release is added only when present: version "3" with release "1" reads "Versión 3.1".
    if (!f("datRelease").isEmpty())
        version += u'.' + f("datRelease");
    // Same rectangle as the title but right-aligned, so the copy name shares the bar with the
    // title.
    h.texto(QRectF(x + mm(3), top, w - mm(6), mm(9)),
            ejemplar + (version.isEmpty() ? QString() : QStringLiteral("   -   Versión ") + version), fuente(8),
            Qt::AlignRight | Qt::AlignVCenter);
    double y = top + mm(11);
    // Five 6 mm lines starting 2 mm below the 9 mm title bar.
    for (const char* n : {"txtCUIT", "txtRazon", "txtTipoMulta", "datNumeros", "datFechas"}) {
        h.texto(QRectF(x + mm(3), y, w - mm(6), mm(6)), f(n), fuente(9));
        y += mm(6);
    }
    // Amounts on the right, the deposit on the left.
    const double caja = mm(70);
    y += mm(2);
    // The 70 mm amount box sits 3 mm inside the right edge; it is 16 mm tall, for the label at +1
    // mm and the amount at +8 mm.
    h.caja(QRectF(x + w - caja - mm(3), y, caja, mm(16)), 3);
    h.texto(QRectF(x + w - caja, y + mm(1), caja - mm(6), mm(6)), f("txtMulta"), fuente(9));
    h.texto(QRectF(x + w - caja, y + mm(8), caja - mm(6), mm(7)), QStringLiteral("$ ") + f("datMulta"), fuente(12, true),
            Qt::AlignRight | Qt::AlignVCenter);
    h.texto(QRectF(x + mm(3), y + mm(1), w - caja - mm(10), mm(6)), QStringLiteral("Fecha de pago: ") + f("datFechaDep"), fuente(9, true));
    h.texto(QRectF(x + mm(3), y + mm(8), w - caja - mm(10), mm(7)), QStringLiteral("Total a depositar: $ ") + f("datTotalDep"),
            fuente(10, true));
    // 16 mm box plus a 4 mm gap.
    y += mm(20);
    h.texto(QRectF(x + mm(3), y, w - mm(6), mm(6)), QStringLiteral("Suscribe: ") + f("datSuscribe"), fuente(9));
    y += mm(6);
    h.texto(QRectF(x + mm(3), y, w - mm(6), mm(6)), QStringLiteral("En carácter de: ") + f("datCaracterDe"), fuente(9));
    // Signature line and bar code share the bottom of the band.
    const double yb = top + alto - mm(24);
    // The signature rule ends 8 mm from the right edge, 6 mm above where the bars begin.
    h.linea(x + w - mm(68), yb - mm(6), x + w - mm(8), yb - mm(6), 3);
    h.texto(QRectF(x + w - mm(68), yb - mm(5), mm(60), mm(5)), QStringLiteral("Firma"), fuente(8), Qt::AlignHCenter | Qt::AlignVCenter);
    const QString digitos = digitosBarra(h.ctx);
    const Barras b = barrasI2de5(digitos);
    // b.ancho is in narrow modules, so the printed width is that count times 0.3 mm.
    const double anchoBarras = b.ancho * mm(0.3); // narrow module 0.3 mm
    // Centred across the band: left edge at x + (w − width) / 2, 13 mm tall.
    const QRectF zona(x + (w - anchoBarras) / 2, yb, anchoBarras, mm(13));
    // The bars are painted only when the sheet draws, so a layout-only pass skips them.
    if (h.dibuja())
        dibujoBarras(h.p, zona, b);
    // The digits print 14 mm below the bars' top; the text ends 19 mm down, leaving 5 mm before
    // the band's bottom.
    h.texto(QRectF(x, yb + mm(14), w, mm(5)), digitos, fuente(9), Qt::AlignHCenter | Qt::AlignVCenter);
}

void cuerpoFormularioPago(Hoja& h)
{
    // The remaining height less 10 mm is split in two: 250 mm left gives (250 − 10) / 2 = 120 mm
    // per copy.
    const double alto = (h.abajo - h.y - mm(10)) / 2;
    copiaFormulario(h, h.y, alto, QStringLiteral("Ejemplar para el contribuyente"));
    const double corte = h.y + alto + mm(5);
    // The cut line runs 5 mm past each margin.
    h.linea(h.izq - mm(5), corte, h.der + mm(5), corte, 2, Qt::DashLine);
    copiaFormulario(h, corte + mm(5), alto, QStringLiteral("Ejemplar para el banco"));
    // y moves to the bottom, so nothing else fits on this page.
    h.y = h.abajo;
}

int verificoBarra(const Contexto& c)
{
    const QString d = digitosBarra(c);
    // Interleaved 2 of 5 encodes digits in pairs, so the code must be non-empty, of even length
    // and digits only: "12345" is rejected as a formula syntax error.
    if (d.isEmpty() || d.size() % 2 != 0 || !todoDigitos(d))
        return error::SintaxisFormula;
    return error::Ninguno;
}

// The list of a declaration's details, one row a record, on a landscape sheet.
Definicion listaDetalle(const QString& nombre, const QString& titulo, Tabla tabla)
{
    Definicion d;
    d.nombre = nombre;
    d.titulo = titulo;
    d.apaisado = true;
    // These detail lists accept only the razonsocial formula.
    d.formulas = {QStringLiteral("razonsocial")};
    // The header is read from the bound selection, not from formulas.
    d.cabecera = cabeceraDeclaracion;
    d.tablas = {std::move(tabla)};
    return d;
}

std::vector<Definicion> armoCatalogo()
{
    // The push order below is the catalogue order.
    std::vector<Definicion> c;
    {
        Definicion d;
        d.nombre = QStringLiteral("datformd");
        d.titulo = QStringLiteral("Datos del Agente de Información");
        d.formulas = {QStringLiteral("razonsocial")};
        // The tables the agent form reads.
        d.requiere = {QStringLiteral("DatosFormales"), QStringLiteral("DatosFirmante"), QStringLiteral("Caracter"),
                      QStringLiteral("DocumentoFirmante")};
        d.cuerpo = cuerpoAgente;
        c.push_back(d);
    }
    c.push_back(listaDetalle(QStringLiteral("datcorr"), QStringLiteral("Detalle de Ventas de Corralones"), tablaVentas()));
    c.push_back(listaDetalle(QStringLiteral("datecons"), QStringLiteral("Detalle de Obras de Empresas Constructoras"), tablaObras()));
    {
        Definicion d;
        d.nombre = QStringLiteral("disimp");
        d.titulo = QStringLiteral("Estructura de Importación");
        d.apaisado = true;
        d.formulas = {QStringLiteral("Grupo")};
        d.cabecera = [](const Contexto& c) {
            const QString g = c.formula(QStringLiteral("Grupo")).trimmed();
            // Grupo "2" gives the header "Tipo de registro 2 - Obras de Empresas Constructoras."
            // followed by the note on starred concepts; other values show only the number.
            const QString que = g == u"1"   ? QStringLiteral(" - Ventas de Corralones")
                                : g == u"2" ? QStringLiteral(" - Obras de Empresas Constructoras")
                                            : QString();
            return QStringList{QStringLiteral("Tipo de registro %1%2.   Los conceptos marcados con * son requeridos.").arg(g, que)};
        };
        d.verifica = [](const Contexto& c) {
            // An absent Grupo passes; a present one must parse as an integer after trimming, so "
            // 7 " passes and "7a" fails.
            bool ok = true;
            if (c.tieneFormula(QStringLiteral("Grupo")))
                c.formula(QStringLiteral("Grupo")).trimmed().toLongLong(&ok);
            return ok ? error::Ninguno : error::SintaxisFormula;
        };
        d.tablas = {tablaImportacion()};
        c.push_back(d);
    }
    {
        Definicion d;
        d.nombre = QStringLiteral("Tablas1");
        d.titulo = QStringLiteral("Tablas de Códigos para la Importación");
        // Three code tables are printed one after another in this report.
        d.tablas = {
            tablaCodigos(QStringLiteral("Tipos de documento"), QStringLiteral("TipoDocumento"), QStringLiteral("IdTipoDoc"),
                         QStringLiteral("descrip")),
            tablaCodigos(QStringLiteral("Provincias"), QStringLiteral("Provincias"), QStringLiteral("Codigo"), QStringLiteral("Provincia")),
            tablaCodigos(QStringLiteral("Partidos"), QStringLiteral("Partido"), QStringLiteral("Partido"), QStringLiteral("Descrip"))};
        c.push_back(d);
    }
    {
        Definicion d;
        d.nombre = QStringLiteral("rpdetmul");
        d.titulo = QStringLiteral("Detalle de Liquidación de Multa");
        // The only formulas this report accepts; the body prints each one in its block.
        d.formulas = {QStringLiteral("datDJ1"),  QStringLiteral("datDJ2"),  QStringLiteral("datDJ8"),  QStringLiteral("datDJ9"),
                      QStringLiteral("datDJ10"), QStringLiteral("datDJ11"), QStringLiteral("datReg1"), QStringLiteral("datReg2"),
                      QStringLiteral("datReg3"), QStringLiteral("datReg4"), QStringLiteral("datReg5")};
        d.cuerpo = cuerpoDetalleMulta;
        c.push_back(d);
    }
    {
        Definicion d;
        d.nombre = QStringLiteral("r111");
        d.titulo = QStringLiteral("Formulario de Pago de Multas");
        d.formulas = {QStringLiteral("txtTipoMulta"), QStringLiteral("txtCUIT"),       QStringLiteral("txtRazon"),
                      QStringLiteral("datNumeros"),   QStringLiteral("datFechas"),     QStringLiteral("txtMulta"),
                      QStringLiteral("datMulta"),     QStringLiteral("datFechaDep"),   QStringLiteral("datTotalDep"),
                      QStringLiteral("datSuscribe"),  QStringLiteral("datCaracterDe"), QStringLiteral("datLiquidacion"),
                      QStringLiteral("datVersion"),   QStringLiteral("datRelease"),    QStringLiteral("txtBarra"),
                      QStringLiteral("txtnroBarra")};
        d.cuerpo = cuerpoFormularioPago;
        // The payment form is refused before drawing when its bar-code digits cannot be encoded.
        d.verifica = verificoBarra;
        c.push_back(d);
    }
    return c;
}

} // namespace

const std::vector<Definicion>& catalogo()
{
    // A function-local static is built on the first call, with initialization thread-safe under
    // C++11, and is never changed afterwards; every caller gets a reference to the same catalogue.
    static const std::vector<Definicion> c = armoCatalogo();
    return c;
}

} // namespace velda::impresion
