#include "Cli.h"

#include "store/Error.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QDir>

#include <memory>

using namespace velda;

namespace {
const char* kUsage = "Uso: velda-cli [--app-dir CARPETA] [--cuit CUIT] ORDEN [opciones]\n"
                     "  --app-dir  carpeta de la aplicación (VELDA.db, Sistema.db; meron.db en la carpeta superior);\n"
                     "             por omisión la carpeta actual\n"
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
    cli::registerStoreCommands(commands);
    cli::registerDeclarationCommands(commands);
    cli::registerDetailCommands(commands);
    cli::registerGenerationCommands(commands);
    cli::registerImportCommands(commands);
    cli::registerPrintingCommands(commands);
    cli::registerFineCommands(commands);

    QString appDir = QDir::currentPath();
    QString cuit;
    while (!args.isEmpty() && args.front().startsWith(QStringLiteral("--"))) {
        const QString opt = args.takeFirst();
        if (opt == u"--help" || opt == u"-h") {
            args.clear();
            break;
        }
        if (args.isEmpty()) {
            QTextStream(stderr) << "Falta el valor de " << opt << "\n";
            return 2;
        }
        if (opt == u"--app-dir")
            appDir = args.takeFirst();
        else if (opt == u"--cuit")
            cuit = args.takeFirst();
        else {
            QTextStream(stderr) << "Opción desconocida: " << opt << "\n";
            return 2;
        }
    }
    if (args.isEmpty() || !commands.count(args.front())) {
        QTextStream out(args.isEmpty() ? stdout : stderr);
        if (!args.isEmpty())
            out << "Orden desconocida: " << args.front() << "\n";
        out << QString::fromUtf8(kUsage);
        for (const auto& [name, command] : commands)
            out << "  " << name.leftJustified(12) << command.summary << "\n";
        return args.isEmpty() ? 0 : 2;
    }

    const QString name = args.takeFirst();
    const cli::Command& command = commands.at(name);
    if (args.contains(QStringLiteral("--help"))) {
        QTextStream(stdout) << "Uso: velda-cli [--app-dir CARPETA] [--cuit CUIT] " << command.usage << "\n" << command.summary << "\n";
        return 0;
    }
    const auto usage = [&](const QString& why) {
        QTextStream err(stderr);
        err << why << "\n"
            << "Uso: velda-cli [--app-dir CARPETA] [--cuit CUIT] " << command.usage << "\n";
        return 2;
    };
    // An option the command does not know is refused, never ignored: a misspelt
    // one would otherwise leave its value at the default without a word.
    const QStringList conocidas = cli::opcionesDelUso(command.usage);
    for (const QString& a : args)
        if (a.startsWith(QStringLiteral("--")) && !conocidas.contains(a.mid(2)))
            return usage(QStringLiteral("Opción desconocida: %1").arg(a));
    cli::Context ctx(appDir, cuit);
    try {
        const int rc = command.run(ctx, args);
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
        return e.code() == err::InUse || e.code() == err::ExclusiveInUse ? 2 : 1;
    }
}
