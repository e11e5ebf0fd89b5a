/*
 * Widget tests of the import screen, driven through its real controls with QTest. The fixture
 * routes every message into mensajes and answers with respuesta, and tests replace eligoArchivo so
 * no file dialog opens. Tests follow the screen from Inicial through reading to Resultados and
 * Confirmacion. They then check the application database, the log text, the help anchor, the help
 * panel and the layout of the results.
 */
#include "Fixture.h"

#include "common/Ayuda.h"
#include "forms/ui/MsgLib.h"
#include "import/ui/FrmImportacionS.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

namespace velda::test {
namespace {

using importacion::ui::FrmImportacionS;

class PantallaTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        // The screen works on the session's current declaration, so that declaration must be the
        // fixture's key.
        s_->current = key_;
        // Each message text is recorded, and respuesta is returned as the user's answer to any
        // question.
        msg::setSink([this](msg::Kind k, const QString& texto, const QString&) {
            mensajes << texto;
            (void)k;
            return respuesta;
        });
    }
    // The sink captures this fixture, so it is cleared before the fixture is destroyed.
    void TearDown() override { msg::setSink({}); }
    QPushButton* boton(QWidget& w, const char* nombre) { return w.findChild<QPushButton*>(QString::fromLatin1(nombre)); }

    QStringList mensajes;
    bool respuesta = false;
};

TEST_F(PantallaTest, UnaImportacionDelimitadaDePuntaAPunta)
{
    const QString ruta = archivo(QStringLiteral("v.txt"), {delimitada(ventaValida(0)), delimitada(ventaValida(1))});
    FrmImportacionS f(nullptr, *s_, 1);
    // Stands in for the file dialog, returning the test file.
    f.eligoArchivo = [&] { return ruta; };
    f.show();
    EXPECT_TRUE(f.windowTitle().startsWith(QStringLiteral("Importación de Datos para ")));

    auto* tipo = f.findChild<QComboBox*>(QStringLiteral("cboTipoArchivo"));
    tipo->setFocus();
    // One step down selects the delimited type, which shows the delimiter combo.
    QTest::keyClick(tipo, Qt::Key_Down);
    ASSERT_EQ(tipo->currentIndex(), 1);
    EXPECT_TRUE(f.findChild<QComboBox*>(QStringLiteral("cboDelimitador"))->isVisible());

    // Reading completes within the click, so the state can be checked right after.
    QTest::mouseClick(boton(f, "cmdArchivo"), Qt::LeftButton);
    ASSERT_EQ(f.estado(), FrmImportacionS::Estado::Resultados);
    const QString log = f.findChild<QPlainTextEdit*>(QStringLiteral("txtLog"))->toPlainText();
    EXPECT_TRUE(log.contains(QStringLiteral("Se Importarán 2 registro(s)."))) << log.toStdString();

    // Leaving with a verified file asks first; "no" stays.
    respuesta = false;
    QTest::mouseClick(boton(f, "cmdSalir"), Qt::LeftButton);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(mensajes.last().startsWith(QStringLiteral("No ha Importado todavía estos Registros")));

    // Accepting the results only moves to confirmation; nothing is written yet.
    QTest::mouseClick(boton(f, "cmdAceptarResultado"), Qt::LeftButton);
    ASSERT_EQ(f.estado(), FrmImportacionS::Estado::Confirmacion);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM DatosCorralones")), 0);
    // Confirming writes one DatosCorralones row and one Domicilio row per line.
    QTest::mouseClick(boton(f, "cmdAceptar"), Qt::LeftButton);
    EXPECT_EQ(mensajes.last(), QStringLiteral("Importación de Datos Terminada."));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM DatosCorralones")), 2);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM Domicilio")), 2);
    EXPECT_TRUE(
        f.findChild<QPlainTextEdit*>(QStringLiteral("txtLog"))->toPlainText().contains(QStringLiteral("Se Importaron 2 registro(s).")));
}

TEST_F(PantallaTest, UnaFallaAlImportarQuedaEnElLogDeLaPantalla)
{
    const QString ruta = archivo(QStringLiteral("v.txt"), {delimitada(ventaValida(0)), delimitada(ventaValida(1))});
    FrmImportacionS f(nullptr, *s_, 1);
    f.eligoArchivo = [&] { return ruta; };
    f.show();
    auto* tipo = f.findChild<QComboBox*>(QStringLiteral("cboTipoArchivo"));
    tipo->setFocus();
    QTest::keyClick(tipo, Qt::Key_Down);
    QTest::mouseClick(boton(f, "cmdArchivo"), Qt::LeftButton);
    ASSERT_EQ(f.estado(), FrmImportacionS::Estado::Resultados);
    // A temporary trigger makes every Domicilio insert fail while leaving DatosCorralones inserts
    // alone.
    app().execute(QStringLiteral("CREATE TEMP TRIGGER falla BEFORE INSERT ON Domicilio BEGIN SELECT RAISE(ABORT, 'falla de prueba'); END"));
    QTest::mouseClick(boton(f, "cmdAceptarResultado"), Qt::LeftButton);
    ASSERT_EQ(f.estado(), FrmImportacionS::Estado::Confirmacion);
    QTest::mouseClick(boton(f, "cmdAceptar"), Qt::LeftButton);
    ASSERT_FALSE(mensajes.isEmpty());
    EXPECT_TRUE(mensajes.last().contains(QStringLiteral("falla de prueba"))) << mensajes.last().toStdString();
    EXPECT_EQ(f.estado(), FrmImportacionS::Estado::Resultados);
    const QString log = f.findChild<QPlainTextEdit*>(QStringLiteral("txtLog"))->toPlainText();
    EXPECT_TRUE(log.contains(QStringLiteral(" ha fracasado."))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Ningún registro se importó."))) << log.toStdString();
    // No yard row remains even though its table has no trigger: the failure leaves nothing of the
    // import behind.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM DatosCorralones")), 0);
}

TEST_F(PantallaTest, ArchivoInexistenteNoEmpiezaNada)
{
    FrmImportacionS f(nullptr, *s_, 1);
    // The file is never created.
    f.eligoArchivo = [&] { return QDir(dir_.path()).filePath(QStringLiteral("no.txt")); };
    f.show();
    QTest::mouseClick(boton(f, "cmdArchivo"), Qt::LeftButton);
    // The state stays Inicial, and the only outcome is the message.
    EXPECT_EQ(f.estado(), FrmImportacionS::Estado::Inicial);
    ASSERT_FALSE(mensajes.isEmpty());
    EXPECT_EQ(mensajes.last(), QStringLiteral("No se pudo localizar el archivo especificado."));
}

TEST_F(PantallaTest, F1AbreLaGuiaEnLaImportacion)
{
    for (int tipo : {1, 2}) {
        FrmImportacionS f(nullptr, *s_, tipo);
        f.show();
        // For both registry types, F1 on the layout grid anchors to the same help topic.
        EXPECT_EQ(anclaConF1(f.findChild<QTableWidget*>(QStringLiteral("grdDiseno"))), QStringLiteral("importacion")) << tipo;
    }
}

// The "?" opens its notes under the button; they stay while the pointer is on the
// button and close as soon as it moves over a grid or a frame.
TEST_F(PantallaTest, LasNocionesSeCierranAlPasarSobreGrillasYMarcos)
{
    FrmImportacionS f(nullptr, *s_, 1);
    f.show();
    auto* ayuda = f.findChild<QToolButton*>(QStringLiteral("cmdAyuda"));
    auto* panel = f.findChild<QLabel*>(QStringLiteral("panelAyuda"));
    auto* grilla = f.findChild<QTableWidget*>(QStringLiteral("grdDiseno"));
    ASSERT_TRUE(ayuda && panel && grilla);
    // Places out of the panel's way: it lies under its button, over the layout's first rows.
    const std::pair<QWidget*, QPoint> lugares[] = {
        {grilla->viewport(), QPoint(grilla->viewport()->width() / 2, grilla->viewport()->height() - 5)},
        {grilla->horizontalHeader(), QPoint(grilla->horizontalHeader()->width() - 10, 5)},
        {f.findChild<QComboBox*>(QStringLiteral("cboTipoArchivo")), QPoint(5, 5)},
        {f.findChild<QPushButton*>(QStringLiteral("cmdArchivo")), QPoint(5, 5)},
    };
    // The pointer as the window system moves it, over whatever lies under it.
    auto muevo = [&](QWidget* w, QPoint p) { QTest::mouseMove(f.windowHandle(), w->mapTo(&f, p)); };
    // Each place gets its own round: the panel is reopened from its button, then the pointer
    // leaves for that place.
    for (const auto& [sobre, punto] : lugares) {
        muevo(ayuda, QPoint(2, 2));
        QTest::mouseClick(ayuda, Qt::LeftButton);
        ASSERT_TRUE(panel->isVisible());
        // Under its button, not over the whole screen.
        EXPECT_GE(panel->y(), ayuda->mapTo(&f, QPoint(0, ayuda->height())).y());
        EXPECT_LT(panel->height(), f.height() / 2);
        muevo(ayuda, QPoint(ayuda->width() / 2, ayuda->height() / 2));
        EXPECT_TRUE(panel->isVisible());
        // Guards that the target point is not covered by the panel, which would make the move land
        // on the panel itself.
        ASSERT_NE(f.childAt(sobre->mapTo(&f, punto)), panel);
        muevo(sobre, punto);
        EXPECT_FALSE(panel->isVisible()) << sobre->metaObject()->className();
    }
}

// While reading, the status names the record being read; at the end the log,
// wrapped to its width, shows its result without scrolling.
TEST_F(PantallaTest, LaLecturaMuestraElRegistroYElResultadoQuedaALaVista)
{
    QStringList lineas;
    // Sixty lines keep the valid fields but put 9 as the document type, filling the log past one
    // view.
    for (int i = 0; i < 60; ++i)
        lineas << delimitada(QStringList{QStringLiteral("PEREZ JUAN"), QStringLiteral("9")} + ventaValida(i).mid(2));
    const QString ruta = archivo(QStringLiteral("errores.txt"), lineas);
    FrmImportacionS f(nullptr, *s_, 1);
    f.eligoArchivo = [&] { return ruta; };
    // The delimited type is chosen directly, before showing the form.
    f.findChild<QComboBox*>(QStringLiteral("cboTipoArchivo"))->setCurrentIndex(1);
    f.show();
    auto* estado = f.findChild<QLabel*>(QStringLiteral("lblEstado"));
    QStringList vistos;
    QTimer espia;
    // A zero-interval timer fires whenever the event loop turns during reading and samples the
    // status label.
    QObject::connect(&espia, &QTimer::timeout, [&] {
        if (estado->isVisible())
            vistos << estado->text();
    });
    espia.start(0);
    QTest::mouseClick(boton(f, "cmdArchivo"), Qt::LeftButton);
    espia.stop();
    ASSERT_EQ(f.estado(), FrmImportacionS::Estado::Resultados);
    EXPECT_TRUE(vistos.contains(QStringLiteral("Leyendo Registro ... 1"))) << vistos.join(u'|').toStdString();

    // The results take the layout's place instead of sharing the screen with it.
    EXPECT_FALSE(f.findChild<QWidget*>(QStringLiteral("fraFormato"))->isVisible());
    EXPECT_TRUE(f.findChild<QWidget*>(QStringLiteral("fraResultado"))->isVisible());
    auto* log = f.findChild<QPlainTextEdit*>(QStringLiteral("txtLog"));
    EXPECT_EQ(log->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    ASSERT_GT(log->verticalScrollBar()->maximum(), 0) << "el registro de prueba debe ser más largo que la vista";
    QString visibles;
    // Walks the blocks from the one at the viewport's top-left corner, so only text reached
    // without scrolling is checked.
    for (QTextBlock b = log->cursorForPosition(QPoint(0, 0)).block(); b.isValid(); b = b.next())
        visibles += b.text() + u'\n';
    EXPECT_TRUE(visibles.contains(QStringLiteral("RESULTADO: La Verificación del archivo"))) << visibles.toStdString();
}

TEST_F(PantallaTest, DatoLeidoMuestraElRemitoEntero)
{
    QStringList campos = ventaValida(0);
    // Index 6 is the field ventaValida leaves empty; a long value there tests how the grid
    // displays it.
    campos[6] = QStringLiteral("0001-00000231");
    const QString ruta = archivo(QStringLiteral("r.txt"), {delimitada(campos)});
    FrmImportacionS f(nullptr, *s_, 1);
    f.eligoArchivo = [&] { return ruta; };
    f.findChild<QComboBox*>(QStringLiteral("cboTipoArchivo"))->setCurrentIndex(1);
    f.show();
    QTest::mouseClick(boton(f, "cmdArchivo"), Qt::LeftButton);
    // pendiente is checked as the sign that the verified records await import; on failure the log
    // is printed.
    ASSERT_TRUE(f.importador().pendiente()) << f.findChild<QPlainTextEdit*>(QStringLiteral("txtLog"))->toPlainText().toStdString();
    QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("cmdVerDatos")), Qt::LeftButton);
    auto* registro = f.findChild<QTableWidget*>(QStringLiteral("grdRegistro"));
    ASSERT_EQ(registro->item(6, 2)->text(), QStringLiteral("0001-00000231"));
    // The column must fit the whole value plus a margin of 6 pixels.
    EXPECT_GE(registro->columnWidth(2), registro->fontMetrics().horizontalAdvance(QStringLiteral("0001-00000231")) + 6);
}

} // namespace
} // namespace velda::test
