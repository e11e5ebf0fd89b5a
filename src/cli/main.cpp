/*
 * Entry point of velda-cli. It reads the global options, picks the command by name, parses that
 * command's options and runs it with a Context, mapping every outcome to exit status 0, 1 or 2. A
 * GUI application is created only when an argument is report or --form, since drawing needs fonts;
 * otherwise a core application is used. Global parse errors, unknown commands and command usage
 * errors print usage and return 2. Errors thrown by a command print their message and return 2 for
 * file errors or a folder in use, and 1 otherwise.
 */
#include "Cli.h"

#include "shell/Startup.h"
#include "store/Error.h"
#include "store/Settings.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <memory>

#include <unistd.h>

using namespace velda;

namespace {
// Header of the general usage; uso() appends one line per registered command.
const char* kUsage = "Uso: velda-cli [--app-dir CARPETA] [--cuit CUIT] [--wait SEGUNDOS] [--progress] ORDEN [opciones]\n"
                     "       velda-cli --version | --help\n"
                     "  --app-dir   carpeta de la aplicación (VELDA.db, Sistema.db; meron.db en la carpeta superior);\n"
                     "              por omisión, la misma que usa velda (VELDA_APP_DIR, la carpeta del programa o,\n"
                     "              instalado, ~/.local/share/velda/app)\n"
                     "  --cuit      la línea de comando con que el host inicia el sistema (la C.U.I.T. del agente)\n"
                     "  --wait      mientras otra copia del sistema o de velda-cli tiene la carpeta, la espera hasta\n"
                     "              SEGUNDOS (un número entero) antes de rechazar la orden; sin ella, la rechaza enseguida\n"
                     "  --progress  muestra el avance de los trabajos largos aunque la salida de errores no sea una terminal\n"
                     "Un archivo nombrado \"-\" es la entrada o la salida estándar. Cada orden acepta --help.\n"
                     "Estado de salida: 0 hecho; 1 rechazado o fallido; 2 error de uso, carpeta en uso o un archivo nombrado que no se\n"
                     "usa como está (existe sin --overwrite; en import, check y export, uno que no se puede leer o escribir).\n\n"
                     "Órdenes:\n";

// Qt's own notices (a runtime folder, a font) are not the command's output; VELDA_DEBUG shows them.
void avisosDeQt(QtMsgType tipo, const QMessageLogContext&, const QString& texto)
{
    // The handler writes straight to stderr, because it is installed before any Context exists.
    if (tipo == QtCriticalMsg || tipo == QtFatalMsg || qEnvironmentVariableIsSet("VELDA_DEBUG"))
        QTextStream(stderr) << texto << "\n";
}

} // namespace

int main(int argc, char** argv)
{
    ajustoProceso();
    // Drawing a report needs fonts, hence a GUI application; without a display it draws offscreen.
    bool dibuja = false;
    // Any argument equal to report or --form counts, wherever it appears.
    for (int i = 1; i < argc; ++i)
        dibuja = dibuja || QByteArrayView(argv[i]) == "report" || QByteArrayView(argv[i]) == "--form";
    // offscreen is set only when QT_QPA_PLATFORM is unset or empty, so a user's choice is kept. It
    // must be set before the application object is created.
    if (dibuja && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Installed before the application is constructed, so startup notices pass through the filter
    // too.
    qInstallMessageHandler(avisosDeQt);
    std::unique_ptr<QCoreApplication> aplicacion(dibuja ? new QGuiApplication(argc, argv) : new QCoreApplication(argc, argv));
    QCoreApplication& app = *aplicacion;
    QStringList args = app.arguments().mid(1);

    cli::Commands commands;
    cli::registerAllCommands(commands);

    const auto uso = [&commands](QTextStream& out) {
        out << QString::fromUtf8(kUsage);
        for (const auto& [name, command] : commands)
            out << "  " << name.leftJustified(12) << command.summary << "\n";
    };
    cli::Options globales;
    try {
        // Only app-dir, cuit and wait take values, and progress and version are flags. The command
        // name and its arguments come back in positional().
        globales = cli::Options(args,
                                cli::Sintaxis{.conValor = {QStringLiteral("app-dir"), QStringLiteral("cuit"), QStringLiteral("wait")},
                                              .marcas = {QStringLiteral("progress"), QStringLiteral("version")}},
                                true);
        // --wait 0 is allowed and means no waiting; a negative value is a usage error.
        if (globales.has(QStringLiteral("wait")) && globales.integer(QStringLiteral("wait")) < 0)
            throw cli::ErrorDeUso(QStringLiteral("--wait debe ser un número de segundos."));
    } catch (const Error& e) {
        QTextStream err(stderr);
        err << e.message() << "\n";
        uso(err);
        return 2;
    }
    if (globales.has(QStringLiteral("version"))) {
        QTextStream(stdout) << "velda-cli " << VELDA_VERSION << "\n";
        return 0;
    }
    args = globales.positional();
    // With no command, or with --help, usage goes to stdout with exit 0; an unknown name sends it
    // to stderr with exit 2.
    if (globales.helpAsked() || args.isEmpty() || !commands.count(args.front())) {
        const bool desconocida = !globales.helpAsked() && !args.isEmpty();
        QTextStream out(desconocida ? stderr : stdout);
        if (desconocida)
            out << "Orden desconocida: " << args.front() << "\n";
        uso(out);
        return desconocida ? 2 : 0;
    }
    // Without --app-dir, carpetaAplicacion derives the folder from the executable's folder.
    const QString appDir = globales.has(QStringLiteral("app-dir")) ? globales.value(QStringLiteral("app-dir"))
                                                                   : carpetaAplicacion(QCoreApplication::applicationDirPath());
    const QString cuit = globales.value(QStringLiteral("cuit"), {});

    const QString name = args.takeFirst();
    const cli::Command& command = commands.at(name);
    // The synopsis is shown both on usage errors and for a command's --help.
    const QString sinopsis = QStringLiteral("Uso: velda-cli [--app-dir CARPETA] [--cuit CUIT] ") + command.usage;
    const auto usage = [&](const QString& why) {
        QTextStream(stderr) << why << "\n" << sinopsis << "\n";
        return 2;
    };
    cli::Options opt;
    try {
        opt = cli::leoOrden(name, command, args);
    } catch (const cli::ErrorDeUso& e) {
        return usage(e.message());
    }
    if (opt.helpAsked()) {
        QTextStream out(stdout);
        out << sinopsis << "\n" << command.summary << "\n";
        if (!command.opciones.isEmpty())
            out << "\nOpciones:\n" << command.opciones;
        // Older option names that are still accepted are listed as aliases of their current names.
        for (const auto& [antigua, nueva] : command.antiguas)
            out << QStringLiteral("  --%1  nombre antiguo de --%2; todavía se acepta\n").arg(antigua, nueva);
        return 0;
    }
    // Progress is shown with --progress or when stderr is a terminal; the wait defaults to 0
    // seconds.
    cli::Context ctx(appDir, cuit, globales.has(QStringLiteral("progress")) || ::isatty(STDERR_FILENO),
                     globales.has(QStringLiteral("wait")) ? globales.integer(QStringLiteral("wait")) : 0);
    try {
        // finish() runs on every way out of the command, including both error handlers.
        const int rc = command.run(ctx, opt);
        ctx.finish();
        return rc;
    } catch (const cli::ErrorDeUso& e) {
        ctx.finish();
        return usage(e.message());
    } catch (const Error& e) {
        // Standard output is flushed and the progress line ended first, so the error message
        // follows any partial output instead of mixing with it.
        ctx.out.flush();
        ctx.endProgress();
        ctx.err << e.message() << "\n";
        ctx.err.flush();
        ctx.finish();
        // Another run holding the folder is not the command's fault: the same code as a second copy of the program.
        const bool deArchivo = dynamic_cast<const cli::ErrorDeArchivo*>(&e) != nullptr;
        return deArchivo || e.kind() == err::InUse || e.kind() == err::ExclusiveInUse ? 2 : 1;
    }
}
