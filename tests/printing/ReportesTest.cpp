/*
 * Drives the printing service end to end against the fixture's database. Each test builds a
 * PedidoImpresion, either from the pedidos helpers or by hand from formulaTexto and asignoFormula
 * strings. It then either hands the request to generoPdf, whose PDF text is searched for expected
 * strings, or to a Trabajo, whose preparo must return 0 before paginas, avanzoPaginado or
 * dibujoPagina are used. Nonzero codes are compared with the error constants and must leave no
 * file behind. Pages are also painted to images, to read the payment form's bars back and to
 * compare pages painted by different runs.
 */
#include "Barras.h"
#include "Fixture.h"

#include "printing/Errores.h"
#include "printing/Pedidos.h"

#include <QFile>
#include <QImage>
#include <QPainter>

namespace velda::test {
namespace {

using namespace velda::impresion;

// The declaration most cases print, for agent kAgente and activity C; its ventas report is
// expected to carry the title line 'año 2006 - período 1 - Original'.
const DeclarationKey kDeclaracion{kAgente, QStringLiteral("C"), 1, 0, 2006, 1};

// Builds a request by hand for reports the pedidos helpers do not cover; seleccion defaults to
// empty and destino keeps PedidoImpresion's default.
PedidoImpresion pedido(const QString& reporte, const QStringList& formulas, const QString& seleccion = {})
{
    PedidoImpresion p;
    p.reporte = reporte;
    p.formulas = formulas;
    p.seleccion = seleccion;
    return p;
}

// Formula texts for report rpdetmul; the first test expects three of these strings to come back
// verbatim in the PDF text.
QStringList formulasMulta()
{
    using pedidos::formulaTexto;
    return {formulaTexto(QStringLiteral("datDJ1"), QStringLiteral("C.U.I.T: 30712345671")),
            formulaTexto(QStringLiteral("datDJ2"), QStringLiteral("Razón Social: CORRALON LOS ALAMOS S.A.")),
            formulaTexto(QStringLiteral("datDJ8"), QStringLiteral("Nombre y apellido: GOMEZ MARIA LAURA")),
            formulaTexto(QStringLiteral("datReg1"), QStringLiteral("Tipo de multa: Deberes formales")),
            formulaTexto(QStringLiteral("datReg5"), QStringLiteral("Importe: 1.234,5"))};
}

// Digits printed under the payment form's bars, 50 in all, an even count; the fault cases take
// left(49) to make the count odd and expect SintaxisFormula.
const QString kCodigo = QStringLiteral("30712345671838183800010612000006010001234500012345");

// Formula list for report r111. txtBarra is assigned a braced value holding quotes, and the first
// test expects '{ab' never to print; txtnroBarra carries the digits plus a trailing space. The
// default argument lets a case swap in another digit string.
QStringList formulasPago(const QString& digitos = kCodigo)
{
    using pedidos::formulaTexto;
    return {formulaTexto(QStringLiteral("txtTipoMulta"),
                         QStringLiteral("Tipo de multa: Deberes formales           Fecha de pago : 01/01/2006")),
            formulaTexto(QStringLiteral("txtCUIT"), QStringLiteral("C.U.I.T. : 30712345671")),
            formulaTexto(QStringLiteral("txtRazon"), QStringLiteral("Apellidos y nombres o razón social: O'BRIEN & CIA")),
            formulaTexto(QStringLiteral("txtMulta"), QStringLiteral("Importe de multa: ")),
            formulaTexto(QStringLiteral("datMulta"), QStringLiteral("1.234,50")),
            formulaTexto(QStringLiteral("datTotalDep"), QStringLiteral("1.234,50")),
            formulaTexto(QStringLiteral("datLiquidacion"), QStringLiteral("Liquidación de multas")),
            asignoFormula(QStringLiteral("txtBarra"), QStringLiteral("{ab\"c'd}")),
            formulaTexto(QStringLiteral("txtnroBarra"), digitos + u' ')};
}

TEST_F(ReportesTest, EachReportPrintsItsDataAndTotals)
{
    // presentes are searched after simplified() on both sides, so line breaks in the extracted
    // text do not matter; ausentes are searched exactly as written.
    struct Caso {
        const char* nombre;
        PedidoImpresion pedido;
        QStringList presentes;
        QStringList ausentes;
    };
    // An agent name with an apostrophe and double quotes, expected to print unchanged in both the
    // agente and ventas reports.
    const QString agente = QStringLiteral("CORRALON D'ANGELO \"LOS ALAMOS\" S.A.");
    // In the ventas case, two of the fixture's sales must print with the totals 'Cantidad de
    // comprobantes: 2' and 'Importe total $: 264.130,5', while two other buyers must not appear.
    const Caso casos[] = {
        {"agente",
         pedidos::datosAgente(agente),
         {agente, QStringLiteral("30-71234567-1"), QStringLiteral("GOMEZ MARIA LAURA"), QStringLiteral("Titular"), QStringLiteral("DNI"),
          QStringLiteral("C - Corralones")},
         {}},
        {"ventas",
         pedidos::detalleDeclaracion(kDeclaracion, agente),
         {agente, QStringLiteral("PEREZ JUAN CARLOS"), QStringLiteral("D'ANGELO \"EL TANO\" ROBERTO"), QStringLiteral("15.230,5"),
          QStringLiteral("Cantidad de comprobantes:  2"), QStringLiteral("Importe total $:  264.130,5"),
          QStringLiteral("AV. SAN MARTIN 1234"), QStringLiteral("PUERTO VALDORA (C.P. 1900)"), QStringLiteral("12/01/2006"),
          QStringLiteral("año 2006 - período 1 - Original")},
         {QStringLiteral("SIN DOMICILIO SRL"), QStringLiteral("OTRO PERIODO SA")}},
        {"estructura",
         pedidos::estructuraImportacion(1),
         {QStringLiteral("Apellido y Nombre / Razón Social *"), QStringLiteral("Fecha de Emisión"), QStringLiteral("Tipo de registro 1")},
         {}},
        {"tablas", pedidos::tablasCodigos(), {QStringLiteral("Pasaporte"), QStringLiteral("Valdora"), QStringLiteral("SAN CIRILO")}, {}},
        {"detalle de multa",
         pedido(QStringLiteral("rpdetmul"), formulasMulta()),
         {QStringLiteral("Razón Social: CORRALON LOS ALAMOS S.A."), QStringLiteral("Tipo de multa: Deberes formales"),
          QStringLiteral("Importe: 1.234,5")},
         {}},
        {"formulario de pago",
         pedido(QStringLiteral("r111"), formulasPago()),
         {QStringLiteral("O'BRIEN & CIA"), QStringLiteral("$ 1.234,50"), kCodigo, QStringLiteral("Ejemplar para el banco")},
         {QStringLiteral("{ab")}},
    };
    // n numbers the output files r0.pdf, r1.pdf and so on, so every case writes a fresh path,
    // since generoPdf refuses an existing file.
    int n = 0;
    for (const Caso& c : casos) {
        const QString pdf = archivo(QStringLiteral("r%1.pdf").arg(n++));
        ASSERT_EQ(generoPdf(db(), kAgente, c.pedido, pdf), 0) << c.nombre;
        // simplified() collapses newlines and runs of spaces into single spaces, which is why each
        // expected string is simplified as well.
        const QString texto = textoPdf(pdf).simplified();
        for (const QString& t : c.presentes)
            EXPECT_TRUE(texto.contains(t.simplified())) << c.nombre << ": falta «" << t.toStdString() << "» en\n" << texto.toStdString();
        for (const QString& t : c.ausentes)
            EXPECT_FALSE(texto.contains(t)) << c.nombre << ": sobra «" << t.toStdString() << "»";
    }
}

TEST_F(ReportesTest, WorksReportListsTheCompanysWorks)
{
    // Dates stored as 'yyyy-MM-dd hh:mm:ss' are expected printed as dd/MM/yyyy (2006-02-01 becomes
    // 01/02/2006), and Com_SupCub 1200 is expected as '1.200', with a dot for thousands.
    db().execute(
        QStringLiteral("INSERT INTO DatosEmpConstructoras (Cuit, Actividad, Dj_TipoDJ, Dj_NroRectif, Dj_Secuencia, Dj_Anio, Dj_Periodo, "
                       "Com_Codigo, Com_ApellidoNombre, Com_TipoDocume, Com_CUIT, Com_FechaInicio, Com_FechaFin, Com_PorcEjecucion, "
                       "Com_SupCub, Com_SupSemiCub, Com_RegimenPH, Com_ExpedienteMun) VALUES "
                       "(?, 'E', 1, 0, 0, 2006, 1, 7, 'MUNICIPALIDAD DE VALDORA', 1, '30-70912345-5', '2006-02-01 00:00:00', "
                       "'2006-11-30 00:00:00', 25, 1200, 150, 1, 'AB-1234-2006')"),
        {kAgente});
    // b_Sin_Numero 1 with n_Numero 0 is expected to print as 'LAS HERAS S/N'. 'SAN CIRILO' is not
    // among the inserted values, so the report resolves it from one of the row's numeric codes.
    db().execute(
        QStringLiteral("INSERT INTO Domicilio (cuit, Actividad, Dj_TipoDJ, Dj_NroRectif, Dj_Secuencia, Dj_Anio, Dj_Periodo, Com_Codigo, "
                       "Djd_TipoDomicilio, t_Calle, n_Numero, b_Sin_Numero, n_Localidad, n_Partido, n_CPostal, n_Provincia) VALUES "
                       "(?, 'E', 1, 0, 0, 2006, 1, 7, 2, 'LAS HERAS', 0, 1, 'VALDORA', 102, 1904, 2)"),
        {kAgente});
    const QString pdf = archivo(QStringLiteral("obras.pdf"));
    ASSERT_EQ(generoPdf(db(), kAgente,
                        pedidos::detalleDeclaracion({kAgente, QStringLiteral("E"), 1, 0, 2006, 1}, QStringLiteral("CONSTRUCTORA")), pdf),
              0);
    const QString texto = textoPdf(pdf).simplified();
    // 'Cantidad de obras: 1' shows that only the single inserted work is listed for the E
    // declaration.
    for (const char* t : {"MUNICIPALIDAD DE VALDORA", "AB-1234-2006", "01/02/2006", "LAS HERAS S/N", "SAN CIRILO", "Cantidad de obras: 1",
                          "Superficie cubierta total m²: 1.200"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
}

TEST_F(ReportesTest, FaultsAnswerWithTheirEngineNumber)
{
    // A selection valid for datcorr, taken from the ventas request, so the formula cases differ
    // from a working request only in the formula under test.
    const QString sel = pedidos::detalleDeclaracion(kDeclaracion, {}).seleccion;
    struct Caso {
        const char* nombre;
        PedidoImpresion pedido;
        int esperado;
    };
    // destino 3 is outside the accepted range 0..2.
    PedidoImpresion destinoMalo = pedidos::tablasCodigos();
    destinoMalo.destino = 3;
    // Each case pairs a request with the code generoPdf must return. The accepted-path case
    // expects a Windows-style path with a folder and a .rpt extension to be reduced to the report
    // name.
    const Caso casos[] = {
        {"informe inexistente", pedido(QStringLiteral("noexiste"), {}), error::ReporteInexistente},
        {"ruta y extensión aceptadas", pedido(QStringLiteral("C:\\VELDA\\Tablas1.rpt"), {}), 0},
        {"destino fuera de 0..2", destinoMalo, error::DestinoInvalido},
        {"fórmula que el informe no tiene", pedido(QStringLiteral("datcorr"), {QStringLiteral("grupo=1")}, sel), error::FormulaDesconocida},
        {"fórmula mal escrita", pedido(QStringLiteral("datcorr"), {QStringLiteral("razonsocial='sin cerrar")}, sel),
         error::SintaxisFormula},
        {"selección mal escrita", pedido(QStringLiteral("datcorr"), {}, QStringLiteral("{vw_Corralones.CUIT} = '1' or 1=1")),
         error::SintaxisFormula},
        {"selección sobre otra tabla", pedido(QStringLiteral("datcorr"), {}, QStringLiteral("{ddjj.CUIT} = '1'")), error::SintaxisFormula},
        {"selección sobre un campo inexistente", pedido(QStringLiteral("datcorr"), {}, QStringLiteral("{vw_Corralones.Nada} = 1")),
         error::SintaxisFormula},
        {"grupo no numérico", pedido(QStringLiteral("disimp"), {QStringLiteral("Grupo='1 or 1=1'")}), error::SintaxisFormula},
        {"formulario sin código de barras", pedido(QStringLiteral("r111"), {}), error::SintaxisFormula},
        {"código de barras impar", pedido(QStringLiteral("r111"), formulasPago(kCodigo.left(49))), error::SintaxisFormula},
    };
    int n = 0;
    for (const Caso& c : casos) {
        const QString pdf = archivo(QStringLiteral("e%1.pdf").arg(n++));
        EXPECT_EQ(generoPdf(db(), kAgente, c.pedido, pdf), c.esperado) << c.nombre;
        // A file must exist exactly when the code is 0: a failing request leaves nothing behind.
        EXPECT_EQ(QFile::exists(pdf), c.esperado == 0) << c.nombre;
    }
}

TEST_F(ReportesTest, AHostileSelectionValueStaysAValue)
{
    // A CUIT holding a quote followed by an or-clause.
    const QString hostil = QStringLiteral("30712345671' or '1'='1");
    PedidoImpresion p = pedidos::detalleDeclaracion({hostil, QStringLiteral("C"), 1, 0, 2006, 1}, QStringLiteral("X"));
    // Put raw into the key, the quote ends the literal early, and the request is expected to be
    // refused with SintaxisFormula rather than run.
    EXPECT_EQ(generoPdf(db(), kAgente, p, archivo(QStringLiteral("h1.pdf"))), error::SintaxisFormula);

    // Quoted as the engine reads it, the same text is one value that matches no sale.
    p.seleccion = QStringLiteral("{vw_Corralones.CUIT} = '30712345671'' or ''1''=''1''); DELETE FROM DatosCorralones; --'");
    ASSERT_EQ(generoPdf(db(), kAgente, p, archivo(QStringLiteral("h2.pdf"))), 0);
    const QString texto = textoPdf(archivo(QStringLiteral("h2.pdf")));
    EXPECT_FALSE(texto.contains(QStringLiteral("PEREZ JUAN CARLOS")));
    EXPECT_TRUE(texto.contains(QStringLiteral("La declaración no tiene ventas con domicilio cargado.")));
    // DatosCorralones still holds the fixture's 4 rows, so the DELETE inside the literal was never
    // run as a statement.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM DatosCorralones")).toInt(), 4);
}

TEST_F(ReportesTest, FileDestinationNeverOverwritesNorLeavesHalfFiles)
{
    const QString pdf = archivo(QStringLiteral("existente.pdf"));
    {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("documento anterior");
    }
    // An existing file is refused with ArchivoExiste, and its earlier bytes are then read back
    // unchanged.
    EXPECT_EQ(generoPdf(db(), kAgente, pedidos::tablasCodigos(), pdf), error::ArchivoExiste);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("documento anterior"));

    // A path whose folder does not exist and a path that is itself a folder (the host root) both
    // give ArchivoIncorrecto.
    EXPECT_EQ(generoPdf(db(), kAgente, pedidos::tablasCodigos(), archivo(QStringLiteral("no/hay/carpeta.pdf"))), error::ArchivoIncorrecto);
    EXPECT_EQ(generoPdf(db(), kAgente, pedidos::tablasCodigos(), host_.root()), error::ArchivoIncorrecto);
}

TEST_F(ReportesTest, ReportQueriesAreReadThroughTheRunsOwnConnection)
{
    // Another connection on the same data does not see the run's report queries.
    const QString copia = archivo(QStringLiteral("copia.db"));
    // The copy is opened read-only and non-exclusive with the test password. On that connection
    // the same request gives TablaInexistente, while on db() it gives 0.
    ASSERT_TRUE(QFile::copy(s_->paths.velda(), copia));
    Database otra;
    otra.open(copia, OpenOptions{.exclusive = false, .readOnly = true, .create = false, .password = kTestPassword});
    const PedidoImpresion p = pedidos::detalleDeclaracion(kDeclaracion, QStringLiteral("X"));
    EXPECT_EQ(generoPdf(otra, kAgente, p, archivo(QStringLiteral("otra.pdf"))), error::TablaInexistente);
    EXPECT_EQ(generoPdf(db(), kAgente, p, archivo(QStringLiteral("propia.pdf"))), 0);
}

TEST_F(ReportesTest, PaymentFormBarsReadBackAsTheCode)
{
    Trabajo t;
    // preparo must return 0 before paginas or dibujoPagina are used; the payment form fits on a
    // single page.
    ASSERT_EQ(t.preparo(db(), kAgente, pedido(QStringLiteral("r111"), formulasPago())), 0);
    EXPECT_EQ(t.paginas(), 1);
    // The printed page at 400 dpi: a narrow bar is a few pixels wide.
    const double dpi = 400;
    // An A4 page is 210 × 297 mm; at 400 dpi that is int(210/25.4*400) = 3307 by int(297/25.4*400)
    // = 4677 pixels.
    QImage img(int(210 / 25.4 * dpi), int(297 / 25.4 * dpi), QImage::Format_Grayscale8);
    // 400/0.0254 ≈ 15748 dots per meter, so the image reports 400 dpi to the painter that draws on
    // it.
    img.setDotsPerMeterX(int(dpi / 0.0254));
    img.setDotsPerMeterY(int(dpi / 0.0254));
    img.fill(Qt::white);
    {
        QPainter p(&img);
        t.dibujoPagina(p, 0);
    }
    // buscoI2de5 returns an empty result when it reads no code; otherwise the digits it reads must
    // equal kCodigo exactly.
    const auto leido = buscoI2de5(img);
    ASSERT_TRUE(leido);
    EXPECT_EQ(*leido, kCodigo);
}

// The preview paints a page from where it begins inside the rows, once a run has
// passed it: that page must be the page a run from the start paints, its
// totals included; and counting in steps gives the count of one run.
TEST_F(ReportesTest, PagesLaidOutFromWhereTheyBeginMatchARunFromTheStart)
{
    // Adds 120 sales (i = 10..129) of 100.0 each, enough for the report to need at least three
    // pages.
    for (int i = 10; i < 130; ++i)
        venta(2006, 1, i, QStringLiteral("COMPRADOR %1").arg(i), 4, QStringLiteral("2000%1").arg(i), 100.0, true);
    const PedidoImpresion pedido = pedidos::detalleDeclaracion(kDeclaracion, QStringLiteral("X"));
    // Paints page n on an A4 image at 96 dpi (794 × 1123). It returns a null image when
    // dibujoPagina reports no such page, so a page past the end compares as null.
    const auto pinto = [](const Trabajo& t, int n) {
        QImage img(794, 1123, QImage::Format_RGB32);
        img.setDotsPerMeterX(int(96 / 0.0254));
        img.setDotsPerMeterY(int(96 / 0.0254));
        img.fill(Qt::white);
        QPainter p(&img);
        const bool hay = t.dibujoPagina(p, n);
        p.end();
        return hay ? img : QImage();
    };
    Trabajo pasoAPaso;
    ASSERT_EQ(pasoAPaso.preparo(db(), kAgente, pedido), 0);
    int pasos = 0;
    // Each call to avanzoPaginado lays out one page, with a callback that always answers true.
    // paginasTotales stays 0 until the end is found, and 100 steps bounds the loop.
    while (!pasoAPaso.paginasTotales() && pasos < 100) {
        ASSERT_TRUE(pasoAPaso.avanzoPaginado([] { return true; })); // one page a step
        ++pasos;
    }
    Trabajo contado;
    ASSERT_EQ(contado.preparo(db(), kAgente, pedido), 0);
    // paginas() counts every page in a single call, which is what the stepped count must agree
    // with.
    const int total = contado.paginas();
    ASSERT_GE(total, 3);
    EXPECT_EQ(pasoAPaso.paginasTotales(), total);
    EXPECT_EQ(pasos, total); // a page a step, and the last one finds the end

    // The footer carries the minute: a page that differs is painted again, once.
    for (int n = total - 1; n >= 0; --n) {
        for (int intento = 0;; ++intento) {
            Trabajo desdeElPrincipio;
            ASSERT_EQ(desdeElPrincipio.preparo(db(), kAgente, pedido), 0);
            const QImage esperada = pinto(desdeElPrincipio, n);
            // desdeElPrincipio is a fresh run built for each try, so each comparison is against a
            // page painted from the start.
            const QImage retomada = pinto(contado, n);
            ASSERT_FALSE(esperada.isNull()) << n;
            if (retomada == esperada)
                break;
            ASSERT_LT(intento, 1) << "hoja " << n + 1;
        }
    }
    // Asking for page total, one past the last, must paint nothing.
    EXPECT_TRUE(pinto(contado, total).isNull());
}

TEST_F(ReportesTest, LongListsBreakIntoNumberedPagesWithTheirHeading)
{
    for (int i = 10; i < 130; ++i)
        venta(2006, 1, i, QStringLiteral("COMPRADOR %1").arg(i), 4, QStringLiteral("2000%1").arg(i), 100.0, true);
    const QString pdf = archivo(QStringLiteral("largo.pdf"));
    ASSERT_EQ(generoPdf(db(), kAgente, pedidos::detalleDeclaracion(kDeclaracion, QStringLiteral("X")), pdf), 0);
    const QString texto = textoPdf(pdf);
    // The extracted text separates pages with form feeds. Blank pieces are skipped, but i still
    // counts them, so page i must carry 'Hoja i+1' and the column heading 'Comprador'.
    const QStringList hojas = texto.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_GE(hojas.size(), 3);
    for (int i = 0; i < hojas.size(); ++i) {
        if (hojas[i].trimmed().isEmpty())
            continue;
        EXPECT_TRUE(hojas[i].contains(QStringLiteral("Hoja %1").arg(i + 1))) << i;
        EXPECT_TRUE(hojas[i].contains(QStringLiteral("Comprador"))) << i;
    }
    for (int i = 10; i < 130; ++i)
        EXPECT_TRUE(texto.contains(QStringLiteral("COMPRADOR %1").arg(i))) << i;
    // The 2 fixture sales plus the 120 added give 122; 264.130,5 + 120 × 100 gives 276.130,5.
    EXPECT_TRUE(texto.contains(QStringLiteral("Cantidad de comprobantes: 122")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Importe total $: 276.130,5"))) << texto.toStdString();
}

} // namespace
} // namespace velda::test
