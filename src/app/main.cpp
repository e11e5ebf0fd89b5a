// The desktop program. The host starts it with the agent's CUIT as its whole
// command line; "velda --app-dir DIR CUIT" names the application folder too.
// Without a CUIT (the desktop's menu entry) a start window offers the agents of
// the installation. "velda --help" and "velda --version" answer on the terminal,
// without a display.
//
// Environment:
//   VELDA_APP_DIR             application folder (default: the program's folder, or
//                             for an installed copy ~/.local/share/velda/app, see
//                             store/Settings.h); the host's meron.db is looked for in
//                             the folder above it
//   VELDA_DB_PASSWORD         database password (see store/Settings.h)
//   VELDA_MESSAGES_TO_STDERR  "1": every message goes to stderr, one line each
//                             ("velda-msg KIND: TEXT", CR/LF and "\" escaped), no boxes;
//                             "velda-state: principal" once the main window is up,
//                             "velda-state: agentes" when the start window shows,
//                             "velda-state: pantalla NAME" as VELDA_DEMO_SCREEN opens
//   VELDA_DEMO_WELCOME        "0": skip the welcome screen
//   VELDA_DEMO_SCREEN         name of a registered screen to open once the main window
//                             is up (see shell/ui/DemoScreens.h)
//   VELDA_CLOSE_AFTER_START   "1": close the main window as soon as it is up (runs the
//                             closing banner and the compaction), or the start window
//                             of a run without a CUIT, for scripted runs
//
// Exit status: 0 after a normal close, 1 when start-up fails, 2 when another copy
// of the program or a velda-cli command holds the application folder, 3 when the
// program closed but its files could not be compacted (or were found damaged).

#include "Pantallas.h"
#include "PantallasDemo.h"
#include "declarations/ui/FrmDatosAI.h"
#include "forms/ui/Ayuda.h"
#include "forms/ui/Escritorio.h"
#include "forms/ui/FormLib.h"
#include "forms/ui/MsgLib.h"
#include "printing/ui/FrmImpresion.h"
#include "shell/MsgIni.h"
#include "shell/Session.h"
#include "shell/Startup.h"
#include "shell/ui/Arranque.h"
#include "shell/ui/DemoScreens.h"
#include "shell/ui/FrmAcercaDe.h"
#include "shell/ui/FrmAgentes.h"
#include "shell/ui/FrmInicioMensaje.h"
#include "shell/ui/Icono.h"
#include "shell/ui/MDI.h"
#include "store/Lifecycle.h"
#include "store/Settings.h"

#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace velda;

enum Salida { Normal = 0, FalloInicio = 1, OtraCopia = 2, SinCompactar = 3 };

int g_senal[2] = {-1, -1};

void alRecibirSenal(int sig)
{
    const char c = char(sig);
    [[maybe_unused]] const auto n = ::write(g_senal[0], &c, 1);
}

QString escapo(const QString& texto)
{
    QString s = texto;
    s.replace(u'\\', QStringLiteral("\\\\")).replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
    return s;
}

// Every message as a line on stderr instead of a box; questions are answered No.
void mensajesAStderr()
{
    msg::setSink([](msg::Kind kind, const QString& text, const QString&) {
        static const char* nombres[] = {"error", "warning", "info", "question", "plain"};
        std::fprintf(stderr, "velda-msg %s: %s\n", nombres[int(kind)], escapo(text).toUtf8().constData());
        std::fflush(stderr);
        return false;
    });
}

// The agent data screen, with the screens the declaration list opens plugged in.
QWidget* pantallaAgente(QWidget* parent, Session& session)
{
    auto* pantalla = new FrmDatosAI(session, pantallasDeTrabajo(), parent);
    if (!pantalla->cargado()) { // the load failure was already shown
        delete pantalla;
        return nullptr;
    }
    return pantalla;
}

const char kUso[] = "Uso: velda [--app-dir CARPETA] [CUIT]\n"
                    "\n"
                    "Agentes de Información - Sistema de declaración de Empresas Constructoras y Corralones.\n"
                    "\n"
                    "  CUIT               el agente con el que se trabaja, como lo pasa el host; sin él, una\n"
                    "                     ventana de inicio ofrece los agentes con datos en la instalación\n"
                    "  --app-dir CARPETA  la carpeta de la aplicación (por omisión VELDA_APP_DIR; instalado,\n"
                    "                     ~/.local/share/velda/app)\n"
                    "  --help             muestra esta ayuda y termina\n"
                    "  --version          muestra la versión y termina\n"
                    "\n"
                    "Estado de salida: 0 al cerrar normalmente, 1 si el inicio falla, 2 si otra ejecución usa\n"
                    "la carpeta de la aplicación. La guía del usuario se abre con F1 en cualquier pantalla;\n"
                    "\"man velda\" describe las variables de entorno y los archivos.\n";

// "--help" or "--version" as the whole command line: answered here, before any
// window system is asked for. True when answered.
bool respondoEnTerminal(int argc, char** argv)
{
    QStringList argumentos;
    for (int i = 1; i < argc; ++i)
        argumentos << QString::fromLocal8Bit(argv[i]);
    QStringList linea;
    try {
        linea = leoArgumentos(argumentos).lineaComando;
    } catch (const Error&) {
        return false; // the program says what is wrong in its own way
    }
    if (linea == QStringList{QStringLiteral("--help")} || linea == QStringList{QStringLiteral("-h")}) {
        std::fputs(kUso, stdout);
        return true;
    }
    if (linea == QStringList{QStringLiteral("--version")}) {
        std::printf("velda %s\n", VELDA_VERSION);
        return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (respondoEnTerminal(argc, argv))
        return Normal;
    ajustoProceso();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velda"));
    // Window titles, message boxes included, end in the program's name.
    QApplication::setApplicationDisplayName(QStringLiteral("VELDA"));
    QApplication::setWindowIcon(iconoAplicacion());
    if (!cargoTraduccionesQt())
        std::fprintf(stderr, "velda: no se encontraron las traducciones de Qt al español (paquete qt6-translations-l10n); "
                             "los diálogos del sistema quedan en inglés\n");
    // Start-up and welcome screens come and go before the main window shows.
    QApplication::setQuitOnLastWindowClosed(false);
    if (qEnvironmentVariable("VELDA_MESSAGES_TO_STDERR") == u"1")
        mensajesAStderr();

    ArgumentosPrograma argumentos;
    try {
        argumentos = leoArgumentos(QCoreApplication::arguments().mid(1));
    } catch (const Error& e) {
        msg::showError(nullptr, e.message());
        return FalloInicio;
    }
    const QString appDir =
        argumentos.appDir.isEmpty() ? carpetaAplicacion(QCoreApplication::applicationDirPath()) : QDir(argumentos.appDir).absolutePath();

    // A second copy is refused before anything else. A lock left by a dead process is taken over.
    QLockFile lock(archivoCandado(appDir));
    if (!tomoCandado(lock)) {
        msg::plain(nullptr, kYaAbierta);
        return OtraCopia;
    }

    Session session(appDir);
    ayuda::fijoCarpetaAplicacion(appDir);
    instaloImpresion();
    // Started without a CUIT: the agent is chosen here, then the start runs as the host's would.
    if (argumentos.lineaComando.join(u' ').trimmed().isEmpty()) {
        FrmAgentes elijo(session.paths, session.settings);
        placeWindow(&elijo, 2, 2);
        if (qEnvironmentVariable("VELDA_MESSAGES_TO_STDERR") == u"1") {
            std::fprintf(stderr, "velda-state: agentes\n");
            std::fflush(stderr);
        }
        if (qEnvironmentVariable("VELDA_CLOSE_AFTER_START") == u"1")
            QTimer::singleShot(0, &elijo, &QDialog::reject);
        if (elijo.exec() != QDialog::Accepted)
            return Normal;
        argumentos.lineaComando = {elijo.linea()};
    }
    MDI mdi(session, pantallaAgente);

    FrmAcercaDe inicio(true);
    Inicio comoInicio = Inicio::Fallido;
    inicio.setSecuencia([&](FrmAcercaDe& pantalla) {
        comoInicio = ejecutoInicio(pantalla, session, argumentos.lineaComando);
        return comoInicio == Inicio::Listo;
    });
    if (inicio.exec() != QDialog::Accepted)
        return comoInicio == Inicio::EnUso ? OtraCopia : FalloInicio;

    mdi.pongoTitulo();
    if (qEnvironmentVariable("VELDA_DEMO_WELCOME") != u"0") {
        try {
            CMsgIni bienvenida(session.db.sistema);
            if (bienvenida.Activo) {
                FrmInicioMensaje pantalla(session.db.sistema);
                pantalla.exec();
            }
        } catch (const Error& e) {
            msg::showError(nullptr, e.message());
        }
    }
    mdi.cargoMenuBienvenida();
    mdi.abroPantallaAgente();

    // The operating system ending the program (logout, shutdown) closes it the way "Salir" does,
    // whatever screen is open, with nobody there to answer a message.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_senal) == 0) {
        auto* notifier = new QSocketNotifier(g_senal[1], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &mdi, [&mdi] {
            char c;
            [[maybe_unused]] const auto n = ::read(g_senal[1], &c, 1);
            mensajesAStderr();
            mdi.cierroSinPreguntas();
        });
        for (int sig : {SIGTERM, SIGHUP, SIGINT})
            std::signal(sig, alRecibirSenal);
    }
    QObject::connect(&mdi, &MDI::sistemaCerrado, &app, &QCoreApplication::quit, Qt::QueuedConnection);

    // Without a window manager "maximised" means nothing: fill the screen ourselves.
    if (const QScreen* pantalla = QGuiApplication::primaryScreen())
        mdi.setGeometry(pantalla->availableGeometry());
    mdi.showMaximized();
    if (qEnvironmentVariable("VELDA_MESSAGES_TO_STDERR") == u"1") {
        std::fprintf(stderr, "velda-state: principal\n");
        std::fflush(stderr);
    }

    registroPantallasDemo();
    const QString demo = qEnvironmentVariable("VELDA_DEMO_SCREEN");
    if (!demo.isEmpty())
        QTimer::singleShot(200, &mdi, [&mdi, demo] {
            if (qEnvironmentVariable("VELDA_MESSAGES_TO_STDERR") == u"1") {
                std::fprintf(stderr, "velda-state: pantalla %s\n", demo.toUtf8().constData());
                std::fflush(stderr);
            }
            if (!demo::abroPantallaDemo(demo, mdi))
                std::fprintf(stderr, "velda: pantalla de demostración desconocida '%s' (hay: %s)\n", demo.toUtf8().constData(),
                             demo::pantallas().join(QStringLiteral(", ")).toUtf8().constData());
        });
    if (qEnvironmentVariable("VELDA_CLOSE_AFTER_START") == u"1")
        QTimer::singleShot(0, &mdi, &QWidget::close);

    if (app.exec() != 0)
        return FalloInicio;
    return mdi.compactado() ? Normal : SinCompactar;
}
