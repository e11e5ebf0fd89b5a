/*
 * Implements the commands that work on the application folder's files: init, demo-host, compact,
 * backup and restore. demo-host builds a host folder from reference SQL and a settings file, and
 * removes the folders it made if it fails. compact, backup and restore first take both the desktop
 * program's lock file and the folder's RunLock through tomoCarpeta, retrying every 200 ms for up
 * to --wait seconds. Compaction errors are reworded into a reason the user can act on. Backup and
 * restore report progress as a line rewritten on the error stream.
 */
#include "Cli.h"

#include "store/Error.h"
#include "store/OutputFile.h"
#include "store/Respaldo.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>

namespace velda::cli {

namespace {

// Starting the context is the whole command; the agent's company name is printed to show which
// taxpayer was started.
int runInit(Context& ctx, const Options&)
{
    ctx.start();
    ctx.out << ctx.agent().razonSocial << "\n";
    return 0;
}

// Read and write for the owner only. It is used for the copied settings and, with ExeOwner added,
// for new folders.
constexpr QFileDevice::Permissions kSoloDueno = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

const QStringList& dataFiles()
{
    // These are the three files a reference data folder must hold; Settings::fileName() is the
    // settings file copied into the host.
    static const QStringList files = {QStringLiteral("meron.sql"), QStringLiteral("sistema.sql"), Settings::fileName()};
    return files;
}

QStringList missingIn(const QString& dir)
{
    QStringList missing;
    for (const QString& f : dataFiles())
        if (!QFileInfo(QDir(dir).filePath(f)).isFile())
            missing << f;
    return missing;
}

// The reference data travels with the program, in share/velda/data beside its bin
// folder (installed, and in the build tree alike).
QString installedData()
{
    // The path is resolved from the executable's folder, so bin/velda-cli finds
    // ../share/velda/data. cleanPath removes the .. before the path appears in messages.
    return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/velda/data")));
}

QString dataDir(const Options& opt)
{
    // --data takes precedence and must hold every file; otherwise the installed folder is used.
    // Either way, missing files are listed in a FileNotFound error before anything is built.
    if (opt.has(QStringLiteral("data"))) {
        const QString dir = opt.value(QStringLiteral("data"));
        const QStringList missing = missingIn(dir);
        if (!missing.isEmpty())
            throw Error(err::FileNotFound, QStringLiteral("Faltan datos de referencia en '%1': %2.")
                                               .arg(QDir::toNativeSeparators(dir), missing.join(QStringLiteral(", "))));
        return dir;
    }
    const QString installed = installedData();
    const QStringList missing = missingIn(installed);
    if (missing.isEmpty())
        return installed;
    throw Error(err::FileNotFound, QStringLiteral("No se encontraron los datos de referencia (%1) en %2. Instale el programa con sus datos "
                                                  "o indique la carpeta con --data.")
                                       .arg(missing.join(QStringLiteral(", ")), QDir::toNativeSeparators(installed)));
}

QString readText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(err::FileNotFound, QStringLiteral("No se encontró el archivo '%1'.").arg(QDir::toNativeSeparators(path)));
    // The file is read whole and decoded as UTF-8. Any failure to open is reported as
    // FileNotFound.
    return QString::fromUtf8(f.readAll());
}

// Folders made by this run, removed again when it fails so nothing empty is left behind.
class NewFolders {
public:
    // Walks up from the absolute path until an existing folder is found. For /srv/h/app with only
    // /srv present, the chain is /srv/h, then /srv/h/app. Each folder is created in that order
    // with owner-only permissions. made_ holds them newest first, so cleanup starts from the
    // deepest and a failure partway still covers what was made.
    void make(const QString& path)
    {
        QStringList chain;
        for (QString p = QDir::cleanPath(QDir(path).absolutePath()); !QFileInfo::exists(p); p = QFileInfo(p).path())
            chain.prepend(p);
        for (const QString& p : chain) {
            if (!QDir().mkdir(p, kSoloDueno | QFileDevice::ExeOwner))
                throw Error(err::Io, QStringLiteral("No se pudo crear la carpeta '%1'.").arg(QDir::toNativeSeparators(p)));
            made_.prepend(p);
        }
    }
    // Called once the command has succeeded, so the destructor removes nothing.
    void keep() { made_.clear(); }
    ~NewFolders()
    {
        // removeRecursively also deletes whatever this run put inside, such as the copied settings
        // or partly built databases.
        for (const QString& p : made_) {
            QDir d(p);
            d.removeRecursively();
        }
    }

private:
    QStringList made_;
};

int runDemoHost(Context& ctx, const Options& opt)
{
    if (opt.positional().size() != 1)
        throw Error(err::Rule, QStringLiteral("Indique la carpeta del host."));
    const QString data = dataDir(opt); // before anything is created
    const QDir host(opt.positional().front());
    NewFolders made;
    // Creates host/app and any missing parents above it.
    made.make(host.filePath(QStringLiteral("app")));
    const AppPaths paths(host.filePath(QStringLiteral("app")));
    // An existing settings file is left alone. A new copy is restricted to the owner right after
    // copying. A failed copy or a failed permission change stops the command before any database
    // is built.
    const QString ini = QDir(paths.appDir).filePath(Settings::fileName());
    // The settings carry the database password.
    if (!QFileInfo::exists(ini) && !(QFile::copy(QDir(data).filePath(Settings::fileName()), ini) && QFile::setPermissions(ini, kSoloDueno)))
        throw Error(err::Io, QStringLiteral("No se pudo copiar la configuración a '%1'.").arg(QDir::toNativeSeparators(ini)));
    const bool force = opt.has(QStringLiteral("force"));
    // The files are replaced under a running system otherwise.
    RunLock enUso;
    try {
        // Only an InUse refusal is reworded with the folder and advice to close the program; any
        // other error passes through unchanged.
        enUso.acquire(paths.appDir);
    } catch (const Error& e) {
        if (e.kind() != err::InUse)
            throw;
        throw Error(err::InUse,
                    QStringLiteral("La carpeta '%1' está en uso por el sistema: ciérrelo antes de crear o reemplazar las bases del host.")
                        .arg(QDir::toNativeSeparators(paths.appDir)));
    }
    // Without --force, an existing database is kept. Only the Sistema build gets a password, read
    // from the settings now present in the app folder.
    if (force || !QFileInfo::exists(paths.meron()))
        buildDatabaseFromSql(paths.meron(), readText(QDir(data).filePath(QStringLiteral("meron.sql"))), {});
    if (force || !QFileInfo::exists(paths.sistema()))
        buildDatabaseFromSql(paths.sistema(), readText(QDir(data).filePath(QStringLiteral("sistema.sql"))),
                             Settings(paths.appDir).databasePassword());
    // Reached only when every step succeeded; from here the new folders survive NewFolders'
    // destructor.
    made.keep();
    ctx.out << QDir::toNativeSeparators(paths.appDir) << "\n";
    return 0;
}

// Compaction needs the files to itself; the user is told which obstacle stood in its way.
QString motivoCompactacion(const Error& e, const QString& appDir)
{
    // An empty result means no known reason, and callers then keep the original message. For Io,
    // discoLleno is consulted for a path inside the folder, and a yes gives the same disk-full
    // text as DiskFull.
    switch (e.kind()) {
    case err::InUse:
    case err::ExclusiveInUse:
        return QStringLiteral("el sistema está abierto. Ciérrelo y vuelva a intentarlo.");
    case err::WrongPassword:
        return QStringLiteral("la contraseña de la base de datos no es válida (revise la clave en %1 o la variable VELDA_DB_PASSWORD).")
            .arg(QDir::toNativeSeparators(QDir(appDir).filePath(Settings::fileName())));
    case err::FileNotFound:
        return QStringLiteral("no se encontró la base de datos en %1.").arg(QDir::toNativeSeparators(appDir));
    case err::DiskFull:
        return kTextoDiscoLleno;
    case err::Io:
        if (discoLleno(QDir(appDir).filePath(QStringLiteral("x")), 0))
            return kTextoDiscoLleno;
        return QStringLiteral("error de disco al escribir la base compactada.");
    default:
        return {};
    }
}

// Takes the application folder for a command that works on its files as a whole:
// the desktop program holds velda.lock for as long as it runs, and the folder's
// mark keeps every other command out. While another run holds it, tries again
// for the seconds of --wait; then `queNoSeHizo` and why.
void tomoCarpeta(Context& ctx, QLockFile& lock, RunLock& enUso, const QString& queNoSeHizo)
{
    const QString appDir = ctx.paths().appDir;
    QElapsedTimer esperado;
    esperado.start();
    // Both locks must be held together. The lock file is taken first and released again when the
    // RunLock is in use, so no attempt keeps one while waiting for the other. Any RunLock error
    // other than InUse propagates, and the QLockFile destructor releases the file.
    for (;;) {
        if (tomoCandado(lock)) {
            try {
                enUso.acquire(appDir);
                return;
            } catch (const Error& e) {
                if (e.kind() != err::InUse)
                    throw;
                lock.unlock();
            }
        }
        // With --wait 0 the first failed attempt ends the loop. With --wait 3, attempts repeat
        // every 200 ms for about three seconds. The reason is the InUse text from
        // motivoCompactacion.
        if (esperado.elapsed() >= qint64(ctx.espera()) * 1000)
            throw Error(err::InUse, queNoSeHizo + QStringLiteral(": ") + motivoCompactacion(Error(err::InUse, {}), appDir));
        QThread::msleep(200);
    }
}

int runCompact(Context& ctx, const Options&)
{
    const QString appDir = ctx.paths().appDir;
    // Holding the lock also keeps the program from starting in the middle of the compaction.
    QLockFile lock(archivoCandado(appDir));
    // The RunLock is a member of the Connections later passed to cierroYCompacto, so the folder
    // stays marked through the compaction.
    Connections c;
    tomoCarpeta(ctx, lock, c.enUso, msg::kCompactFailed);
    const QString password = ctx.settings().databasePassword();
    try {
        cierroYCompacto(c, ctx.paths(), password);
    } catch (const Error& e) {
        // A known reason replaces the message under msg::kCompactFailed; otherwise the original
        // message stays. The kind is kept either way, so main chooses the same exit code.
        const QString motivo = motivoCompactacion(e, appDir);
        throw Error(e.kind(), motivo.isEmpty() ? e.message() : msg::kCompactFailed + QStringLiteral(": ") + motivo);
    }
    return 0;
}

// The progress of a backup or a restore on the error stream, a line rewritten in place.
AvanceRespaldo avanceEnLinea(Context& ctx)
{
    // ultimo is captured by value in a mutable lambda, so it persists across calls. A repeat of
    // the same step and percentage is not sent to ctx.progress again.
    return [&ctx, ultimo = QString()](const QString& paso, int porciento) mutable {
        const QString linea = QStringLiteral("%1 %2%").arg(paso).arg(porciento);
        if (linea != ultimo)
            ctx.progress(linea);
        ultimo = linea;
    };
}

int runBackup(Context& ctx, const Options& opt)
{
    sinArgumentosDesde(opt, 0);
    const QString carpeta = opt.value(QStringLiteral("out"));
    // --keep overrides the [respaldo] conservar setting. Either value below 1 is refused as a
    // usage error, including a setting of 0.
    const int conservar = opt.has(QStringLiteral("keep")) ? opt.integer(QStringLiteral("keep")) : ctx.settings().respaldo().conservar;
    if (conservar < 1)
        throw ErrorDeUso(QStringLiteral("El valor de --keep debe ser 1 o más."));
    const QString noSeHizo = QStringLiteral("No se hizo el respaldo");
    QLockFile lock(archivoCandado(ctx.paths().appDir));
    RunLock enUso;
    // Both locks are taken before VELDA.db's existence is checked.
    tomoCarpeta(ctx, lock, enUso, noSeHizo);
    const QString clave = ctx.settings().databasePassword();
    Database db;
    if (!QFileInfo::exists(ctx.paths().velda()))
        throw Error(err::FileNotFound, QStringLiteral("%1: no hay datos que respaldar en %2 (falta VELDA.db).")
                                           .arg(noSeHizo, QDir::toNativeSeparators(ctx.paths().appDir)));
    // VELDA.db is opened exclusively and read-only with create off, using the password from the
    // settings. respaldo then writes into carpeta, keeping conservar backups.
    db.open(ctx.paths().velda(), OpenOptions{.exclusive = true, .readOnly = true, .create = false, .password = clave});
    const QString archivo = respaldo(db, carpeta, conservar, clave, avanceEnLinea(ctx));
    // The progress line is closed before the result goes to standard output.
    ctx.endProgress();
    ctx.out << QDir::toNativeSeparators(archivo) << "\n";
    return 0;
}

int runRestore(Context& ctx, const Options& opt)
{
    sinArgumentosDesde(opt, 0);
    const QString archivo = opt.value(QStringLiteral("file"));
    QLockFile lock(archivoCandado(ctx.paths().appDir));
    RunLock enUso;
    tomoCarpeta(ctx, lock, enUso, QStringLiteral("No se restauró el respaldo"));
    // restauro receives the RunLock held above, and mensajeRestaurado turns its result into the
    // message.
    const ResultadoRestauracion r = restauro(ctx.paths(), enUso, archivo, ctx.settings().databasePassword(), avanceEnLinea(ctx));
    ctx.endProgress();
    ctx.out << mensajeRestaurado(r) << "\n";
    return 0;
}

} // namespace

// Only backup and restore carry a separate options text; demo-host puts its options in the usage
// string.
void registerStoreCommands(Commands& commands)
{
    commands[QStringLiteral("init")] = {
        QStringLiteral("Inicia el sistema sin pantallas: busca al contribuyente, crea, abre y vincula las bases; muestra la razón social."),
        QStringLiteral("init"), runInit};
    commands[QStringLiteral("demo-host")] = {
        QStringLiteral("Crea una carpeta de host de demostración: meron.db y app/Sistema.db con los datos de referencia."),
        QStringLiteral("demo-host CARPETA [--data CARPETA_DATOS] [--force]\n"
                       "  --data   carpeta con meron.sql, sistema.sql y velda.ini (por omisión, los datos instalados con el programa)\n"
                       "  --force  vuelve a crear las bases aunque existan"),
        runDemoHost};
    commands[QStringLiteral("compact")] = {QStringLiteral("Compacta VELDA.db y Sistema.db, después de revisar cada página de cada una; "
                                                          "una base dañada no se toca (el sistema debe estar cerrado)."),
                                           QStringLiteral("compact"), runCompact};
    commands[QStringLiteral("backup")] = {
        QStringLiteral("Respalda los datos (VELDA.db) en CARPETA como VELDA-respaldo-AAAAMMDD-HHMMSS.db, revisado antes de darlo por "
                       "hecho, y deja allí los N más nuevos; muestra la ruta del respaldo (el sistema debe estar cerrado)."),
        QStringLiteral("backup --out CARPETA [--keep N]"), runBackup,
        QStringLiteral("  --out CARPETA  la carpeta de los respaldos; se crea si falta\n"
                       "  --keep N       cuántos respaldos conservar en la carpeta, 1 o más; se borran los más viejos de nombre "
                       "VELDA-respaldo-... (por omisión, [respaldo] conservar de velda.ini, o 10)\n")};
    commands[QStringLiteral("restore")] = {
        QStringLiteral("Restaura un respaldo en lugar de VELDA.db, si es un respaldo sano de esta instalación; los datos que reemplaza "
                       "quedan aparte como VELDA-antes-de-restaurar-AAAAMMDD-HHMMSS.db (el sistema debe estar cerrado)."),
        QStringLiteral("restore --file RESPALDO"), runRestore,
        QStringLiteral("  --file RESPALDO  un respaldo hecho con backup o con Archivo > Respaldar datos... del sistema\n")};
}

} // namespace velda::cli
