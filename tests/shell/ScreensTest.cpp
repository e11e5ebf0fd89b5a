// The shell's screens in this process, offscreen, over a host built from the reference data.
#include "common/Ayuda.h"
#include "common/TestHost.h"
#include "forms/ui/MsgLib.h"
#include "shell/ConfigWin.h"
#include "shell/MsgIni.h"
#include "shell/ui/Arranque.h"
#include "shell/ui/FrmAcercaDe.h"
#include "shell/ui/FrmCerrando.h"
#include "shell/ui/FrmInicioMensaje.h"
#include "shell/ui/Icono.h"
#include "shell/ui/MDI.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace velda {
namespace {

using test::TestHost;

// Collects every message instead of showing a box.
class Mensajes {
public:
    // Sends every message of the process to this object while it lives, keeping only kind and
    // text; the third argument is dropped, so tests never compare it.
    Mensajes()
    {
        msg::setSink([this](msg::Kind k, const QString& text, const QString&) {
            recibidos.push_back({k, text});
            return false;
        });
    }
    // Clears the sink again, so a Mensajes declared after the code under test only records the
    // messages sent from its construction to its destruction.
    ~Mensajes() { msg::setSink({}); }
    std::vector<std::pair<msg::Kind, QString>> recibidos;
};

// Screen factory for the main window tests: makes a plain label parented to the given widget, so a
// test can find the child screen it creates.
QWidget* pantallaPrueba(QWidget* parent, Session&)
{
    return new QLabel(QStringLiteral("agente"), parent);
}

// Gives the inode of a path, or 0 when stat fails; tests compare it before and after closing, and
// a different number shows the file was replaced by a new one rather than left in place.
ino_t inodo(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// The secuencia runs inside exec(), and its boolean result picks the dialog's outcome: true gives
// Accepted here, false gives Rejected in the next test.
TEST(StartupScreen, RunsTheSequenceWithItsProgressTextsAndClosesItself)
{
    TestHost host;
    Session session(host.appDir());
    Mensajes mensajes;
    // With true the dialog runs in startup mode and reports progress; with false (see AboutBox) it
    // shows none.
    FrmAcercaDe pantalla(true);
    QStringList textos;
    // The progress texts are collected in the order they are emitted, so the comparison below also
    // checks the order of the nine steps.
    QObject::connect(&pantalla, &FrmAcercaDe::progresoCambiado, [&](const QString& t) { textos << t; });
    pantalla.setSecuencia([&](FrmAcercaDe& p) {
        // 30712345671 is the agent in the reference data; the dialog is accepted only if the whole
        // startup reaches Inicio::Listo.
        return ejecutoInicio(p, session, {QStringLiteral("30712345671")}, QLocale(QStringLiteral("pt_BR"))) == Inicio::Listo;
    });

    EXPECT_EQ(pantalla.exec(), QDialog::Accepted);
    EXPECT_EQ(textos, QStringList({QStringLiteral("Inicializando Sistema..."), QStringLiteral("Verificando configuración del sistema..."),
                                   QStringLiteral("Realizando mantenimiento del sistema..."), QStringLiteral("Cargando contribuyente...."),
                                   QStringLiteral("Creando base de datos..."), QStringLiteral("Inicializando base de datos..."),
                                   QStringLiteral("Vinculando tablas..."), QStringLiteral("Creando Consultas..."),
                                   QStringLiteral("Cargando aplicación...")}));
    // A successful startup sends no message at all; the sink would have recorded any, even ones
    // that do not need an answer.
    EXPECT_TRUE(mensajes.recibidos.empty());
    EXPECT_EQ(session.agent.razonSocial, QStringLiteral("CORRALON LOS ALAMOS S.A."));
    EXPECT_EQ(pantalla.release(), QStringLiteral("Release 2"));
}

TEST(StartupScreen, FailureIsRefusedAndIgnoresKeysMeanwhile)
{
    TestHost host;
    Session session(host.appDir());
    Mensajes mensajes;
    FrmAcercaDe pantalla(true);
    pantalla.setSecuencia([&](FrmAcercaDe& p) {
        // Escape arrives while the sequence is still running; the visibility check right after
        // proves the key did not close the dialog.
        QTest::keyClick(&p, Qt::Key_Escape); // ignored while starting
        EXPECT_TRUE(p.isVisible());
        // A CUIT not in the reference data makes the sequence return false, so exec() gives
        // Rejected and exactly one Error message is expected.
        return ejecutoInicio(p, session, {QStringLiteral("20999999990")}, QLocale(QStringLiteral("pt_BR"))) == Inicio::Listo;
    });
    EXPECT_EQ(pantalla.exec(), QDialog::Rejected);
    ASSERT_EQ(mensajes.recibidos.size(), 1u);
    EXPECT_EQ(mensajes.recibidos[0].first, msg::Kind::Error);
    EXPECT_EQ(mensajes.recibidos[0].second, QStringLiteral("Imposible localizar los datos del contribuyente 20999999990"));
    // After the failure the contributors database is closed again and no velda database file has
    // been left on disk.
    EXPECT_FALSE(session.db.contribuyentes.isOpen());
    EXPECT_FALSE(QFileInfo::exists(session.paths.velda()));
}

TEST(AboutBox, ShowsNoProgressAndClosesOnAKey)
{
    FrmAcercaDe acerca(false);
    // The key is queued with a zero delay so that it reaches the dialog once exec() has started
    // its event loop; any key, here A, accepts it.
    QTimer::singleShot(0, &acerca, [&] { QTest::keyClick(&acerca, Qt::Key_A); });
    EXPECT_EQ(acerca.exec(), QDialog::Accepted);
    EXPECT_EQ(acerca.progreso(), QString());
    EXPECT_EQ(acerca.release(), QStringLiteral("Release 2"));
}

// One row of the welcome table: tildado is the tick set before leaving, activoDespues the stored
// welcome flag expected afterwards.
struct BienvenidaCase {
    const char* name;
    bool tildado;
    bool activoDespues;
};
// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const BienvenidaCase& c, std::ostream* os)
{
    *os << c.name;
}

class WelcomeScreenTest : public ::testing::TestWithParam<BienvenidaCase> {};

TEST_P(WelcomeScreenTest, LeavingStoresTheTickOnly)
{
    TestHost host;
    Session& session = host.start();
    // The reference data starts with the welcome flag on; the unticked case relies on this to
    // expect true afterwards.
    ASSERT_TRUE(leoBienvenida(session.db.sistema));
    // The expected title and message are read from the same system database that the dialog reads.
    const CMsgIni datos(session.db.sistema);

    FrmInicioMensaje bienvenida(session.db.sistema);
    EXPECT_EQ(bienvenida.titulo(), datos.NombreAplicativo);
    EXPECT_EQ(bienvenida.mensaje(), datos.Mensaje);
    EXPECT_EQ(bienvenida.chkNoMostrar()->text(), QStringLiteral("No mostrar esta ventana cada vez que inicia el sistema"));
    EXPECT_EQ(bienvenida.cmdAyuda()->toolTip(), QStringLiteral("Ver ayuda"));
    EXPECT_EQ(bienvenida.cmdSalir()->toolTip(), QStringLiteral("Salir y ejecutar el sistema"));
    bienvenida.show();
    bienvenida.chkNoMostrar()->setChecked(GetParam().tildado);
    // Leaving through Salir accepts the dialog; a ticked box turns the stored flag off, while an
    // unticked one leaves it as it was.
    bienvenida.cmdSalir()->click();

    EXPECT_EQ(bienvenida.result(), QDialog::Accepted);
    EXPECT_EQ(leoBienvenida(session.db.sistema), GetParam().activoDespues);
}

// Cases are named by their name field, e.g.
// Table/WelcomeScreenTest.LeavingStoresTheTickOnly/ticked_turns_it_off.
INSTANTIATE_TEST_SUITE_P(Table, WelcomeScreenTest,
                         ::testing::Values(BienvenidaCase{"ticked_turns_it_off", true, false},
                                           BienvenidaCase{"unticked_changes_nothing", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MainWindow, MenusStatusBarCaptionAndTheOneChildScreen)
{
    TestHost host;
    Session& session = host.start();
    int creadas = 0;
    // The factory counts its calls and checks that it receives the window's own session, not a
    // copy.
    MDI mdi(session, [&](QWidget* parent, Session& s) {
        ++creadas;
        EXPECT_EQ(&s, &session);
        return pantallaPrueba(parent, s);
    });
    // The caption joins the fixed application name with the agent's razón social taken from the
    // session.
    mdi.pongoTitulo();
    EXPECT_EQ(mdi.windowTitle(), QStringLiteral("Agentes de Información - Sistema de declaración de Empresas Constructoras y "
                                                "Corralones - CORRALON LOS ALAMOS S.A."));

    QStringList menus;
    // The menu bar is flattened into one list: each top-level title, then its entries indented by
    // two spaces, with separators shown as "-".
    for (QAction* m : mdi.menuBar()->actions()) {
        menus << m->text();
        for (QAction* a : m->menu()->actions())
            menus << (a->isSeparator() ? QStringLiteral("-") : QStringLiteral("  ") + a->text());
    }
    EXPECT_EQ(menus, QStringList({QStringLiteral("&Archivo"), QStringLiteral("  Pantalla de &bienvenida"), QStringLiteral("-"),
                                  QStringLiteral("  &Respaldar datos..."), QStringLiteral("  Res&taurar respaldo..."), QStringLiteral("-"),
                                  QStringLiteral("  &Salir"), QStringLiteral("&Ver"), QStringLiteral("  Calcula&dora"),
                                  QStringLiteral("Ay&uda"), QStringLiteral("  &Contenido"), QStringLiteral("  Acerca &de...")}));
    EXPECT_EQ(mdi.mnuSalir()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    EXPECT_TRUE(mdi.mnuBienvenida()->isCheckable());

    QStringList paneles;
    // Only labels with some text or tooltip count. Clock and date change from run to run, so a
    // five-character text with ':' at index 2 (e.g. "14:05") becomes "hh:mm", and any
    // ten-character text (e.g. "25/12/2006") becomes "fecha".
    for (QLabel* l : mdi.statusBar()->findChildren<QLabel*>())
        if (!l->toolTip().isEmpty() || !l->text().isEmpty())
            paneles << (l->text().size() == 5 && l->text()[2] == u':' ? QStringLiteral("hh:mm")
                        : l->text().size() == 10                      ? QStringLiteral("fecha")
                                                                      : l->text()) +
                           QStringLiteral("|") + l->toolTip();
    EXPECT_EQ(paneles, QStringList({QStringLiteral("INS|Modo de inserción"), QStringLiteral("hh:mm|Hora actual"),
                                    QStringLiteral("fecha|Fecha de hoy")}));

    mdi.abroPantallaAgente();
    // The second call must reuse the open screen: the factory runs only once.
    mdi.abroPantallaAgente();
    EXPECT_EQ(creadas, 1);
    ASSERT_NE(mdi.pantallaAgente(), nullptr);
    // One child window: its frame, with the screen inside.
    const auto hijos = mdi.centralWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(hijos.size(), 1);
    EXPECT_TRUE(hijos.front()->isAncestorOf(mdi.pantallaAgente()));
}

TEST(MainWindow, WelcomeSwitchFollowsTheStoredValueAndIsWrittenBack)
{
    TestHost host;
    Session& session = host.start();
    MDI mdi(session, pantallaPrueba);
    // Loads the stored welcome flag into the menu's check mark; with the reference data the mark
    // starts set.
    mdi.cargoMenuBienvenida();
    EXPECT_TRUE(mdi.mnuBienvenida()->isChecked());

    // Each trigger flips the mark and writes the new value at once, so the stored flag follows
    // every click.
    mdi.mnuBienvenida()->trigger();
    EXPECT_FALSE(mdi.mnuBienvenida()->isChecked());
    EXPECT_FALSE(leoBienvenida(session.db.sistema));
    mdi.mnuBienvenida()->trigger();
    EXPECT_TRUE(mdi.mnuBienvenida()->isChecked());
    EXPECT_TRUE(leoBienvenida(session.db.sistema));

    // With Activo off the menu starts without its mark.
    grabaBienvenida(session.db.sistema, false);
    // Reloading after a direct write shows the mark is taken from storage, not remembered by the
    // menu.
    mdi.cargoMenuBienvenida();
    EXPECT_FALSE(mdi.mnuBienvenida()->isChecked());
}

TEST(MainWindow, FailedSwitchWriteShowsTheErrorAndKeepsTheMarkInverted)
{
    TestHost host;
    Session& session = host.start();
    MDI mdi(session, pantallaPrueba);
    mdi.cargoMenuBienvenida();
    // Renaming the table makes the menu's next write fail.
    session.db.sistema.execute(QStringLiteral("ALTER TABLE MsgConfig RENAME TO MsgConfigViejo"));
    // Declared only now, so messages from setup are not counted.
    Mensajes mensajes;

    mdi.mnuBienvenida()->trigger();

    ASSERT_EQ(mensajes.recibidos.size(), 1u);
    EXPECT_EQ(mensajes.recibidos[0].first, msg::Kind::Error);
    EXPECT_FALSE(mensajes.recibidos[0].second.isEmpty());
    // The mark keeps its flipped, unchecked state even though nothing was stored.
    EXPECT_FALSE(mdi.mnuBienvenida()->isChecked());
}

// programa is written as the calculadora key in velda.ini; falla says whether one Error message is
// expected.
struct CalculadoraCase {
    const char* name;
    QString programa;
    bool falla;
};
void PrintTo(const CalculadoraCase& c, std::ostream* os)
{
    *os << c.name;
}

class CalculatorTest : public ::testing::TestWithParam<CalculadoraCase> {};

TEST_P(CalculatorTest, StartsTheConfiguredProgramOrSaysItIsMissing)
{
    TestHost host;
    // The section is appended before host.start() so that the started session reads it.
    QFile ini(QDir(host.appDir()).filePath(QStringLiteral("velda.ini")));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write(QStringLiteral("[programas]\ncalculadora=%1\n").arg(GetParam().programa).toUtf8());
    ini.close();
    Session& session = host.start();
    MDI mdi(session, pantallaPrueba);
    Mensajes mensajes;

    // /bin/true starts and exits with no message; a path that does not exist gives one Error,
    // whose text depends on kEscritorioWindows.
    mdi.mnuCalculadora()->trigger();

    std::vector<std::pair<msg::Kind, QString>> esperados;
    if (GetParam().falla)
        esperados.push_back({msg::Kind::Error, kEscritorioWindows ? QStringLiteral("La calculadora de Windows no está disponible.")
                                                                  : QStringLiteral("No hay una calculadora instalada. Instale la del "
                                                                                   "escritorio (por ejemplo gnome-calculator, kcalc o "
                                                                                   "galculator) o indique una en el archivo velda.ini, "
                                                                                   "sección [programas], clave calculadora.")});
    // Comparing whole vectors checks the number of messages as well as each kind and text.
    EXPECT_EQ(mensajes.recibidos, esperados);
}

INSTANTIATE_TEST_SUITE_P(Table, CalculatorTest,
                         ::testing::Values(CalculadoraCase{"installed", QStringLiteral("/bin/true"), false},
                                           CalculadoraCase{"missing", QStringLiteral("/no/existe/calculadora"), true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a configured one, the desktop's own calculator is started when it is on
// the PATH, before any other installed.
TEST(Calculator, TheDesktopsOwnFirst)
{
    struct Caso {
        const char* escritorio;
        const char* arranca;
    };
    // XDG_CURRENT_DESKTOP may hold a colon-separated list, as in "ubuntu:GNOME"; with an empty
    // value gnome-calculator is expected.
    const Caso casos[] = {{"KDE", "kcalc"}, {"ubuntu:GNOME", "gnome-calculator"}, {"MATE", "mate-calc"}, {"", "gnome-calculator"}};
    QTemporaryDir bin;
    // Each fake calculator only touches a marker file named after itself, so the test can tell
    // which one was started. touch is called by absolute path because PATH will hold only this
    // folder.
    for (const char* programa : {"gnome-calculator", "kcalc", "mate-calc"}) {
        QFile f(QDir(bin.path()).filePath(QString::fromLatin1(programa)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\nexec /usr/bin/touch \"%1/%2.usada\"\n").arg(bin.path(), QString::fromLatin1(programa)).toUtf8());
        f.close();
        // The owner's execute bit is needed for the program to be found and run through PATH.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The environment is saved here and restored after the loop, so later tests see the original
    // values.
    const QByteArray path = qgetenv("PATH");
    const QByteArray escritorio = qgetenv("XDG_CURRENT_DESKTOP");
    qputenv("PATH", bin.path().toUtf8());
    TestHost host;
    Session& session = host.start();
    MDI mdi(session, pantallaPrueba);
    Mensajes mensajes;
    for (const Caso& c : casos) {
        qputenv("XDG_CURRENT_DESKTOP", c.escritorio);
        const QString marca = QDir(bin.path()).filePath(QString::fromLatin1(c.arranca) + QStringLiteral(".usada"));
        mdi.mnuCalculadora()->trigger();
        // The calculator is a separate process, so the test waits up to 5000 ms for its marker to
        // appear.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marca); }, 5000)) << c.escritorio;
        // Exactly one marker may exist, the expected one; any other shows the wrong program was
        // started.
        for (const QString& usada : QDir(bin.path()).entryList({QStringLiteral("*.usada")}))
            EXPECT_EQ(QDir(bin.path()).filePath(usada), marca) << c.escritorio;
        // Removed so that the next case starts with no markers.
        QFile::remove(marca);
    }
    qputenv("PATH", path);
    qputenv("XDG_CURRENT_DESKTOP", escritorio);
    EXPECT_TRUE(mensajes.recibidos.empty());
}

// F1 on the main window, its "Contenido" and the welcome screen's "Ver ayuda"
// open the guide at its contents.
TEST(MainWindow, HelpOpensTheGuidesContents)
{
    TestHost host;
    Session& session = host.start();
    MDI mdi(session, pantallaPrueba);
    mdi.show();
    // F1 on the shown main window must open the guide at the "contenido" anchor.
    EXPECT_EQ(test::anclaConF1(&mdi), QStringLiteral("contenido"));
    // Hidden first, so the visibility check after the menu action proves that the action showed
    // the window.
    ayuda::ventana()->hide();
    mdi.mnuContenido()->trigger();
    ASSERT_TRUE(ayuda::ventana()->isVisible());
    EXPECT_EQ(ayuda::ventana()->anclaActual(), QStringLiteral("contenido"));
    ayuda::ventana()->hide();
    FrmInicioMensaje bienvenida(session.db.sistema);
    bienvenida.show();
    bienvenida.cmdAyuda()->click();
    ASSERT_TRUE(ayuda::ventana()->isVisible());
    EXPECT_EQ(ayuda::ventana()->anclaActual(), QStringLiteral("contenido"));
}

struct CierreCase {
    const char* name;
    // cierro closes the window in one of the ways a user can.
    std::function<void(MDI&)> cierro;
};
void PrintTo(const CierreCase& c, std::ostream* os)
{
    *os << c.name;
}

class ClosingTest : public ::testing::TestWithParam<CierreCase> {};

TEST_P(ClosingTest, BannerCompactsOnceWhateverTheWay)
{
    TestHost host;
    Session& session = host.start();
    // The inodes taken before closing are compared afterwards to prove both files were replaced by
    // compacted copies.
    const ino_t velda = inodo(session.paths.velda());
    const ino_t sistema = inodo(session.paths.sistema());
    MDI mdi(session, pantallaPrueba);
    mdi.show();
    // Counts sistemaCerrado emissions over both close attempts.
    QSignalSpy cerrado(&mdi, &MDI::sistemaCerrado);
    Mensajes mensajes;

    GetParam().cierro(mdi);
    // Whatever the first way was, this second close must emit nothing more and compact nothing
    // more.
    mdi.close(); // a second close runs nothing more

    EXPECT_EQ(cerrado.count(), 1);
    EXPECT_TRUE(mensajes.recibidos.empty());
    EXPECT_FALSE(session.db.aplicacion.isOpen());
    EXPECT_FALSE(session.db.sistema.isOpen());
    EXPECT_FALSE(session.db.contribuyentes.isOpen());
    EXPECT_NE(inodo(session.paths.velda()), velda);
    EXPECT_NE(inodo(session.paths.sistema()), sistema);
    // The temporary compaction copies must be gone once they have replaced the originals.
    EXPECT_FALSE(QFileInfo::exists(session.paths.veldaComp()));
    EXPECT_FALSE(QFileInfo::exists(session.paths.sistemaComp()));
}

INSTANTIATE_TEST_SUITE_P(Table, ClosingTest,
                         ::testing::Values(CierreCase{"menu_salir", [](MDI& m) { m.mnuSalir()->trigger(); }},
                                           CierreCase{"ctrl_q", [](MDI& m) { QTest::keyClick(&m, Qt::Key_Q, Qt::ControlModifier); }},
                                           CierreCase{"close_box", [](MDI& m) { m.close(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Closing, FailedCompactionSaysSoOnceAndKeepsTheFirstFileCompacted)
{
    TestHost host;
    Session& session = host.start();
    const ino_t velda = inodo(session.paths.velda());
    const ino_t sistema = inodo(session.paths.sistema());
    // Something in the way of the system database's temporary copy.
    ASSERT_TRUE(QDir().mkpath(QDir(session.paths.sistemaComp()).filePath(QStringLiteral("ocupado"))));
    MDI mdi(session, pantallaPrueba);
    Mensajes mensajes;

    // The window is closed without ever being shown; the closing work still runs.
    mdi.close();

    ASSERT_EQ(mensajes.recibidos.size(), 1u);
    // The failure is reported once as a Plain message, not as an Error.
    EXPECT_EQ(mensajes.recibidos[0].first, msg::Kind::Plain);
    EXPECT_EQ(mensajes.recibidos[0].second, QStringLiteral("No se pudo compactar la base"));
    // The velda database was compacted before the failure and keeps its new file; the system
    // database keeps its original inode.
    EXPECT_NE(inodo(session.paths.velda()), velda);
    EXPECT_EQ(inodo(session.paths.sistema()), sistema);
    EXPECT_FALSE(session.db.aplicacion.isOpen());
    // compactado() stays false when any part of the compaction fails.
    EXPECT_FALSE(mdi.compactado());
}

} // namespace
} // namespace velda
