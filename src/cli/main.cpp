#include "Cli.h"

#include "store/Error.h"
#include "store/Settings.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <memory>

using namespace velda;

namespace {
const char* kUsage = "Uso: velda-cli [--app-dir CARPETA] [--cuit CUIT] ORDEN [opciones]\n"
                     "  --app-dir  carpeta de la aplicación (VELDA.db, Sistema.db; meron.db en la carpeta superior);\n"
                     "             por omisión, la misma que usa velda (VELDA_APP_DIR, la carpeta del programa o,\n"
                     "             instalado, ~/.local/share/velda/app)\n"
                     "  --cuit     la línea de comando con que el host inicia el sistema (la C.U.I.T. del agente)\n"
                     "Cada orden acepta --help.\n\nÓrdenes:\n";
}

int main(int argc, char** argv)
{
    // Drawing a report needs fonts, hence a GUI application; without a display it draws offscreen.
    bool dibuja = false;
    for (int i = 1; i < argc; ++i)
        dibuja = dibuja || QByteArrayView(argv[i]) == "report" || QByteArrayView(argv[i]) == "--form";
    if (dibuja && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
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
        globales = cli::Options(args, cli::Sintaxis{.conValor = {QStringLiteral("app-dir"), QStringLiteral("cuit")}}, true);
    } catch (const cli::ErrorDeUso& e) {
        QTextStream err(stderr);
        err << e.message() << "\n";
        uso(err);
        return 2;
    }
    args = globales.positional();
    if (globales.helpAsked() || args.isEmpty() || !commands.count(args.front())) {
        const bool desconocida = !globales.helpAsked() && !args.isEmpty();
        QTextStream out(desconocida ? stderr : stdout);
        if (desconocida)
            out << "Orden desconocida: " << args.front() << "\n";
        uso(out);
        return desconocida ? 2 : 0;
    }
    const QString appDir = globales.has(QStringLiteral("app-dir")) ? globales.value(QStringLiteral("app-dir"))
                                                                   : carpetaAplicacion(QCoreApplication::applicationDirPath());
    const QString cuit = globales.value(QStringLiteral("cuit"), {});

    const QString name = args.takeFirst();
    const cli::Command& command = commands.at(name);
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
        QTextStream(stdout) << sinopsis << "\n" << command.summary << "\n";
        return 0;
    }
    cli::Context ctx(appDir, cuit);
    try {
        const int rc = command.run(ctx, opt);
        ctx.finish();
        return rc;
    } catch (const cli::ErrorDeUso& e) {
        ctx.finish();
        return usage(e.message());
    } catch (const Error& e) {
        ctx.out.flush();
        ctx.endProgress();
        ctx.err << e.message() << "\n";
        ctx.err.flush();
        ctx.finish();
        // Another run holding the folder is not the command's fault: the same code as a second copy of the program.
        return e.kind() == err::InUse || e.kind() == err::ExclusiveInUse ? 2 : 1;
    }
}
