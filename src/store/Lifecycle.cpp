/*
 * Opens, creates, checks and compacts the installation's database files while keeping other runs
 * out of the folder. A run marks the folder with RunLock; the desktop program also holds the
 * QLockFile named by archivoCandado. abroBases then opens VELDA.db and Sistema.db into
 * Connections, vinculoTablas links Sistema.db's reference tables through VELDA.db's connection,
 * and creoConsultas adds the report views. cierroYCompacto closes every connection and compacts
 * both files. New files from comprueboYCreoBase or buildDatabaseFromSql are built under a ".nuevo"
 * name and renamed into place only once complete, so the real name never holds a half-built file.
 */
#include "Lifecycle.h"

#include "Archivos.h"
#include "Compaction.h"
#include "Integridad.h"
#include "Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace velda {

void RunLock::acquire(const QString& appDir)
{
    if (fd_ >= 0)
        return;
    // The folder itself carries the mark: no file to leave behind or to lose.
    const int fd = ::open(QFile::encodeName(appDir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // O_CLOEXEC keeps a program started by this process from inheriting the descriptor, and with
    // it the lock. A folder that cannot be opened is reported as err::FileNotFound.
    if (fd < 0)
        throw Error(err::FileNotFound, msg::kCannotOpen);
    // LOCK_NB makes flock fail at once instead of waiting. errno is copied before close, which may
    // change it. EWOULDBLOCK means another process holds the folder; any other errno is an I/O
    // failure. In both cases the descriptor is closed, so nothing stays open.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK)
            throw Error(err::InUse, msg::kInUse);
        throw Error(err::Io, msg::kCannotOpen);
    }
    // The lock lasts as long as this descriptor: release closing it, or the process ending, drops
    // it. fd_ at -1 means not held.
    fd_ = fd;
}

void RunLock::release()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

QString archivoCandado(const QString& appDir)
{
    return QDir(appDir).filePath(QStringLiteral("velda.lock"));
}

bool tomoCandado(QLockFile& lock)
{
    lock.setStaleLockTime(0); // age alone never makes a running copy's lock stale
    if (lock.tryLock(0)) {
        // Once the lock is taken, only its owner may read or write the lock file.
        QFile::setPermissions(lock.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return true;
    }
    // Only LockFailedError, meaning another process holds the lock, gives false. Errors such as
    // missing permission give true, so the start goes on.
    return lock.error() != QLockFile::LockFailedError;
}

// The folder is made absolute once, so a later change of the working directory does not move the
// files.
AppPaths::AppPaths(const QString& dir) : appDir(QDir(dir).absolutePath()) {}
QString AppPaths::velda() const
{
    return QDir(appDir).filePath(QStringLiteral("VELDA.db"));
}
QString AppPaths::sistema() const
{
    return QDir(appDir).filePath(QStringLiteral("Sistema.db"));
}
QString AppPaths::meron() const
{
    // cleanPath resolves "..": for appDir "/opt/velda/app" this gives "/opt/velda/meron.db".
    return QDir::cleanPath(QDir(appDir).filePath(QStringLiteral("../meron.db")));
}
QString AppPaths::veldaComp() const
{
    return QDir(appDir).filePath(QStringLiteral("VELDAcomp.db"));
}
QString AppPaths::sistemaComp() const
{
    return QDir(appDir).filePath(QStringLiteral("SistemaComp.db"));
}

const QStringList& linkedTables()
{
    static const QStringList tables = {QStringLiteral("MsgConfig"),         QStringLiteral("Importacion"),
                                       QStringLiteral("TipoDDJJ"),          QStringLiteral("Caracter"),
                                       QStringLiteral("DocumentoFirmante"), QStringLiteral("TipoDocumento"),
                                       QStringLiteral("Provincias"),        QStringLiteral("CPostal_lnk_Provincia"),
                                       QStringLiteral("CPostales"),         QStringLiteral("Partido"),
                                       QStringLiteral("TipoMulta"),         QStringLiteral("Vencimientos")};
    return tables;
}

namespace {
// The system's message for a failure to open one of its files.
Error errorDeApertura(const Error& e, const QString& path)
{
    // Only the kind is kept; the message becomes the system's text, except for a wrong password,
    // whose own text gains the closing notice.
    if (e.kind() == err::InUse || e.kind() == err::ExclusiveInUse)
        return Error(e.kind(), msg::kInUse);
    if (e.kind() == err::WrongPassword)
        return Error(e.kind(), e.message() + QStringLiteral("\r\nLa aplicación se cerrará."));
    if (e.kind() == err::NotADatabase)
        return Error(e.kind(), msg::sinTablas(QFileInfo(path).fileName()));
    if (e.kind() == err::Damaged)
        return Error(e.kind(), mensajeDanada(path));
    return Error(e.kind(), msg::kCannotOpen);
}
} // namespace

bool verificoBaseNueva(const QString& path, const QString& password, QString* errorText)
{
    try {
        Database db;
        db.open(path, OpenOptions{.exclusive = true, .readOnly = false, .create = false, .password = password});
        return true;
    } catch (const Error& e) {
        // Any Error from the open becomes false with its message, so the caller can say why the
        // new file is unusable.
        if (errorText)
            *errorText = e.message();
        return false;
    }
}

bool comprueboYCreoBase(const AppPaths& paths, const QString& password)
{
    // An existing VELDA.db is never rebuilt: false means nothing was created.
    if (QFileInfo::exists(paths.velda()))
        return false;
    try {
        // The host's file proves the password; a wrong one must not seal a new file.
        Database host;
        host.open(paths.sistema(), OpenOptions{.exclusive = false, .readOnly = true, .create = false, .password = password});
    } catch (const Error& e) {
        throw errorDeApertura(e, paths.sistema());
    }
    const QString building = paths.velda() + QStringLiteral(".nuevo");
    // A leftover from an earlier attempt is removed, so the create below starts from an empty
    // file.
    QFile::remove(building);
    try {
        {
            Database db;
            // The file is built without a password, and protect seals it only after the whole
            // schema is in.
            db.open(building, OpenOptions{.exclusive = true, .readOnly = false, .create = true, .password = {}});
            buildSchema(db);
            db.protect(password);
        }
        // The build connection has already closed at the end of the block, so this fresh exclusive
        // open checks the file as the next start will find it.
        QString why;
        if (!verificoBaseNueva(building, password, &why))
            throw Error(err::Generic, why);
        if (!QFile::rename(building, paths.velda()))
            throw Error(err::Io, QStringLiteral("No se pudo crear el archivo '%1'.").arg(QFileInfo(paths.velda()).fileName()));
    } catch (...) {
        // Any failure, including the rename, deletes the half-built copy and rethrows, so the
        // folder is left as it was.
        QFile::remove(building);
        throw;
    }
    return true;
}

void abroBases(Connections& c, const AppPaths& paths, const QString& password, bool exclusive)
{
    const OpenOptions options{.exclusive = exclusive, .readOnly = false, .create = false, .password = password};
    // Tracks which file is being opened, so the error names VELDA.db until Sistema.db's turn
    // comes.
    QString opening = paths.velda();
    try {
        c.aplicacion.open(paths.velda(), options);
        QStringList tables;
        for (const TableDef& t : applicationSchema())
            tables << QString::fromLatin1(t.name);
        verificoTablas(c.aplicacion, tables);
        verificoIntegridad(c.aplicacion, Verificacion::Rapida);
        completoColumnas(c.aplicacion);
        // Checked first: taking the engine's lock writes, and would turn an empty file into a database.
        if (exclusive)
            c.aplicacion.holdExclusiveLock();
        opening = paths.sistema();
        c.sistema.open(paths.sistema(), options);
    } catch (const Error& e) {
        // Both connections are closed on any failure, so the caller is never left with one open
        // and the other not.
        c.aplicacion.close();
        c.sistema.close();
        throw errorDeApertura(e, opening);
    }
}

void verificoTablas(const Database& db, const QStringList& tables)
{
    // The table list is read once. Names match regardless of case, so "provincias" satisfies
    // "Provincias".
    const QStringList present = db.tables();
    for (const QString& t : tables)
        if (!present.contains(t, Qt::CaseInsensitive))
            throw Error(err::NotADatabase, msg::sinTablas(QFileInfo(db.path()).fileName()));
}

void vinculoTablas(Connections& c, const AppPaths& paths)
{
    for (const QString& table : linkedTables())
        c.aplicacion.linkTable(paths.sistema(), table);
}

bool creoConsultas(Database& aplicacion)
{
    try {
        aplicacion.createQuery(QStringLiteral("vw_Corralones"), corralonesQuerySql());
        aplicacion.createQuery(QStringLiteral("vw_EmpConst"), empConstQuerySql());
        return true;
    } catch (const Error&) {
        return false;
    }
}

void eliminoCompactacionesPendientes(const AppPaths& paths)
{
    // For VELDAcomp.db, SistemaComp.db and VELDA.db.nuevo, the file and its "-journal" are
    // removed. VELDA.db and Sistema.db themselves are never touched here.
    for (const QString& f : {paths.veldaComp(), paths.sistemaComp(), paths.velda() + QStringLiteral(".nuevo")})
        for (const QString& resto : {f, f + QStringLiteral("-journal")})
            if (QFileInfo::exists(resto))
                QFile::remove(resto);
    quitoRestos(paths.appDir);
}

namespace {
// A file that lost its tables is left exactly as it is: compacting it would
// make it a valid, empty database and hide what happened.
void verificoAntesDeCompactar(const QString& path, const QString& password, const QStringList& tables)
{
    Database db;
    try {
        // The file is opened read-only, so this check cannot change the file it guards.
        db.open(path, OpenOptions{.exclusive = true, .readOnly = true, .create = false, .password = password});
    } catch (const Error& e) {
        if (e.kind() == err::NotADatabase)
            throw Error(e.kind(), msg::sinTablas(QFileInfo(path).fileName()));
        if (e.kind() == err::Damaged)
            throw Error(e.kind(), mensajeDanada(path));
        throw Error(e.kind(), msg::kCompactFailed);
    }
    verificoTablas(db, tables);
}
} // namespace

void cierroYCompacto(Connections& c, const AppPaths& paths, const QString& password)
{
    // All three connections close before the copies are made, since compaction replaces the files
    // they would still hold.
    c.aplicacion.close();
    c.sistema.close();
    c.contribuyentes.close();
    // Does nothing when this run already holds the mark. Otherwise it takes the mark now, or
    // throws err::InUse when another run holds the folder.
    c.enUso.acquire(paths.appDir);
    QStringList application;
    for (const TableDef& t : applicationSchema())
        application << QString::fromLatin1(t.name);
    // VELDA.db is checked and compacted before Sistema.db; a failure on VELDA.db leaves Sistema.db
    // uncompacted.
    verificoAntesDeCompactar(paths.velda(), password, application);
    try {
        compacto(paths.velda(), paths.veldaComp(), password);
    } catch (const Error& e) {
        // err::Damaged passes with its own message; any other kind keeps its kind but carries
        // kCompactFailed.
        throw e.kind() == err::Damaged ? e : Error(e.kind(), msg::kCompactFailed);
    }
    verificoAntesDeCompactar(paths.sistema(), password, linkedTables());
    try {
        compacto(paths.sistema(), paths.sistemaComp(), password);
    } catch (const Error& e) {
        throw e.kind() == err::Damaged ? e : Error(e.kind(), msg::kCompactFailed);
    }
}

void buildDatabaseFromSql(const QString& target, const QString& sql, const QString& password)
{
    const QString building = target + QStringLiteral(".nuevo");
    QFile::remove(building);
    try {
        {
            Database db;
            db.open(building, OpenOptions{.exclusive = true, .readOnly = false, .create = true, .password = {}});
            // All statements commit together in one transaction.
            Transaction tx(db);
            db.execute(sql);
            tx.commit();
            // An empty password leaves the file unprotected.
            if (!password.isEmpty())
                db.protect(password);
        }
        // The old target is removed first because QFile::rename does not overwrite an existing
        // file.
        QFile::remove(target);
        if (!QFile::rename(building, target))
            throw Error(err::Io, QStringLiteral("No se pudo crear '%1'.").arg(target));
    } catch (...) {
        QFile::remove(building);
        throw;
    }
}

} // namespace velda
