/*
 * Runs the engine's page check on the main file and reports every sign of damage as a single kind,
 * err::Damaged, whose message from mensajeDanada names the file and how to restore it.
 */
#include "Integridad.h"

#include "Database.h"

#include <QDir>
#include <QFileInfo>

namespace velda {

QString mensajeDanada(const QString& path)
{
    return QStringLiteral("La base de datos %1 está dañada: el sistema no la usará ni la modificará. "
                          "Restaure el último respaldo con Archivo → Restaurar respaldo… (o con la orden velda-cli restore).")
        .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

void verificoIntegridad(const Database& db, Verificacion alcance)
{
    // Only the file's own pages: the linked files are checked by their own connections.
    const QString pragma =
        alcance == Verificacion::Completa ? QStringLiteral("PRAGMA main.integrity_check(1)") : QStringLiteral("PRAGMA main.quick_check(1)");
    QString resultado;
    try {
        resultado = db.scalar(pragma).toString();
    } catch (const Error& e) {
        // An engine error that itself says damaged or not a database also counts as damage; any
        // other error passes through unchanged.
        if (e.kind() == err::Damaged || e.kind() == err::NotADatabase)
            throw Error(err::Damaged, mensajeDanada(db.path()));
        throw;
    }
    // With the limit of 1, a healthy file yields exactly "ok"; any other text is the first problem
    // found.
    if (resultado != u"ok")
        throw Error(err::Damaged, mensajeDanada(db.path()));
}

} // namespace velda
