// The start window of a run without a CUIT, and the core that reads its agents.
#include "shell/Agentes.h"
#include "common/Ayuda.h"
#include "common/TestHost.h"
#include "forms/ui/MsgLib.h"
#include "shell/ui/FrmAgentes.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace velda {
namespace {

using test::kTestPassword;
using test::TestHost;

// A host whose VELDA.db holds data of three agents: two of the taxpayer file
// (one written there with dashes) and one it lacks.
class ConAgentes : public ::testing::Test {
protected:
    void SetUp() override
    {
        Session& s = host_.start();
        for (const char* cuit : {"30712345671", "27456789019", "20999999990"})
            s.db.aplicacion.execute(QStringLiteral("INSERT INTO DatosFormales (Cuit, Actividad) VALUES (?, 'C')"),
                                    {QString::fromLatin1(cuit)});
        host_.stop(); // the start window comes before any run holds the folder
        msg::setSink([this](msg::Kind, const QString& text, const QString&) {
            mensajes_ << text;
            return false;
        });
    }
    void TearDown() override { msg::setSink({}); }
    AppPaths paths() const { return AppPaths(host_.appDir()); }

    TestHost host_;
    QStringList mensajes_;
};

TEST_F(ConAgentes, AgentsWithDataNamedFromTheHostsFileInAlphabeticalOrder)
{
    const Agentes a = leoAgentes(paths(), kTestPassword, {});
    EXPECT_TRUE(a.hayArchivosDelHost);
    EXPECT_EQ(a.problema, QString());
    QStringList filas;
    for (const AgenteConDatos& x : a.conDatos)
        filas << x.cuit + u'|' + x.linea + u'|' + x.nombre;
    EXPECT_EQ(filas, (QStringList{QStringLiteral("30712345671|30712345671|CORRALON LOS ALAMOS S.A."),
                                  QStringLiteral("27456789019|27-45678901-9|FERNANDEZ MARIA LUJAN"), QStringLiteral("20999999990||")}));

    // A run at work in the folder: no list, and why.
    RunLock otraCorrida;
    otraCorrida.acquire(host_.appDir());
    const Agentes ocupada = leoAgentes(paths(), kTestPassword, {});
    EXPECT_TRUE(ocupada.conDatos.empty());
    EXPECT_EQ(ocupada.problema, QStringLiteral("No se pudo iniciar el sistema porque otro usuario está utilizando la base de datos. "
                                               "Posiblemente el sistema ya esté ejecutándose."));
}

TEST_F(ConAgentes, ACuitIsLookedUpInTheHostsFileByItsDigits)
{
    EXPECT_EQ(buscoContribuyente(paths(), QStringLiteral("27456789019")).cuit, QStringLiteral("27-45678901-9"));
    EXPECT_EQ(buscoContribuyente(paths(), QStringLiteral("30-71234567-1")).cuit, QStringLiteral("30712345671"));
    EXPECT_EQ(buscoContribuyente(paths(), QStringLiteral("30-71234567-1")).nombre, QStringLiteral("CORRALON LOS ALAMOS S.A."));
    for (const char* otro : {"20999999990", "", "abc"}) {
        try {
            buscoContribuyente(paths(), QString::fromLatin1(otro));
            ADD_FAILURE() << otro;
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Imposible localizar los datos del contribuyente ") + QString::fromLatin1(otro));
        }
    }
}

// Chosen from the list by keys, remembered for the next start.
TEST_F(ConAgentes, TheListChosenByKeysIsRememberedForTheNextStart)
{
    const Settings ajustes(host_.appDir());
    {
        FrmAgentes f(paths(), ajustes);
        f.show();
        QTreeWidget* lista = f.lista();
        ASSERT_EQ(lista->topLevelItemCount(), 3);
        EXPECT_EQ(lista->currentItem()->text(1), QStringLiteral("CORRALON LOS ALAMOS S.A."));
        EXPECT_EQ(lista->topLevelItem(0)->text(0), QStringLiteral("30-71234567-1"));
        EXPECT_FALSE(lista->topLevelItem(2)->flags() & Qt::ItemIsEnabled); // the one the file lacks
        lista->setFocus();
        EXPECT_EQ(test::anclaConF1(lista), QStringLiteral("inicio")); // how the system is started
        ayuda::ventana()->hide();
        QTest::keyClick(lista, Qt::Key_Down);
        EXPECT_EQ(lista->currentItem()->text(1), QStringLiteral("FERNANDEZ MARIA LUJAN"));
        QTest::keyClick(lista, Qt::Key_Return);
        EXPECT_EQ(f.result(), QDialog::Accepted);
        EXPECT_EQ(f.linea(), QStringLiteral("27-45678901-9")); // as the host passes it
    }
    EXPECT_EQ(ajustes.ultimoAgente(), QStringLiteral("27-45678901-9"));
    FrmAgentes otra(paths(), ajustes);
    EXPECT_EQ(otra.lista()->currentItem()->text(1), QStringLiteral("FERNANDEZ MARIA LUJAN"));
    EXPECT_TRUE(mensajes_.isEmpty()) << mensajes_.join(u'|').toStdString();
}

// Another agent by its CUIT: named as it is typed, refused when the file lacks it.
TEST_F(ConAgentes, AnotherCuitIsCheckedAgainstTheHostsFile)
{
    const Settings ajustes(host_.appDir());
    FrmAgentes f(paths(), ajustes);
    f.show();
    QTest::keyClicks(f.otro(), QStringLiteral("20-99999999-0"));
    EXPECT_EQ(f.lista()->currentItem(), nullptr); // the box wins over the list
    EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("lblOtro"))->text(),
              QStringLiteral("No figura en el archivo de contribuyentes del host."));
    QTest::mouseClick(f.cmdIngresar(), Qt::LeftButton);
    EXPECT_EQ(mensajes_, QStringList{QStringLiteral("Imposible localizar los datos del contribuyente 20-99999999-0")});
    EXPECT_TRUE(f.isVisible());

    f.otro()->clear();
    QTest::keyClicks(f.otro(), QStringLiteral("20123456786"));
    EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("lblOtro"))->text(), QStringLiteral("GOMEZ ANIBAL RICARDO"));
    QTest::keyClick(f.otro(), Qt::Key_Return);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(f.linea(), QStringLiteral("20123456786"));
}

// Without the host's files the window says how to make them, and looks again on request.
TEST(StartWindow, WithoutTheHostsFilesItSaysHowToMakeThem)
{
    QTemporaryDir raiz;
    const QString appDir = QDir(raiz.path()).filePath(QStringLiteral("app"));
    ASSERT_TRUE(QDir().mkpath(appDir));
    const AppPaths paths(appDir);
    const Settings ajustes(appDir);
    FrmAgentes f(paths, ajustes);
    f.show();
    EXPECT_TRUE(f.aviso()->text().contains(QStringLiteral("velda-cli demo-host ") + raiz.path())) << f.aviso()->text().toStdString();
    EXPECT_FALSE(f.cmdIngresar()->isEnabled());
    auto* reintentar = f.findChild<QPushButton*>(QStringLiteral("cmdReintentar"));
    ASSERT_TRUE(reintentar && reintentar->isVisible());

    buildDatabaseFromSql(paths.meron(), test::readDataFile(QStringLiteral("meron.sql")), {});
    buildDatabaseFromSql(paths.sistema(), test::readDataFile(QStringLiteral("sistema.sql")), kTestPassword);
    QTest::mouseClick(reintentar, Qt::LeftButton);
    EXPECT_TRUE(f.cmdIngresar()->isEnabled());
    EXPECT_FALSE(reintentar->isVisible());
    EXPECT_TRUE(f.otro()->isEnabled());
}

} // namespace
} // namespace velda
