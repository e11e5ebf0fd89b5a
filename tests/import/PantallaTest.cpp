#include "Fixture.h"

#include "forms/ui/MsgLib.h"
#include "import/ui/frmImportacionS.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace velda::test {
namespace {

using importacion::ui::frmImportacionS;

class PantallaTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        s_->current = key_;
        msg::setSink([this](msg::Kind k, const QString& texto, const QString&) {
            mensajes << texto;
            (void)k;
            return respuesta;
        });
    }
    void TearDown() override { msg::setSink({}); }
    QPushButton* boton(QWidget& w, const char* nombre) { return w.findChild<QPushButton*>(QString::fromLatin1(nombre)); }

    QStringList mensajes;
    bool respuesta = false;
};

TEST_F(PantallaTest, UnaImportacionDelimitadaDePuntaAPunta)
{
    const QString ruta = archivo(QStringLiteral("v.txt"), {delimitada(ventaValida(0)), delimitada(ventaValida(1))});
    frmImportacionS f(nullptr, *s_, 1);
    f.eligoArchivo = [&] { return ruta; };
    f.show();
    EXPECT_TRUE(f.windowTitle().startsWith(QStringLiteral("Importación de Datos para ")));

    auto* tipo = f.findChild<QComboBox*>(QStringLiteral("cboTipoArchivo"));
    tipo->setFocus();
    QTest::keyClick(tipo, Qt::Key_Down);
    ASSERT_EQ(tipo->currentIndex(), 1);
    EXPECT_TRUE(f.findChild<QComboBox*>(QStringLiteral("cboDelimitador"))->isVisible());

    QTest::mouseClick(boton(f, "cmdArchivo"), Qt::LeftButton);
    ASSERT_EQ(f.estado(), frmImportacionS::Estado::Resultados);
    const QString log = f.findChild<QPlainTextEdit*>(QStringLiteral("txtLog"))->toPlainText();
    EXPECT_TRUE(log.contains(QStringLiteral("Se Importarán 2 registro(s)."))) << log.toStdString();

    // Leaving with a verified file asks first; "no" stays.
    respuesta = false;
    QTest::mouseClick(boton(f, "cmdSalir"), Qt::LeftButton);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(mensajes.last().startsWith(QStringLiteral("No ha Importado todavía estos Registros")));

    QTest::mouseClick(boton(f, "cmdAceptarResultado"), Qt::LeftButton);
    ASSERT_EQ(f.estado(), frmImportacionS::Estado::Confirmacion);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM DatosCorralones")), 0);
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
    frmImportacionS f(nullptr, *s_, 1);
    f.eligoArchivo = [&] { return ruta; };
    f.show();
    auto* tipo = f.findChild<QComboBox*>(QStringLiteral("cboTipoArchivo"));
    tipo->setFocus();
    QTest::keyClick(tipo, Qt::Key_Down);
    QTest::mouseClick(boton(f, "cmdArchivo"), Qt::LeftButton);
    ASSERT_EQ(f.estado(), frmImportacionS::Estado::Resultados);
    app().execute(QStringLiteral("CREATE TEMP TRIGGER falla BEFORE INSERT ON Domicilio BEGIN SELECT RAISE(ABORT, 'falla de prueba'); END"));
    QTest::mouseClick(boton(f, "cmdAceptarResultado"), Qt::LeftButton);
    ASSERT_EQ(f.estado(), frmImportacionS::Estado::Confirmacion);
    QTest::mouseClick(boton(f, "cmdAceptar"), Qt::LeftButton);
    ASSERT_FALSE(mensajes.isEmpty());
    EXPECT_TRUE(mensajes.last().contains(QStringLiteral("falla de prueba"))) << mensajes.last().toStdString();
    EXPECT_EQ(f.estado(), frmImportacionS::Estado::Resultados);
    const QString log = f.findChild<QPlainTextEdit*>(QStringLiteral("txtLog"))->toPlainText();
    EXPECT_TRUE(log.contains(QStringLiteral(" ha fracasado."))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Ningún registro se importó."))) << log.toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM DatosCorralones")), 0);
}

TEST_F(PantallaTest, ArchivoInexistenteNoEmpiezaNada)
{
    frmImportacionS f(nullptr, *s_, 1);
    f.eligoArchivo = [&] { return QDir(dir_.path()).filePath(QStringLiteral("no.txt")); };
    f.show();
    QTest::mouseClick(boton(f, "cmdArchivo"), Qt::LeftButton);
    EXPECT_EQ(f.estado(), frmImportacionS::Estado::Inicial);
    ASSERT_FALSE(mensajes.isEmpty());
    EXPECT_EQ(mensajes.last(), QStringLiteral("No se pudo localizar el archivo especificado."));
}

} // namespace
} // namespace velda::test
