// The fine screen driven through its buttons, typed into as a user does.
#include "Fixture.h"

#include "common/Ayuda.h"
#include "fines/CodigoBarras.h"
#include "fines/PresentacionMulta.h"
#include "fines/ui/FrmLiqMulta.h"
#include "fines/ui/FrmOpPresIntMul.h"
#include "forms/ui/ButtonColumn.h"
#include "forms/ui/Entries.h"
#include "forms/ui/Escritorio.h"
#include "forms/ui/MsgLib.h"
#include "shell/ui/Impresion.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace velda;

namespace {

class PantallaMultas : public ::testing::Test, public test::FixtureMultas {
protected:
    void SetUp() override
    {
        // The sink records every message's text and answers true to each, so any question the
        // screen asks, such as the delete confirmation below, is taken as accepted.
        msg::setSink([this](msg::Kind, const QString& text, const QString&) {
            mensajes << text;
            return true;
        });
        // Print requests are kept in pedidos instead of reaching a printer, and each reports 0
        // back to the screen.
        instaloServicioImpresion([this](QWidget*, Session&, const PedidoImpresion& p) {
            pedidos.push_back(p);
            return 0;
        });
        // Folders the screen asks to open are recorded in abiertas, and each request reports
        // success.
        setAbridorCarpetas([this](const QString& carpeta) {
            abiertas << carpeta;
            return true;
        });
    }
    // Each hook is reset to an empty function so none keeps calling into this fixture after the
    // test ends.
    void TearDown() override
    {
        msg::setSink({});
        instaloServicioImpresion({});
        setAbridorCarpetas({});
    }

    // Typing replaces the whole content because the text is selected first; the synthetic FocusOut
    // with a Tab reason then runs the entry's leave handling (formatting, checks) without moving
    // the real focus.
    static void escribo(QLineEdit* e, const QString& texto)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
        QFocusEvent salida(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(e, &salida);
    }

    // Adds through the screen: type, date, amount and the boxes as typed.
    void cargo(FrmLiqMulta& f, int tipo, const QDate& pago, const QString& importe, const QStringList& expediente = {},
               const QString& resolucion = {})
    {
        // "A" opens a new entry and "O" accepts it. Expediente boxes are numbered from 1 and empty
        // strings are skipped, so a blank box is never typed into. The date goes in as bare
        // digits, e.g. 2 May 2006 becomes "02052006".
        ASSERT_TRUE(f.cmdMant()->trigger(QStringLiteral("A")));
        f.cboTipoMulta()->setCurrentIndex(findComboItem(f.cboTipoMulta(), tipo));
        if (!resolucion.isEmpty())
            escribo(f.txtNroRes(), resolucion);
        for (int i = 0; i < expediente.size(); ++i)
            if (!expediente[i].isEmpty())
                escribo(f.txtNroExp(i + 1), expediente[i]);
        escribo(f.txtFechaPago(), pago.toString(QStringLiteral("ddMMyyyy")));
        escribo(f.txtTotalImp(), importe);
        ASSERT_TRUE(f.cmdMant()->trigger(QStringLiteral("O")));
    }

    QStringList visibles(FrmLiqMulta& f)
    {
        // Buttons are collected in the column's order by their tooltip; isVisibleTo answers
        // correctly even while the form is not shown.
        QStringList r;
        for (QToolButton* b : f.cmdMant()->buttons())
            if (b->isVisibleTo(&f))
                r << b->toolTip();
        return r;
    }

    QStringList mensajes;
    QStringList abiertas;
    std::vector<PedidoImpresion> pedidos;
};

TEST_F(PantallaMultas, CadaComprobacionConSuMensaje)
{
    // A screen with no fines loaded starts in mode 4, where only adding and leaving are offered.
    FrmLiqMulta f(nullptr, s(), QStringLiteral("Pago de multas"));
    EXPECT_EQ(f.modo(), 4);
    EXPECT_EQ(visibles(f), (QStringList{"Agregar", "Salir"}));

    const QDate hoy = QDate::currentDate();
    const struct {
        const char* nombre;
        QDate pago;
        QString importe;
        QStringList expediente;
        QString mensaje;
    } casos[] = {
        {"importe cero", hoy, QStringLiteral("0"), {}, QStringLiteral("El campo debe ser mayor a 0.")},
        {"mas de 9.999.999,9",
         hoy,
         QStringLiteral("10000000"),
         {},
         QStringLiteral(
             "El importe no puede ser mayor a 9.999.999,9: el código de barras del formulario de pago no admite importes mayores.")},
        {"solo la caja 1", hoy, QStringLiteral("10"), {QStringLiteral("12")}, QStringLiteral("El nro de expediente no es correcto.")},
        {"pago de ayer",
         hoy.addDays(-1),
         QStringLiteral("10"),
         {},
         QStringLiteral("La fecha de pago no puede ser anterior a la fecha del dia.")},
    };
    // Each refused case must leave exactly one message and keep the screen in mode 2; "C" cancels
    // it so the next case starts from a fresh entry.
    for (const auto& c : casos) {
        mensajes.clear();
        cargo(f, 1, c.pago, c.importe, c.expediente);
        EXPECT_EQ(mensajes, QStringList{c.mensaje}) << c.nombre;
        EXPECT_EQ(f.modo(), 2) << c.nombre;
        ASSERT_TRUE(f.cmdMant()->trigger(QStringLiteral("C")));
    }
    // None of the refused entries reached the database.
    EXPECT_TRUE(cargoMultas(db(), key).empty());

    mensajes.clear();
    // A valid type 2 fine: box 1 gets "12", box 2 stays blank, boxes 3 and 4 get "4567" and
    // "2006".
    cargo(f, 2, hoy, QStringLiteral("1234,5"), {QStringLiteral("12"), {}, QStringLiteral("4567"), QStringLiteral("2006")},
          QStringLiteral("4321"));
    EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join(u'|').toStdString();
    EXPECT_EQ(f.modo(), 1);
    ASSERT_EQ(f.grdDatos()->rowCount(), 1);
    // The amount typed as "1234,5" is shown in grid column 4 with a thousands dot, and box 1's
    // "12" is padded to five digits.
    EXPECT_EQ(f.grdDatos()->item(0, 4)->text(), QStringLiteral("1.234,5"));
    EXPECT_EQ(f.txtNroExp(1)->text(), QStringLiteral("00012"));
    const std::optional<Multa> m = leoMulta(db(), key, 2);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->nroRes, QStringLiteral("4321"));
    // Index 3 of the stored expediente is box 4, the one typed with "2006".
    EXPECT_EQ(m->expediente[3], QStringLiteral("2006"));

    // The same fine again; then the same type with other values.
    mensajes.clear();
    // The identical fine is refused with one message, and a different fine of the same type is
    // refused with another; only the first fine stays stored.
    cargo(f, 2, hoy, QStringLiteral("1234,5"), {QStringLiteral("12"), {}, QStringLiteral("4567"), QStringLiteral("2006")},
          QStringLiteral("4321"));
    EXPECT_EQ(mensajes, QStringList{QStringLiteral("Ya existe declarada una multa con los valores ingresados.")});
    ASSERT_TRUE(f.cmdMant()->trigger(QStringLiteral("C")));
    mensajes.clear();
    cargo(f, 2, hoy, QStringLiteral("5"));
    EXPECT_EQ(mensajes, QStringList{QStringLiteral("La multa ya se encuentra cargada para este período.")});
    ASSERT_TRUE(f.cmdMant()->trigger(QStringLiteral("C")));
    EXPECT_EQ(cargoMultas(db(), key).size(), 1u);

    // Deleting the last fine leaves only "Agre" and "Salir".
    ASSERT_TRUE(f.cmdMant()->trigger(QStringLiteral("E")));
    // The confirmation is answered yes by the sink, so the only fine is deleted and the screen
    // goes back to mode 4.
    EXPECT_EQ(mensajes.back(), QStringLiteral("¿Confirma eliminación?"));
    EXPECT_EQ(f.modo(), 4);
    EXPECT_EQ(visibles(f), (QStringList{"Agregar", "Salir"}));
    EXPECT_TRUE(cargoMultas(db(), key).empty());
}

TEST_F(PantallaMultas, ModificarCambiaLaFilaActual)
{
    // Two stored fines of types 1 and 3; grid row 1 holds the type 3 fine, whose 300 shows as
    // "300,0".
    guardarMulta(db(), key, multa(1, QStringLiteral("100")), true);
    guardarMulta(db(), key, multa(3, QStringLiteral("300")), true);
    FrmLiqMulta f(nullptr, s(), QString());
    // An empty caption gives the screen the title "Multas".
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Multas"));
    f.grdDatos()->setCurrentCell(1, 0);
    EXPECT_EQ(f.txtTotalImp()->text(), QStringLiteral("300,0"));
    ASSERT_TRUE(f.cmdMant()->trigger(QStringLiteral("M")));
    EXPECT_EQ(f.modo(), 3);
    escribo(f.txtTotalImp(), QStringLiteral("350,5"));
    ASSERT_TRUE(f.cmdMant()->trigger(QStringLiteral("O")));
    EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join(u'|').toStdString();
    // "350,5" is stored as 3505 tenths; the type 1 fine keeps its 1000 tenths, and the modified
    // row stays current.
    EXPECT_EQ(leoMulta(db(), key, 3)->importe, Importe::deDecimos(3505));
    EXPECT_EQ(leoMulta(db(), key, 1)->importe, Importe::deDecimos(1000));
    EXPECT_EQ(f.grdDatos()->currentRow(), 1);
}

TEST_F(PantallaMultas, PresentacionSoloConFechaDePagoVigente)
{
    guardarMulta(db(), key, multa(1, QStringLiteral("100")), true);
    // Every stored fine is moved to yesterday's payment date.
    db().execute(QStringLiteral("UPDATE liqMulta SET fechaPago = ?"), {QDate::currentDate().addDays(-1)});
    FrmLiqMulta f(nullptr, s(), QString());
    // This local list shadows the fixture's member and records what the presentation was opened
    // with, as comment plus " / " plus type.
    QStringList abiertas;
    f.setPresentacion([&](QWidget*, const QString& comentario, int tipo) { abiertas << comentario + QStringLiteral(" / %1").arg(tipo); });
    // With yesterday's date, "FG" shows one message and never opens the presentation.
    ASSERT_TRUE(f.cmdMant()->trigger(QStringLiteral("FG")));
    EXPECT_EQ(mensajes, QStringList{QStringLiteral("La Fecha de Pago No Debe ser Anterior a la Fecha de Proceso")});
    EXPECT_TRUE(abiertas.isEmpty());

    db().execute(QStringLiteral("UPDATE liqMulta SET fechaPago = ?"), {QDate::currentDate()});
    // A new screen reads the payment date moved to today, and "FG" then opens the presentation
    // once with its period comment and type 1.
    FrmLiqMulta g(nullptr, s(), QString());
    g.setPresentacion([&](QWidget*, const QString& comentario, int tipo) { abiertas << comentario + QStringLiteral(" / %1").arg(tipo); });
    ASSERT_TRUE(g.cmdMant()->trigger(QStringLiteral("FG")));
    EXPECT_EQ(abiertas, QStringList{"Generando Declaración Jurada Multa del período 1-2006 / 1"});
}

TEST_F(PantallaMultas, ImpresionesYFormularioDePago)
{
    // The fine's amount "1.234,5" is 12345 tenths, and both dates given to the bar code below are
    // its 1 January 2030.
    guardarMulta(db(), key, multa(1, QStringLiteral("1.234,5"), QDate(2030, 1, 1)), true);
    FrmLiqMulta f(nullptr, s(), QString());
    // "I" sends one request for the detail report, whose formula 6 carries the fine type's
    // description.
    ASSERT_TRUE(f.cmdMant()->trigger(QStringLiteral("I")));
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].reporte, QStringLiteral("rpdetmul"));
    EXPECT_EQ(pedidos[0].formulas.value(6),
              QStringLiteral("datReg1= toText('Tipo de multa: Deberes formales - Presentación fuera de término')"));
    // cargoFormulas sends the payment form as a second request; formula 15 must hold the same
    // digits numerosCodigoBarras builds from the fine's values, followed by a space.
    f.cargoFormulas();
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_EQ(pedidos[1].reporte, QStringLiteral("r111"));
    // Type 1 is the first of the list: bar type 2.
    const QString numeros = numerosCodigoBarras(test::kCuitMultas, QStringLiteral("C"), Importe::deDecimos(12345),
                                                Importe::deDecimos(12345), QDate(2030, 1, 1), QDate(2030, 1, 1), 1, 2006, 2);
    EXPECT_EQ(pedidos[1].formulas.value(15), "txtnroBarra= toText('" + numeros + " ')");
    EXPECT_TRUE(mensajes.isEmpty());
}

TEST_F(PantallaMultas, AyudaRapidaAlPasarElMouse)
{
    FrmLiqMulta f(nullptr, s(), QString());
    // The screen is shown so isVisible reports what is really on screen.
    f.show();
    EXPECT_FALSE(f.imgAyuda()->isVisible());
    ASSERT_TRUE(f.cmdMant()->trigger(QStringLiteral("A")));
    EXPECT_TRUE(f.imgAyuda()->isVisible());
    EXPECT_FALSE(f.imgAyuda()->pixmap().isNull()); // the help button's picture
    // Entering the help picture shows the help frame; entering the grid's viewport hides it again.
    QEvent entra(QEvent::Enter);
    QApplication::sendEvent(f.imgAyuda(), &entra);
    EXPECT_TRUE(f.fraAyuda()->isVisible());
    QEvent entraGrilla(QEvent::Enter);
    QApplication::sendEvent(f.grdDatos()->viewport(), &entraGrilla);
    EXPECT_FALSE(f.fraAyuda()->isVisible());
    // Esc cancels the entry first.
    QTest::keyClick(&f, Qt::Key_Escape);
    // With an entry open, Escape only cancels it: the screen is back in mode 4 and stays open.
    EXPECT_EQ(f.modo(), 4);
    EXPECT_TRUE(f.isVisible());
}

TEST_F(PantallaMultas, FormularioDePagoSoloConArchivoGenerado)
{
    guardarMulta(db(), key, multa(1, QStringLiteral("100"), QDate::currentDate()), true);
    // The first case names a folder that does not exist inside the temporary one, so the second
    // case's file count starts from an empty folder.
    QTemporaryDir destino;
    const struct {
        const char* nombre;
        QString carpeta;
        bool archivo;
    } casos[] = {
        {"carpeta inexistente", destino.filePath(QStringLiteral("no-existe")), false},
        {"generada", destino.path(), true},
    };
    for (const auto& c : casos) {
        FrmOpPresIntMul f(nullptr, s(), 1);
        f.setComentario(comentarioPresentacionMulta(2006, 1));
        EXPECT_EQ(f.lblComentario()->text(), QStringLiteral("Generando Declaración Jurada Multa del período 1-2006"));
        // The destination callback hands back the case's folder, sets sobre to true and reports
        // success.
        f.setDestino([&](QWidget*, const QString&, QString& ruta, bool& sobre) {
            ruta = c.carpeta;
            sobre = true;
            return true;
        });
        int formularios = 0;
        // Counts how often the payment form is asked for: once when a file is generated, never
        // otherwise.
        f.setFormulario([&] { ++formularios; });
        mensajes.clear();
        ASSERT_TRUE(f.cmdMant()->trigger(QStringLiteral("FG")));
        EXPECT_EQ(formularios, c.archivo ? 1 : 0) << c.nombre;
        EXPECT_EQ(!f.archivo().isEmpty(), c.archivo) << c.nombre;
        EXPECT_EQ(QDir(destino.path()).entryList(QDir::Files).size(), c.archivo ? 1 : 0) << c.nombre;
        // Both cases end with a message, the failing one included.
        ASSERT_FALSE(mensajes.isEmpty()) << c.nombre;
        if (c.archivo) {
            // Where the archive went, and its folder opened on request.
            EXPECT_EQ(mensajes.back(), QStringLiteral("La Declaración Jurada ha sido generada con éxito.\r\n\r\n") + f.archivo() +
                                           QStringLiteral("\r\n\r\n¿Desea abrir la carpeta que lo contiene?"));
            // The question is answered yes by the sink, so the folder holding the file is opened.
            EXPECT_EQ(abiertas.back(), destino.path());
        }
    }
}

TEST_F(PantallaMultas, F1AbreLaGuiaEnLasMultasYSuPresentacion)
{
    FrmLiqMulta f(nullptr, s(), QStringLiteral("Pago de multas"));
    f.show();
    // F1 on the grid leads to the fines anchor, while F1 on the "FG" button and on the
    // presentation window leads to the presentation anchor.
    EXPECT_EQ(test::anclaConF1(f.grdDatos()), QStringLiteral("multas"));
    EXPECT_EQ(test::anclaConF1(f.cmdMant()->buttonFor(QStringLiteral("FG"))), QStringLiteral("presentacion-multa"));
    FrmOpPresIntMul p(&f, s(), 1);
    p.show();
    EXPECT_EQ(test::anclaConF1(&p), QStringLiteral("presentacion-multa"));
}

// The caption the desktop draws over the presentation's small window is read whole.
TEST_F(PantallaMultas, LaPresentacionMuestraSuTituloEntero)
{
    FrmOpPresIntMul p(nullptr, s(), 1);
    p.show();
    QFont negrita = p.font();
    negrita.setBold(true);
    // The window must be wider than its bold title plus " — " plus the application's display name,
    // as measured with the form's own font.
    EXPECT_GT(p.width(),
              QFontMetrics(negrita).horizontalAdvance(p.windowTitle() + QStringLiteral(" — ") + QGuiApplication::applicationDisplayName()));
}

// Each part of the expedient number has its caption right over its box.
TEST_F(PantallaMultas, RotulosDelExpedienteSobreSusCajas)
{
    FrmLiqMulta f(nullptr, s(), QStringLiteral("Pago de multas"));
    // The size gives the layout room, and processing events applies it before widget positions are
    // read.
    f.resize(900, 600);
    f.show();
    ASSERT_TRUE(f.cmdMant()->trigger(QStringLiteral("A")));
    QApplication::processEvents();
    const char* rotulos[] = {"Caract", "Tipo", "Número", "Año", "Alc"};
    for (int i = 0; i < 5; ++i) {
        // Captions are found by their object names lblNroExp1 to lblNroExp5, matching boxes 1 to
        // 5.
        auto* rotulo = f.findChild<QLabel*>(QStringLiteral("lblNroExp%1").arg(i + 1));
        ASSERT_NE(rotulo, nullptr) << i;
        EXPECT_EQ(rotulo->text(), QString::fromUtf8(rotulos[i]));
        const QRect caja(f.txtNroExp(i + 1)->mapTo(&f, QPoint(0, 0)), f.txtNroExp(i + 1)->size());
        const QRect texto(rotulo->mapTo(&f, QPoint(0, 0)), rotulo->size());
        // Each caption ends at or above its box's top edge, and its horizontal centre is within 2
        // pixels of the box's.
        EXPECT_LE(texto.bottom(), caja.top()) << rotulos[i];
        EXPECT_NEAR(texto.center().x(), caja.center().x(), 2) << rotulos[i];
    }
}

} // namespace
