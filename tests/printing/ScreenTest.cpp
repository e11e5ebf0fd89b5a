#include "Fixture.h"

#include "forms/ui/MsgLib.h"
#include "printing/Errores.h"
#include "printing/Pedidos.h"
#include "printing/ui/frmImpresion.h"
#include "shell/ui/Impresion.h"

#include <QApplication>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace velda::test {
namespace {

struct Mensaje {
    msg::Kind kind;
    QString text;
};

class PantallaImpresionTest : public ReportesTest {
protected:
    void SetUp() override
    {
        ReportesTest::SetUp();
        msg::setSink([this](msg::Kind k, const QString& t, const QString&) {
            mensajes_.push_back({k, t});
            return true;
        });
        instaloImpresion();
    }
    void TearDown() override { msg::setSink({}); }

    // Runs `accion` on the preview once it is shown, then returns what the service returned.
    int conVista(const PedidoImpresion& p, std::function<void(frmImpresion&)> accion)
    {
        bool vista = false;
        // Owned here, so a request that shows no preview leaves no timer behind.
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* f = qobject_cast<frmImpresion*>(QApplication::activeModalWidget());
            if (!f)
                return;
            vista = true;
            accion(*f);
            if (f->isVisible())
                f->reject();
        });
        timer.start(0);
        const int rc = imprimirReporte(nullptr, *s_, p);
        vistas_ += vista ? 1 : 0;
        return rc;
    }

    std::vector<Mensaje> mensajes_;
    int vistas_ = 0;
};

TEST_F(PantallaImpresionTest, PreviewShowsPagesAndLeavesWithSalir)
{
    const int rc =
        conVista(pedidos::detalleDeclaracion({kAgente, QStringLiteral("C"), 1, 0, 2006, 1}, QStringLiteral("X")), [](frmImpresion& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Impresión de Formularios"));
            auto* imprimir = f.findChild<QPushButton*>(QStringLiteral("cmdImprimir0"));
            auto* salir = f.findChild<QPushButton*>(QStringLiteral("cmdImprimir1"));
            ASSERT_TRUE(imprimir && salir);
            EXPECT_EQ(imprimir->text(), QStringLiteral("Im&primir"));
            EXPECT_EQ(salir->text(), QStringLiteral("&Salir"));
            f.resize(800, 600);
            QApplication::processEvents();
            EXPECT_EQ(imprimir->geometry(), QRect(-2, 550, 403, 30));
            EXPECT_EQ(salir->geometry(), QRect(397, 550, 403, 30));
            EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("lblPagina"))->text(), QStringLiteral("Hoja 1 de 1"));
            QTest::keyClick(&f, Qt::Key_PageDown);
            EXPECT_EQ(f.paginaActual(), 0);
            QTest::mouseClick(salir, Qt::LeftButton);
            EXPECT_FALSE(f.isVisible());
        });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(vistas_, 1);
    EXPECT_TRUE(mensajes_.empty());
}

TEST_F(PantallaImpresionTest, PrintingWithoutPrinterSaysSoAndKeepsThePreview)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "esta máquina tiene impresora predeterminada";
    conVista(pedidos::tablasCodigos(), [](frmImpresion& f) {
        QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("cmdImprimir0")), Qt::LeftButton);
        EXPECT_TRUE(f.isVisible());
    });
    ASSERT_EQ(mensajes_.size(), 1u);
    EXPECT_EQ(mensajes_[0].kind, msg::Kind::Error);
    EXPECT_EQ(mensajes_[0].text,
              QStringLiteral("No ha especificado una impresora predeterminada. Especifique una a través del Panel de control de Windows."));
}

TEST_F(PantallaImpresionTest, EveryRequestGoesWhereItSaysWithoutCarryingThePreviousOne)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "esta máquina tiene impresora predeterminada";
    PedidoImpresion impresora = pedidos::tablasCodigos();
    impresora.destino = 1;
    EXPECT_EQ(conVista(impresora, [](frmImpresion&) {}), impresion::error::SinImpresoraPredeterminada);
    EXPECT_EQ(vistas_, 0);
    // The next request leaves the destination unset: it previews, it does not print.
    EXPECT_EQ(conVista(pedidos::tablasCodigos(), [](frmImpresion&) {}), 0);
    EXPECT_EQ(vistas_, 1);

    PedidoImpresion inexistente;
    inexistente.reporte = QStringLiteral("noexiste");
    EXPECT_EQ(conVista(inexistente, [](frmImpresion&) {}), 20504);
    EXPECT_EQ(vistas_, 1);
    ASSERT_EQ(mensajes_.size(), 2u);
    EXPECT_EQ(mensajes_[1].text, QStringLiteral("Ha especificado un informe que no existe."));

    mensajes_.clear();
    errores(nullptr, 20516);
    EXPECT_TRUE(mensajes_.empty());
}

} // namespace
} // namespace velda::test
