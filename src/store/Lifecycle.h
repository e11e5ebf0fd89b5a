#pragma once

#include "Database.h"

#include <QLockFile>
#include <QString>
#include <QStringList>

namespace velda {

// Where the files of one installation lie, all relative to the application folder.
struct AppPaths {
    explicit AppPaths(const QString& appDir);
    QString appDir;
    QString velda() const;       // VELDA.db
    QString sistema() const;     // Sistema.db
    QString meron() const;       // ../meron.db
    QString veldaComp() const;   // VELDAcomp.db, only during compaction
    QString sistemaComp() const; // SistemaComp.db
};

// Marks an application folder as in use by one run, from before it touches any
// file until its last write (the compaction at exit included). Other runs of the
// screens or the CLI are refused; the mark goes with the process, even a killed one.
class RunLock {
public:
    RunLock() = default;
    ~RunLock() { release(); }
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;
    // Throws Error(err::InUse, msg::kInUse) when another run holds the folder;
    // taking it again in the same run does nothing.
    void acquire(const QString& appDir);
    void release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// The file the desktop program locks for as long as it runs ("velda.lock" in the
// application folder); a compaction from the command line takes it too.
QString archivoCandado(const QString& appDir);
// Takes `lock` at once, its file readable by its owner only; a lock left by a dead
// process is taken over. False only when another process holds it: a folder where
// no lock can be made is left to the opening of the databases, which reports it.
bool tomoCandado(QLockFile& lock);

// The three connections held for the whole run, and the folder's mark, which
// outlives them (it is released last).
struct Connections {
    RunLock enUso;
    Database aplicacion;     // VELDA.db
    Database sistema;        // Sistema.db
    Database contribuyentes; // ../meron.db
};

// The reference tables of the host's system database, linked at every start in this order.
const QStringList& linkedTables();

namespace msg {
inline const QString kInUse = QStringLiteral(
    "No se pudo iniciar el sistema porque otro usuario está utilizando la base de datos. Posiblemente el sistema ya esté ejecutándose.");
inline const QString kCannotOpen = QStringLiteral("No se pudo abrir la base de datos del sistema.\r\nLa aplicación se cerrará.");
inline const QString kQueriesFailed = QStringLiteral("No se pudo crear las consultas para la impresión de reportes.");
inline const QString kCompactFailed = QStringLiteral("No se pudo compactar la base");
// A file that exists but holds no database of the system (emptied, or replaced by another file).
inline QString sinTablas(const QString& fileName)
{
    return QStringLiteral("El archivo '%1' está vacío o no contiene las tablas del sistema; no se usará ni se modificará.\r\n"
                          "Restaure una copia de seguridad del archivo.")
        .arg(fileName);
}
} // namespace msg

// Makes sure VELDA.db exists and opens. Before making anything the password is
// checked against the host's Sistema.db, so a wrong one creates no file. The
// schema is built in a temporary file that is renamed into place only when
// complete and verified. Returns true when it created the file; throws Error
// when the new file cannot be made usable.
bool comprueboYCreoBase(const AppPaths& paths, const QString& password);
// True when the file opens exclusively through a fresh connection.
bool verificoBaseNueva(const QString& path, const QString& password, QString* errorText = nullptr);
// Opens VELDA.db and Sistema.db; throws Error carrying the system's message
// (databases in use, or cannot open) and the failure's kind. A VELDA.db without
// the application's tables is refused untouched. Opened exclusively, VELDA.db
// also stays locked by the engine for the run, so no other program reads or
// writes it meanwhile. VELDA.db's pages are given the quick check: damaged
// data is refused (err::Damaged, mensajeDanada) before any screen reads it.
void abroBases(Connections& c, const AppPaths& paths, const QString& password, bool exclusive);
void vinculoTablas(Connections& c, const AppPaths& paths);
// Creates both report queries; false (and nothing half-made) when one fails.
bool creoConsultas(Database& aplicacion);
// Throws Error (sinTablas) unless the file holds every one of the tables.
void verificoTablas(const Database& db, const QStringList& tables);
// Leftovers of an interrupted compaction (the copies and their journals) and of
// a killed restore never replace the real files. Only with the folder's RunLock
// held: the files may be another run's work.
void eliminoCompactacionesPendientes(const AppPaths& paths);
// Closes the three connections, then compacts VELDA.db and Sistema.db, each into
// a temporary file that replaces the original by an atomic rename. The folder's
// RunLock is kept (or taken) throughout. A file without its tables is never
// compacted (Error with sinTablas), nor a damaged one (Error err::Damaged with
// mensajeDanada); any other failure throws Error with "No se pudo compactar la base".
void cierroYCompacto(Connections& c, const AppPaths& paths, const QString& password);

// Builds a database file from SQL text into a temporary file renamed into place
// when complete; protected with the password when one is given.
void buildDatabaseFromSql(const QString& target, const QString& sql, const QString& password);

} // namespace velda
