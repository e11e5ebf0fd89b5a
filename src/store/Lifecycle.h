#pragma once

#include "Database.h"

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

// The three connections held for the whole run.
struct Connections {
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
} // namespace msg

// Makes sure VELDA.db exists and opens. The schema is built in a temporary file
// that is renamed into place only when complete and verified. Returns true when
// it created the file; throws Error when the new file cannot be made usable.
bool comprueboYCreoBase(const AppPaths& paths, const QString& password);
// True when the file opens exclusively through a fresh connection.
bool verificoBaseNueva(const QString& path, const QString& password, QString* errorText = nullptr);
// Opens VELDA.db and Sistema.db; throws Error carrying the system's message
// (databases in use, or cannot open) and the engine's number.
void abroBases(Connections& c, const AppPaths& paths, const QString& password, bool exclusive);
void vinculoTablas(Connections& c, const AppPaths& paths);
// Creates both report queries; false (and nothing half-made) when one fails.
bool creoConsultas(Database& aplicacion);
// Leftovers of an interrupted compaction never replace the real files.
void eliminoCompactacionesPendientes(const AppPaths& paths);
// Closes the three connections, then compacts VELDA.db and Sistema.db, each into
// a temporary file that replaces the original by an atomic rename. Throws Error
// with "No se pudo compactar la base" when a compaction fails.
void cierroYCompacto(Connections& c, const AppPaths& paths, const QString& password);

// Builds a database file from SQL text into a temporary file renamed into place
// when complete; protected with the password when one is given.
void buildDatabaseFromSql(const QString& target, const QString& sql, const QString& password);

} // namespace velda
