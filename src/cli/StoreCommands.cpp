#include "Cli.h"

#include "store/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velda::cli {

namespace {

int runInit(Context& ctx, const QStringList&)
{
    ctx.start();
    ctx.out << ctx.agent().razonSocial << "\n";
    return 0;
}

QString defaultDataDir()
{
    // The binaries live in <build>/bin; the reference data beside the sources.
    const QDir exe(QCoreApplication::applicationDirPath());
    for (const QString& candidate : {exe.filePath(QStringLiteral("../../data")), exe.filePath(QStringLiteral("../data")),
                                     exe.filePath(QStringLiteral("../share/velda/data"))})
        if (QFileInfo::exists(QDir(candidate).filePath(QStringLiteral("sistema.sql"))))
            return QDir(candidate).absolutePath();
    return QDir::current().filePath(QStringLiteral("data"));
}

QString readText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(err::FileNotFound, QStringLiteral("No se encontró el archivo '%1'.").arg(path));
    return QString::fromUtf8(f.readAll());
}

int runDemoHost(Context& ctx, const QStringList& args)
{
    const Options opt(args, {QStringLiteral("force")});
    if (opt.positional().size() != 1)
        throw Error(err::Rule, QStringLiteral("Indique la carpeta del host."));
    const QDir host(opt.positional().front());
    const QString data = opt.value(QStringLiteral("data"), defaultDataDir());
    if (!QDir().mkpath(host.filePath(QStringLiteral("app"))))
        throw Error(err::Io, QStringLiteral("No se pudo crear la carpeta '%1'.").arg(host.path()));
    const AppPaths paths(host.filePath(QStringLiteral("app")));
    const QString ini = QDir(paths.appDir).filePath(Settings::fileName());
    if (!QFileInfo::exists(ini) && !QFile::copy(QDir(data).filePath(Settings::fileName()), ini))
        throw Error(err::Io, QStringLiteral("No se pudo copiar la configuración a '%1'.").arg(ini));
    const bool force = opt.has(QStringLiteral("force"));
    // The files are replaced under a running system otherwise.
    RunLock enUso;
    try {
        enUso.acquire(paths.appDir);
    } catch (const Error& e) {
        if (e.code() != err::InUse)
            throw;
        throw Error(err::InUse,
                    QStringLiteral("La carpeta '%1' está en uso por el sistema: ciérrelo antes de crear o reemplazar las bases del host.")
                        .arg(QDir::toNativeSeparators(paths.appDir)));
    }
    if (force || !QFileInfo::exists(paths.meron()))
        buildDatabaseFromSql(paths.meron(), readText(QDir(data).filePath(QStringLiteral("meron.sql"))), {});
    if (force || !QFileInfo::exists(paths.sistema()))
        buildDatabaseFromSql(paths.sistema(), readText(QDir(data).filePath(QStringLiteral("sistema.sql"))),
                             Settings(paths.appDir).databasePassword());
    ctx.out << paths.appDir << "\n";
    return 0;
}

int runCompact(Context& ctx, const QStringList&)
{
    const QString password = ctx.settings().databasePassword();
    Connections c;
    cierroYCompacto(c, ctx.paths(), password);
    return 0;
}

} // namespace

void registerStoreCommands(Commands& commands)
{
    commands[QStringLiteral("init")] = {
        QStringLiteral("Inicia el sistema sin pantallas: busca al contribuyente, crea, abre y vincula las bases; muestra la razón social."),
        QStringLiteral("init"), runInit};
    commands[QStringLiteral("demo-host")] = {
        QStringLiteral("Crea una carpeta de host de demostración: meron.db y app/Sistema.db con los datos de referencia."),
        QStringLiteral("demo-host CARPETA [--data CARPETA_DATOS] [--force]"), runDemoHost};
    commands[QStringLiteral("compact")] = {QStringLiteral("Compacta VELDA.db y Sistema.db (el sistema debe estar cerrado)."),
                                           QStringLiteral("compact"), runCompact};
}

} // namespace velda::cli
