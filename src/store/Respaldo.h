#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace velda {

class Database;
class RunLock;
struct AppPaths;

// Backups of the application's data, VELDA.db: a consistent copy made by the
// engine, named "VELDA-respaldo-AAAAMMDD-HHMMSS.db", and the way back to it.

// What a backup holds, as the restore reports it.
struct ContenidoRespaldo {
    QDateTime fecha; // when it was taken, as the backup records it (else the file's date)
    int agentes = 0;
    int declaraciones = 0;
};

// Hears each step of the work ("Verificando...", "Copiando...") and how far it got, 0 to 100.
using AvanceRespaldo = std::function<void(const QString& paso, int porciento)>;

// "VELDA-respaldo-20240501-134510.db".
QString nombreRespaldo(const QDateTime& cuando);
// The backups in the folder, by that name, newest first.
QStringList respaldosEn(const QString& carpeta);
// True when the folder holds a backup taken that day.
bool hayRespaldoDelDia(const QString& carpeta, const QDate& dia);

// Writes a backup of db's main file into `carpeta` (made, owner-only, when it
// is missing) and returns its path. The file is fully checked first: a damaged
// one is not copied (err::Damaged). The copy is the engine's own online copy,
// taken on db itself, so it is consistent however the file is held. It is
// written beside its name and takes it only once it is on disk and checked
// (every page, the application's tables, the password); then the oldest
// backups beyond `conservar` go. Any failure leaves no backup file behind and
// throws Error: a full disk says so and names the file.
QString respaldo(Database& db, const QString& carpeta, int conservar, const QString& password, const AvanceRespaldo& avance = {});

// What the backup at `archivo` holds. Throws Error, naming the file, unless it
// is a sound backup of this installation: a database (not a text or another
// file), complete and undamaged, with the application's tables, the
// installation's password and a schema this program knows. Reads only.
ContenidoRespaldo examinoRespaldo(const QString& archivo, const QString& password);

struct ResultadoRestauracion {
    ContenidoRespaldo contenido;
    QString copiaAnterior; // where the data it replaced was kept; empty when there was none
};

// Puts the backup at `archivo` in place of VELDA.db. The backup is copied into
// the folder and examined there (examinoRespaldo's checks; a refusal changes
// nothing); the current VELDA.db is kept under "VELDA-antes-de-restaurar-…db";
// then one rename puts the copy in place: a run cut short at any point leaves
// the old data or the new, whole. Takes `enUso` for the folder when this run
// does not hold it yet (Error err::InUse when another does); VELDA.db must not
// be open in this run.
ResultadoRestauracion restauro(const AppPaths& paths, RunLock& enUso, const QString& archivo, const QString& password,
                               const AvanceRespaldo& avance = {});

// "del 01/05/2024 13:45:10 (1 agente, 12 declaraciones juradas)".
QString textoContenido(const ContenidoRespaldo& c);
// "Se restauró el respaldo " + textoContenido + ". Los datos que reemplazó quedaron en …"
QString mensajeRestaurado(const ResultadoRestauracion& r);

} // namespace velda
