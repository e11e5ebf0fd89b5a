/*
 * Drives the print preview screen through imprimirReporte with the fixture's session, on the
 * offscreen platform. The fixture records every message in mensajes_ through the message sink and
 * installs the printing service. conVista arms a zero-delay timer that finds the modal
 * FrmImpresion once the blocking call opens it, runs a test's checks on it and closes it, so the
 * call can return its code. The tests cover the preview's layout and paging, the background page
 * count, saving PDFs, the system print dialog, and the codes and messages for faults.
 */
#include "Fixture.h"

#include "../common/Ayuda.h"
#include "../common/DiscoChico.h"

#include "forms/ui/MsgLib.h"
#include "printing/Errores.h"
#include "printing/Pedidos.h"
#include "printing/ui/FrmImpresion.h"
#include "shell/ui/Impresion.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTime>
#include <QTimer>

namespace velda::test {
namespace {

// One captured message, holding its kind and text; the sink's third argument is dropped.
struct Mensaje {
    msg::Kind kind;
    QString text;
};

class PantallaImpresionTest : public ReportesTest {
protected:
    void SetUp() override
    {
        ReportesTest::SetUp();
        // Records every message in order and answers true, so tests can check the count, kind and
        // text of what the user would have seen.
        msg::setSink([this](msg::Kind k, const QString& t, const QString&) {
            mensajes_.push_back({k, t});
            return true;
        });
        instaloImpresion();
    }
    // Clearing the sink keeps the lambda, which captures this, from being called after the fixture
    // is gone.
    void TearDown() override { msg::setSink({}); }

    // Runs `accion` on the preview once it is shown, then returns what the service returned.
    int conVista(const PedidoImpresion& p, std::function<void(FrmImpresion&)> accion)
    {
        bool vista = false;
        // Owned here, so a request that shows no preview leaves no timer behind.
        QTimer timer;
        timer.setSingleShot(true);
        // Fires once imprimirReporte's modal loop is running. If no FrmImpresion is the active
        // modal widget, because the request failed or went straight to the printer, it does
        // nothing and vista stays false.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* f = qobject_cast<FrmImpresion*>(QApplication::activeModalWidget());
            if (!f)
                return;
            vista = true;
            accion(*f);
            // Rejects only when the action left the form open, which ends the modal loop so
            // imprimirReporte returns.
            if (f->isVisible())
                f->reject();
        });
        timer.start(0);
        const int rc = imprimirReporte(nullptr, *s_, p);
        // vistas_ counts the requests that actually showed a preview.
        vistas_ += vista ? 1 : 0;
        return rc;
    }

    std::vector<Mensaje> mensajes_;
    int vistas_ = 0;
};

TEST_F(PantallaImpresionTest, PreviewShowsPagesAndLeavesWithSalir)
{
    const int rc =
        conVista(pedidos::detalleDeclaracion({kAgente, QStringLiteral("C"), 1, 0, 2006, 1}, QStringLiteral("X")), [](FrmImpresion& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Impresión de Formularios"));
            EXPECT_TRUE(f.windowState() & Qt::WindowMaximized);
            auto* imprimir = f.findChild<QPushButton*>(QStringLiteral("cmdImprimir0"));
            auto* salir = f.findChild<QPushButton*>(QStringLiteral("cmdImprimir1"));
            auto* pdf = f.findChild<QPushButton*>(QStringLiteral("cmdImprimir2"));
            ASSERT_TRUE(imprimir && salir && pdf);
            EXPECT_EQ(imprimir->text(), QStringLiteral("Im&primir"));
            EXPECT_EQ(salir->text(), QStringLiteral("&Salir"));
            EXPECT_EQ(pdf->text(), QStringLiteral("&Guardar como PDF"));
            // Leaving the maximized state and resizing to 800 × 600 makes the button geometries
            // fixed, so they can be compared.
            f.setWindowState(Qt::WindowNoState);
            f.resize(800, 600);
            QApplication::processEvents();
            // Side by side along the bottom: print, save, leave.
            EXPECT_EQ(imprimir->geometry(), QRect(-2, 550, 269, 30));
            EXPECT_EQ(pdf->geometry(), QRect(263, 550, 269, 30));
            EXPECT_EQ(salir->geometry(), QRect(530, 550, 269, 30));
            // The page box counts from 1, while paginaActual counts from 0.
            EXPECT_EQ(f.cuadroPagina()->value(), 1);
            EXPECT_EQ(f.totalPaginas()->text(), QStringLiteral("de 1")); // a short report is counted at its first page
            EXPECT_EQ(test::anclaConF1(&f), QStringLiteral("reportes"));
            // The report has a single page, so PageDown stays on page 0.
            QTest::keyClick(&f, Qt::Key_PageDown);
            EXPECT_EQ(f.paginaActual(), 0);
            QTest::mouseClick(salir, Qt::LeftButton);
            EXPECT_FALSE(f.isVisible());
        });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(vistas_, 1);
    EXPECT_TRUE(mensajes_.empty());
}

// The page box: a page typed and Enter go there; a page past the end shows the
// last one, whether or not the count had reached it.
TEST_F(PantallaImpresionTest, PageBoxGoesToThePageTyped)
{
    conVista(pedidos::tablasCodigos(), [](FrmImpresion& f) {
        const int total = f.paginas();
        ASSERT_GE(total, 2);
        QSpinBox* caja = f.cuadroPagina();
        EXPECT_EQ(caja->value(), 1);
        // Ctrl+G is expected to move focus to the page box. The check also passes when the
        // offscreen window is not active, because focus is not reported then.
        QTest::keySequence(&f, QKeySequence(Qt::CTRL | Qt::Key_G));
        EXPECT_TRUE(caja->hasFocus() || !f.isActiveWindow());
        auto* texto = caja->findChild<QLineEdit*>();
        ASSERT_NE(texto, nullptr);
        texto->selectAll();
        QTest::keyClicks(texto, QString::number(total));
        EXPECT_EQ(f.paginaActual(), 0); // nothing moves while the number is typed
        // Return jumps to the typed page; the box shows total and paginaActual is total - 1.
        QTest::keyClick(texto, Qt::Key_Return);
        EXPECT_EQ(f.paginaActual(), total - 1);
        EXPECT_EQ(f.totalPaginas()->text(), QStringLiteral("de %1").arg(total));
        // Ctrl+Home returns to the first page.
        QTest::keyClick(&f, Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(f.paginaActual(), 0);
        // A page past the end is clamped to the last, and the box follows with its 1-based number.
        f.muestroPagina(total + 50);
        EXPECT_EQ(f.paginaActual(), total - 1);
        EXPECT_EQ(caja->value(), total);
    });
}

// A long report: the first page shows before the others are counted, the count
// goes on while the screen answers (a page asked for meanwhile shows), and the
// screen closes at once when asked mid-count.
TEST_F(PantallaImpresionTest, LongReportCountsWhileTheScreenAnswers)
{
    {
        // 2990 sales (i = 10..2999) committed in one transaction make a report long enough for the
        // count to be still running when the screen opens.
        Transaction tx(db());
        for (int i = 10; i < 3000; ++i)
            venta(2006, 1, i, QStringLiteral("COMPRADOR %1").arg(i), 4, QStringLiteral("2000%1").arg(i), 100.0, true);
        tx.commit();
    }
    const PedidoImpresion pedido = pedidos::detalleDeclaracion({kAgente, QStringLiteral("C"), 1, 0, 2006, 1}, QStringLiteral("X"));
    // The total label ends with an ellipsis for as long as the count is still running.
    const auto contando = [](FrmImpresion& f) { return f.totalPaginas()->text().endsWith(QStringLiteral("…")); };
    {
        impresion::Trabajo t;
        ASSERT_EQ(t.preparo(db(), kAgente, pedido), 0);
        // FrmImpresion takes the prepared Trabajo by move; just after construction it shows page 0
        // while the count is still running.
        FrmImpresion f(std::move(t));
        EXPECT_EQ(f.paginaActual(), 0);
        EXPECT_TRUE(contando(f)) << f.totalPaginas()->text().toStdString();
        f.show();
        // Asked for while the count runs: a page past the ones known yet.
        QTimer::singleShot(1, &f, [&f] { f.muestroPagina(150); });
        // Waits up to 120 s for the count to finish. The total is read after the three-character
        // 'de ' prefix with its thousands dots removed, so 'de 1.234' gives 1234.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !contando(f); }, 120000));
        EXPECT_EQ(f.paginaActual(), 150);
        EXPECT_GT(f.totalPaginas()->text().mid(3).remove(u'.').toInt(), 150);
    }
    impresion::Trabajo t;
    ASSERT_EQ(t.preparo(db(), kAgente, pedido), 0);
    FrmImpresion f(std::move(t));
    f.show();
    // Rejected 1 ms after showing, while the count is still running.
    QTimer::singleShot(1, &f, [&f] { f.reject(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.isVisible(); }, 120000));
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_TRUE(contando(f)); // left before the end: nothing more was laid out
    EXPECT_TRUE(mensajes_.empty());
}

TEST_F(PantallaImpresionTest, PagingShowsEachPageFromItsTop)
{
    conVista(pedidos::tablasCodigos(), [](FrmImpresion& f) {
        ASSERT_GT(f.paginas(), 1);
        f.setWindowState(Qt::WindowNoState);
        f.resize(800, 600);
        QApplication::processEvents();
        QScrollBar* vertical = f.findChild<QScrollArea*>()->verticalScrollBar();
        // Scrolled to the bottom of page 0, PageDown must show page 1 with the scroll bar back at
        // 0.
        vertical->setValue(vertical->maximum());
        ASSERT_GT(vertical->value(), 0);
        QTest::keyClick(&f, Qt::Key_PageDown);
        EXPECT_EQ(f.paginaActual(), 1);
        EXPECT_EQ(vertical->value(), 0);
    });
}

// The PDF the preview saves is the one the command line writes for the same request.
TEST_F(PantallaImpresionTest, GuardarComoPdfWritesTheSamePdfAsTheCommandLine)
{
    const PedidoImpresion pedido = pedidos::tablasCodigos();
    const QString desdeVista = archivo(QStringLiteral("vista.pdf"));
    const QString desdeCli = archivo(QStringLiteral("cli.pdf"));
    // The page footer carries the minute it was made: both within the same one.
    for (int intento = 0; intento < 2; ++intento) {
        QFile::remove(desdeVista);
        QFile::remove(desdeCli);
        mensajes_.clear();
        const QString minuto = QTime::currentTime().toString(QStringLiteral("HHmm"));
        conVista(pedido, [&](FrmImpresion& f) {
            // eligoArchivoPdf replaces the file chooser with a function returning the path; an
            // empty string is taken as a cancel.
            f.eligoArchivoPdf = [&] { return desdeVista; };
            QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("cmdImprimir2")), Qt::LeftButton);
            EXPECT_TRUE(f.isVisible());
        });
        ASSERT_EQ(impresion::generoPdf(db(), kAgente, pedido, desdeCli), 0);
        if (QTime::currentTime().toString(QStringLiteral("HHmm")) == minuto)
            break;
    }
    // One Info message names the saved file, and the preview stays open after saving.
    ASSERT_EQ(mensajes_.size(), 1u);
    EXPECT_EQ(mensajes_[0].kind, msg::Kind::Info);
    EXPECT_EQ(mensajes_[0].text, QStringLiteral("El reporte se guardó en ") + desdeVista + QStringLiteral("."));
    auto contenido = [](const QString& ruta) {
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
        // CreationDate differs between the two writes, so it is stripped before the bytes are
        // compared.
        return QString::fromLatin1(f.readAll()).remove(QRegularExpression(QStringLiteral("/CreationDate \\([^)]*\\)"))).toLatin1();
    };
    const QByteArray vista = contenido(desdeVista);
    EXPECT_TRUE(vista.startsWith("%PDF"));
    EXPECT_EQ(vista, contenido(desdeCli));
}

TEST_F(PantallaImpresionTest, GuardarComoPdfReplacesAFileTheUserChoseAndCancelKeepsAll)
{
    const QString pdf = archivo(QStringLiteral("elegido.pdf"));
    {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("version anterior");
    }
    conVista(pedidos::tablasCodigos(), [&](FrmImpresion& f) {
        f.eligoArchivoPdf = [] { return QString(); }; // cancelled
        // guardoPdf returns -1 for an empty path, 0 after writing, and the error code on failure.
        // A cancel adds no message, so of the two messages the second is the ArchivoIncorrecto
        // error.
        EXPECT_EQ(f.guardoPdf(), -1);
        f.eligoArchivoPdf = [&] { return pdf; }; // the dialog asked before replacing
        EXPECT_EQ(f.guardoPdf(), 0);
        f.eligoArchivoPdf = [&] { return archivo(QStringLiteral("no/hay/carpeta.pdf")); };
        EXPECT_EQ(f.guardoPdf(), impresion::error::ArchivoIncorrecto);
    });
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file the user chose was replaced by the new PDF, whereas generoPdf refuses an existing
    // file with ArchivoExiste.
    EXPECT_TRUE(f.readAll().startsWith("%PDF"));
    ASSERT_EQ(mensajes_.size(), 2u);
    EXPECT_EQ(mensajes_[1].kind, msg::Kind::Error);
    EXPECT_EQ(mensajes_[1].text, QStringLiteral("El archivo especificado es incorrecto."));
}

// On a full disk "Guardar como PDF" says so, naming the file, as every other file the user asks for.
TEST_F(PantallaImpresionTest, GuardarComoPdfOnAFullDiskNamesTheFile)
{
    // DiscoChico provides a small mounted disk; when it cannot be mounted, the test is skipped
    // with its reason.
    DiscoChico disco;
    if (!disco.montado())
        GTEST_SKIP() << disco.motivo();
    const QString pdf = QDir(disco.carpeta(QStringLiteral("reportes"))).filePath(QStringLiteral("tablas.pdf"));
    disco.lleno();
    conVista(pedidos::tablasCodigos(), [&](FrmImpresion& f) {
        f.eligoArchivoPdf = [&] { return pdf; };
        EXPECT_EQ(f.guardoPdf(), impresion::error::DiscoLleno);
    });
    ASSERT_EQ(mensajes_.size(), 1u);
    EXPECT_EQ(mensajes_[0].text,
              QStringLiteral("No se pudo escribir el archivo %1: el disco está lleno. Libere espacio y vuelva a intentarlo.").arg(pdf));
    // The failed save leaves no partial file behind.
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

// Imprimir goes through the system's print dialog; its "print to file" writes the pages chosen.
TEST_F(PantallaImpresionTest, ImprimirUsesTheSystemPrintDialog)
{
    struct Caso {
        const char* nombre;
        bool acepta;
        int desde, hasta;  // a range "from ... to", 0: every page
        QStringList hojas; // the pages printed, by their footers
    };
    int total = 0;
    conVista(pedidos::tablasCodigos(), [&](FrmImpresion& f) { total = f.paginas(); });
    // tablasCodigos prints exactly two pages, so the ranges below select one or both of them.
    ASSERT_EQ(total, 2);
    const QString h1 = QStringLiteral("Hoja 1"), h2 = QStringLiteral("Hoja 2");
    const Caso casos[] = {{"cancelado", false, 0, 0, {}},
                          {"todas", true, 0, 0, {h1, h2}},
                          {"la_segunda", true, 2, 2, {h2}},
                          {"la_primera", true, 1, 1, {h1}}};
    for (const Caso& c : casos) {
        mensajes_.clear();
        const QString salida = archivo(QString::fromLatin1(c.nombre) + QStringLiteral(".pdf"));
        conVista(pedidos::tablasCodigos(), [&](FrmImpresion& f) {
            // Queued before the click: the print dialog opens modally inside the click, and this
            // zero-delay timer then finds it as the active modal widget.
            QTimer::singleShot(0, [&] {
                auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
                ASSERT_NE(d, nullptr) << c.nombre;
                if (!c.acepta) {
                    d->reject();
                    return;
                }
                auto* impresoras = d->findChild<QComboBox*>(QStringLiteral("printers"));
                ASSERT_NE(impresoras, nullptr);
                impresoras->setCurrentIndex(impresoras->count() - 1); // print to file (PDF)
                d->findChild<QLineEdit*>(QStringLiteral("filename"))->setText(salida);
                // desde 0 leaves the dialog's default of printing all pages.
                if (c.desde) {
                    d->findChild<QRadioButton*>(QStringLiteral("printRange"))->setChecked(true);
                    d->findChild<QSpinBox*>(QStringLiteral("from"))->setValue(c.desde);
                    d->findChild<QSpinBox*>(QStringLiteral("to"))->setValue(c.hasta);
                }
                d->accept();
            });
            QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("cmdImprimir0")), Qt::LeftButton);
            EXPECT_TRUE(f.isVisible());
        });
        // A cancelled dialog gives no message and writes no file.
        if (!c.acepta) {
            EXPECT_TRUE(mensajes_.empty()) << c.nombre;
            EXPECT_FALSE(QFile::exists(salida));
            continue;
        }
        ASSERT_EQ(mensajes_.size(), 1u) << c.nombre;
        EXPECT_EQ(mensajes_[0].text, QStringLiteral("La impresión finalizó correctamente."));
        const QString texto = textoPdf(salida);
        // Each footer must appear exactly when its page was among those chosen.
        for (const QString& hoja : {h1, h2})
            EXPECT_EQ(texto.contains(hoja), c.hojas.contains(hoja)) << c.nombre << " " << hoja.toStdString();
    }
}

// Messages name what a user of this desktop can do, not a Windows setting.
TEST(MensajesDelMotor, NoneSendsTheUserToWindows)
{
#ifndef Q_OS_WIN
    // Checks every number from 20500 to 20999, on builds other than Windows only; the
    // no-default-printer fault must still have a message.
    for (int n = 20500; n <= 20999; ++n) {
        const QString m = impresion::mensajeError(n);
        EXPECT_FALSE(m.contains(QStringLiteral("Windows"))) << n;
        EXPECT_FALSE(m.contains(QStringLiteral("Panel de control"), Qt::CaseInsensitive)) << n;
    }
    EXPECT_FALSE(impresion::mensajeError(impresion::error::SinImpresoraPredeterminada).isEmpty());
#endif
}

TEST_F(PantallaImpresionTest, EveryRequestGoesWhereItSaysWithoutCarryingThePreviousOne)
{
    // Runs only when the machine has no default printer, so a request with destino 1 is expected
    // to fail.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "esta máquina tiene impresora predeterminada";
    PedidoImpresion impresora = pedidos::tablasCodigos();
    impresora.destino = 1;
    // Fails with SinImpresoraPredeterminada and never shows the preview.
    EXPECT_EQ(conVista(impresora, [](FrmImpresion&) {}), impresion::error::SinImpresoraPredeterminada);
    EXPECT_EQ(vistas_, 0);
    // The next request leaves the destination unset: it previews, it does not print.
    EXPECT_EQ(conVista(pedidos::tablasCodigos(), [](FrmImpresion&) {}), 0);
    EXPECT_EQ(vistas_, 1);

    PedidoImpresion inexistente;
    inexistente.reporte = QStringLiteral("noexiste");
    // An unknown report gives 20504 without a preview; its message is the second one captured.
    EXPECT_EQ(conVista(inexistente, [](FrmImpresion&) {}), 20504);
    EXPECT_EQ(vistas_, 1);
    ASSERT_EQ(mensajes_.size(), 2u);
    EXPECT_EQ(mensajes_[1].text, QStringLiteral("Ha especificado un informe que no existe."));

    mensajes_.clear();
    // errores with 20516 adds no message.
    errores(nullptr, 20516);
    EXPECT_TRUE(mensajes_.empty());
}

} // namespace
} // namespace velda::test
