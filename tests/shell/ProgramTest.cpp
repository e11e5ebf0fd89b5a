// The real program, run offscreen with its messages sent to stderr.
#include "common/Agente.h"
#include "common/Danios.h"
#include "common/Proceso.h"
#include "common/TestHost.h"
#include "shell/ConfigWin.h"
#include "shell/ui/Arranque.h"
#include "store/Integridad.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <map>
#include <sys/stat.h>

namespace velda {
namespace {

using test::TestHost;

struct Salida {
    int exitCode = -1;
    QStringList mensajes; // "kind: text"
};

// Messages on stderr, and none of the test's own variables that change how it starts.
test::ComoCorro comoVelda(const QString& appDir, const QMap<QString, QString>& extra)
{
    test::ComoCorro como{.variables = {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")},
                                       {QStringLiteral("VELDA_MESSAGES_TO_STDERR"), QStringLiteral("1")},
                                       {QStringLiteral("VELDA_APP_DIR"), appDir},
                                       {QStringLiteral("VELDA_DEMO_WELCOME"), QStringLiteral("0")},
                                       // A locale with the settings the regional checks want, so they stay quiet.
                                       {QStringLiteral("LC_ALL"), QStringLiteral("pt_BR.UTF-8")}},
                         .sinVariables = {QStringLiteral("VELDA_DB_PASSWORD"), QStringLiteral("VELDA_DEMO_SCREEN"),
                                          QStringLiteral("VELDA_CLOSE_AFTER_START")}};
    como.variables.insert(extra);
    return como;
}

QStringList mensajesDe(const QByteArray& stderrText)
{
    QStringList out;
    for (const QString& line : QString::fromUtf8(stderrText).split(u'\n')) {
        if (!line.startsWith(QStringLiteral("velda-msg ")))
            continue;
        QString text;
        const QString raw = line.mid(10);
        for (qsizetype i = 0; i < raw.size(); ++i) {
            if (raw[i] == u'\\' && i + 1 < raw.size()) {
                const QChar c = raw[++i];
                text += c == u'r' ? QChar(u'\r') : c == u'n' ? QChar(u'\n') : c;
            } else {
                text += raw[i];
            }
        }
        out << text;
    }
    return out;
}

// The program left running, for the tests that stop it themselves.
void inicio(QProcess& p, const QString& appDir, const QStringList& args, const QMap<QString, QString>& extra = {})
{
    p.setProcessEnvironment(test::entornoPara(comoVelda(appDir, extra)));
    p.start(QStringLiteral(VELDA_BIN), args);
    ASSERT_TRUE(p.waitForStarted(10000));
}

Salida ejecuto(const QString& appDir, const QStringList& args, const QMap<QString, QString>& extra = {})
{
    const test::Corrida r = test::corro(QStringLiteral(VELDA_BIN), args, comoVelda(appDir, extra));
    return Salida{r.code, mensajesDe(r.err.toUtf8())};
}

// Every file under the host with its size and modification time.
std::map<QString, std::pair<qint64, qint64>> foto(const QString& root)
{
    std::map<QString, std::pair<qint64, qint64>> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo fi = it.fileInfo();
        files[fi.absoluteFilePath()] = {fi.size(), fi.lastModified().toMSecsSinceEpoch()};
    }
    return files;
}

ino_t inodo(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

const QString kCuit = QStringLiteral("30712345671");
const QString kNoAbre = QStringLiteral("No se pudo abrir la base de datos del sistema.\r\nLa aplicación se cerrará.");
const QString kEnUso = QStringLiteral("No se pudo iniciar el sistema porque otro usuario está utilizando la base de datos. Posiblemente el "
                                      "sistema ya esté ejecutándose.");

struct FalloCase {
    const char* name;
    QStringList args;
    std::function<void(TestHost&)> preparo; // may leave something held for the run
    int exitCode;
    QString mensaje; // "kind: text"; a trailing "*" matches any end
};
void PrintTo(const FalloCase& c, std::ostream* os)
{
    *os << c.name;
}

// Resources a case holds while the program runs.
struct Retenido {
    std::unique_ptr<Database> db;
    std::unique_ptr<QLockFile> lock;
    std::unique_ptr<RunLock> corrida;
};
Retenido& retenido()
{
    static Retenido r;
    return r;
}

class StartupFailureTest : public ::testing::TestWithParam<FalloCase> {};

TEST_P(StartupFailureTest, ShowsItsMessageEndsAndTouchesNoFile)
{
    const FalloCase& c = GetParam();
    TestHost host;
    if (c.preparo)
        c.preparo(host);
    const auto antes = foto(host.root());

    const Salida s = ejecuto(host.appDir(), c.args);

    EXPECT_EQ(s.exitCode, c.exitCode);
    ASSERT_EQ(s.mensajes.size(), 1) << s.mensajes.join(u'|').toStdString();
    if (c.mensaje.endsWith(u'*'))
        EXPECT_TRUE(s.mensajes.front().startsWith(c.mensaje.chopped(1))) << s.mensajes.front().toStdString();
    else
        EXPECT_EQ(s.mensajes.front(), c.mensaje);
    EXPECT_EQ(foto(host.root()), antes);
    retenido() = {};
}

void retengoBase(TestHost& host, bool velda)
{
    const AppPaths paths(host.appDir());
    comprueboYCreoBase(paths, test::kTestPassword);
    retenido() = {};
    retenido().db = std::make_unique<Database>();
    retenido().db->open(velda ? paths.velda() : paths.sistema(),
                        OpenOptions{.exclusive = true, .readOnly = false, .create = false, .password = test::kTestPassword});
}

INSTANTIATE_TEST_SUITE_P(
    Table, StartupFailureTest,
    ::testing::Values(
        FalloCase{"unknown_cuit",
                  {QStringLiteral("20999999990")},
                  {},
                  1,
                  QStringLiteral("error: Imposible localizar los datos del contribuyente 20999999990")},
        // The lookup compares the whole line; a quote in it stays a value.
        FalloCase{"non_numeric",
                  {QStringLiteral("abc'"), QStringLiteral("or"), QStringLiteral("'1'='1")},
                  {},
                  1,
                  QStringLiteral("error: Imposible localizar los datos del contribuyente abc' or '1'='1")},
        FalloCase{"missing_meron",
                  {kCuit},
                  [](TestHost& h) { QFile::remove(AppPaths(h.appDir()).meron()); },
                  1,
                  QStringLiteral("error: No se encontró el archivo*")},
        FalloCase{"missing_sistema",
                  {kCuit},
                  [](TestHost& h) { QFile::remove(AppPaths(h.appDir()).sistema()); },
                  1,
                  QStringLiteral("error: ") + kNoAbre},
        FalloCase{"velda_held_elsewhere", {kCuit}, [](TestHost& h) { retengoBase(h, true); }, 2, QStringLiteral("info: ") + kEnUso},
        FalloCase{"sistema_held_elsewhere", {kCuit}, [](TestHost& h) { retengoBase(h, false); }, 2, QStringLiteral("info: ") + kEnUso},
        // A velda-cli command at work in the folder.
        FalloCase{"folder_held_by_a_command",
                  {kCuit},
                  [](TestHost& h) {
                      retenido() = {};
                      retenido().corrida = std::make_unique<RunLock>();
                      retenido().corrida->acquire(h.appDir());
                  },
                  2,
                  QStringLiteral("info: ") + kEnUso},
        FalloCase{"second_instance",
                  {kCuit},
                  [](TestHost& h) {
                      retenido() = {};
                      retenido().lock = std::make_unique<QLockFile>(QDir(h.appDir()).filePath(QStringLiteral("velda.lock")));
                      ASSERT_TRUE(retenido().lock->tryLock(0));
                  },
                  2,
                  QStringLiteral("plain: La aplicación ya está abierta.")}),
    [](const auto& info) { return std::string(info.param.name); });

// The desktop's menu entry runs the program without a CUIT: the start window
// shows (and leaving it ends the program normally), even without the host's files.
TEST(ProgramRun, WithoutACuitTheStartWindowShows)
{
    TestHost host;
    for (const QStringList& args : {QStringList{}, QStringList{QStringLiteral("  ")}}) {
        const test::Corrida r = test::corro(QStringLiteral(VELDA_BIN), args,
                                            comoVelda(host.appDir(), {{QStringLiteral("VELDA_CLOSE_AFTER_START"), QStringLiteral("1")}}));
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("velda-state: agentes"))) << r.err.toStdString();
        EXPECT_EQ(mensajesDe(r.err.toUtf8()), QStringList());
    }
    QTemporaryDir vacia;
    const test::Corrida r = test::corro(QStringLiteral(VELDA_BIN), {},
                                        comoVelda(vacia.path(), {{QStringLiteral("VELDA_CLOSE_AFTER_START"), QStringLiteral("1")}}));
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("velda-state: agentes"))) << r.err.toStdString();
}

// "--help" and "--version" answer on the terminal, where no display may be.
TEST(ProgramRun, HelpAndVersionWithoutADisplay)
{
    const test::ComoCorro sinPantalla{
        .sinVariables = {QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("QT_QPA_PLATFORM")}};
    for (const QStringList& args : {QStringList{QStringLiteral("--help")}, QStringList{QStringLiteral("-h")},
                                    QStringList{QStringLiteral("--app-dir"), QStringLiteral("/nada"), QStringLiteral("--help")}}) {
        const test::Corrida r = test::corro(QStringLiteral(VELDA_BIN), args, sinPantalla);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("Uso: velda [--app-dir CARPETA] [CUIT]\n"))) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("--version"))) << r.out.toStdString();
        EXPECT_EQ(r.err, QString());
    }
    const test::Corrida r = test::corro(QStringLiteral(VELDA_BIN), {QStringLiteral("--version")}, sinPantalla);
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^velda \\d+\\.\\d+\\.\\d+\n$")).match(r.out).hasMatch()) << r.out.toStdString();
}

TEST(ProgramRun, StartsClosesAndCompactsLeavingNoTemporaryFile)
{
    TestHost host;
    const AppPaths paths(host.appDir());
    // A leftover of an interrupted exit is cleared, never used.
    QFile stale(paths.veldaComp());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("basura");
    stale.close();
    const ino_t sistemaAntes = inodo(paths.sistema());

    const Salida s = ejecuto(host.appDir(), {kCuit}, {{QStringLiteral("VELDA_CLOSE_AFTER_START"), QStringLiteral("1")}});

    EXPECT_EQ(s.exitCode, 0);
    EXPECT_EQ(s.mensajes, QStringList());
    EXPECT_TRUE(QFileInfo::exists(paths.velda()));
    EXPECT_FALSE(QFileInfo::exists(paths.veldaComp()));
    EXPECT_FALSE(QFileInfo::exists(paths.sistemaComp()));
    EXPECT_FALSE(QFileInfo::exists(QDir(host.appDir()).filePath(QStringLiteral("velda.lock"))));
    // Compaction writes a new file in place of the old one.
    EXPECT_NE(inodo(paths.sistema()), sistemaAntes);
    // Both files still open with the password after their compaction.
    Database db;
    EXPECT_NO_THROW(
        db.open(paths.sistema(), OpenOptions{.exclusive = false, .readOnly = true, .create = false, .password = test::kTestPassword}));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM MsgConfig")).toInt(), 1);
    db.close();
    EXPECT_NO_THROW(
        db.open(paths.velda(), OpenOptions{.exclusive = false, .readOnly = true, .create = false, .password = test::kTestPassword}));
}

// "velda --app-dir DIR CUIT" names the folder, over VELDA_APP_DIR; the CUIT stays
// the whole command line the lookup compares.
TEST(ProgramRun, AppDirOnTheCommandLine)
{
    TestHost host;
    QTemporaryDir vacia;
    const QString app = QDir(vacia.path()).filePath(QStringLiteral("app"));
    const QMap<QString, QString> cierra = {{QStringLiteral("VELDA_CLOSE_AFTER_START"), QStringLiteral("1")}};
    for (const QStringList& args : {QStringList{QStringLiteral("--app-dir"), host.appDir(), kCuit},
                                    QStringList{QStringLiteral("--app-dir=") + host.appDir(), kCuit}}) {
        const Salida s = ejecuto(app, args, cierra);
        EXPECT_EQ(s.exitCode, 0) << s.mensajes.join(u'|').toStdString();
        EXPECT_EQ(s.mensajes, QStringList());
        EXPECT_TRUE(QFileInfo::exists(AppPaths(host.appDir()).velda()));
    }
    // A folder without the host's files says how to make them, and stays as it was.
    Salida s = ejecuto(host.appDir(), {QStringLiteral("--app-dir"), app, kCuit}, cierra);
    EXPECT_EQ(s.exitCode, 1);
    EXPECT_EQ(s.mensajes, QStringList(QStringLiteral("error: ") + sinArchivosDelHost(AppPaths(app))));
    EXPECT_FALSE(QFileInfo::exists(app));
    s = ejecuto(host.appDir(), {QStringLiteral("--app-dir")}, cierra);
    EXPECT_EQ(s.exitCode, 1);
    EXPECT_EQ(s.mensajes, QStringList(QStringLiteral("error: Falta el valor de --app-dir")));
}

// Away from a Windows desktop there is no regional setting the messages could
// send the user to, and our own reading and writing ignore the locale: start-up
// says nothing, whatever the locale (the Windows side is ConfigWinTest's).
TEST(ProgramRun, RegionalSettingsNeverNagOffWindows)
{
    if (kEscritorioWindows)
        GTEST_SKIP() << "Windows desktops do warn";
    for (const char* locale : {"en_US.UTF-8", "es_AR.UTF-8"}) {
        TestHost host;
        const Salida s = ejecuto(
            host.appDir(), {kCuit},
            {{QStringLiteral("VELDA_CLOSE_AFTER_START"), QStringLiteral("1")}, {QStringLiteral("LC_ALL"), QString::fromLatin1(locale)}});
        EXPECT_EQ(s.exitCode, 0) << locale;
        EXPECT_EQ(s.mensajes, QStringList()) << locale;
        EXPECT_TRUE(QFileInfo::exists(AppPaths(host.appDir()).velda())) << locale;
    }
}

bool esperoLinea(QProcess& p, const QByteArray& linea, QByteArray& leido)
{
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < 60000 && p.state() == QProcess::Running) {
        p.waitForReadyRead(200);
        leido += p.readAllStandardError();
        if (leido.contains(linea))
            return true;
    }
    return false;
}

TEST(ProgramRun, RunningCopyRefusesASecondAndItsStaleLockDoesNotBlock)
{
    TestHost host;
    QProcess primera;
    inicio(primera, host.appDir(), {kCuit});
    QByteArray leido;
    ASSERT_TRUE(esperoLinea(primera, "velda-state: principal", leido)) << leido.toStdString();

    const Salida segunda = ejecuto(host.appDir(), {kCuit});
    EXPECT_EQ(segunda.exitCode, 2);
    EXPECT_EQ(segunda.mensajes, QStringList({QStringLiteral("plain: La aplicación ya está abierta.")}));

    // Killed outright: its lock file stays behind with a dead process in it.
    primera.kill();
    primera.waitForFinished(10000);
    ASSERT_TRUE(QFileInfo::exists(QDir(host.appDir()).filePath(QStringLiteral("velda.lock"))));

    const Salida tercera = ejecuto(host.appDir(), {kCuit}, {{QStringLiteral("VELDA_CLOSE_AFTER_START"), QStringLiteral("1")}});
    EXPECT_EQ(tercera.exitCode, 0);
    EXPECT_EQ(tercera.mensajes, QStringList());
}

TEST(ProgramRun, TerminationByTheSystemClosesAndCompactsOnce)
{
    TestHost host;
    const AppPaths paths(host.appDir());
    QProcess p;
    inicio(p, host.appDir(), {kCuit});
    QByteArray leido;
    ASSERT_TRUE(esperoLinea(p, "velda-state: principal", leido)) << leido.toStdString();
    const ino_t veldaAntes = inodo(paths.velda());

    p.terminate();
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_NE(inodo(paths.velda()), veldaAntes);
    EXPECT_FALSE(QFileInfo::exists(paths.veldaComp()));
    EXPECT_FALSE(QFileInfo::exists(paths.sistemaComp()));
    EXPECT_FALSE(QFileInfo::exists(QDir(host.appDir()).filePath(QStringLiteral("velda.lock"))));
}

// Logout or shutdown with a screen open: the program closes as "Salir" does
// (the screen, the databases compacted, the lock), without a message waiting
// for a click, and ends.
TEST(ProgramRun, TheSystemEndingItWithAScreenOpenClosesAsSalirDoes)
{
    for (int senal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(senal));
        TestHost host;
        test::inicioConDeclaracion(host, 1, QStringLiteral("Corralón Ñandú S.A."));
        test::agregoVentas(host.session().db.aplicacion, 5);
        host.stop();
        const AppPaths paths(host.appDir());
        const ino_t veldaAntes = inodo(paths.velda());
        QProcess p;
        inicio(p, host.appDir(), {kCuit}, {{QStringLiteral("VELDA_DEMO_SCREEN"), QStringLiteral("detalle")}});
        QByteArray leido;
        ASSERT_TRUE(esperoLinea(p, "velda-state: pantalla detalle", leido)) << leido.toStdString();
        QThread::msleep(500); // the screen up and waiting for the user

        ::kill(pid_t(p.processId()), senal);
        ASSERT_TRUE(p.waitForFinished(60000));
        leido += p.readAllStandardError();
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << leido.toStdString();
        EXPECT_EQ(mensajesDe(leido), QStringList());
        EXPECT_NE(inodo(paths.velda()), veldaAntes);
        EXPECT_FALSE(QFileInfo::exists(paths.veldaComp()));
        EXPECT_FALSE(QFileInfo::exists(QDir(host.appDir()).filePath(QStringLiteral("velda.lock"))));
    }
}

// Damaged data is neither used nor compacted, and its bytes stay as they were.
// Damage the quick check at opening finds is refused at start, with the offer to
// restore a backup (declined here: the program ends); damage only the full check
// finds is found at closing, which compacts nothing and ends with status 3.
TEST(ProgramRun, DamagedDataIsNeitherUsedNorCompacted)
{
    struct Caso {
        const char* nombre;
        std::function<void(const QString& velda)> danio;
        int exitCode;
        QString mensaje; // %1: the damage message
    };
    const Caso casos[] = {
        {"hoja_borrada_al_iniciar", [](const QString& v) { test::borroParteDeUnaHoja(v, "DatosCorralones"); }, 1,
         QStringLiteral("question: %1\r\n\r\n¿Desea restaurar un respaldo ahora?")},
        {"bit_cambiado_al_cerrar", [](const QString& v) { test::cambioUnBit(v, "DatosCorralones", "30712345671"); }, 3,
         QStringLiteral("error: %1")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TestHost host;
        test::inicioConDeclaracion(host, 1, QStringLiteral("Corralón Ñandú S.A."));
        test::agregoVentas(host.session().db.aplicacion, 3000);
        host.stop();
        const AppPaths paths(host.appDir());
        c.danio(paths.velda());
        const QByteArray danado = test::bytesDe(paths.velda());

        const Salida s = ejecuto(host.appDir(), {kCuit}, {{QStringLiteral("VELDA_CLOSE_AFTER_START"), QStringLiteral("1")}});

        EXPECT_EQ(s.exitCode, c.exitCode);
        EXPECT_EQ(s.mensajes, QStringList(c.mensaje.arg(mensajeDanada(paths.velda()))));
        EXPECT_EQ(test::bytesDe(paths.velda()), danado);
    }
}

} // namespace
} // namespace velda
