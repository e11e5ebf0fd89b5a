/*
 * Implements Database's temporary views and table links. A source file is attached read-only once
 * per absolute path, under the schema "lnk" plus its position in attached_. Its password is
 * checked against this connection's. The table names it serves are recorded in linked_.
 */
#include "Database.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace velda {

void Database::createQuery(const QString& name, const QString& sql)
{
    static const QRegularExpression ident(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // The name is pasted into SQL, so only plain identifiers pass: "vw_Corralones" is accepted,
    // "vw-x" is refused.
    if (!ident.match(name).hasMatch())
        throw Error(err::Generic, QStringLiteral("'%1' no es un nombre válido.").arg(name));
    // Dropping first lets a call replace a view of the same name. TEMP views live only as long as
    // this connection.
    execute(QStringLiteral("DROP VIEW IF EXISTS temp.\"%1\"").arg(name));
    execute(QStringLiteral("CREATE TEMP VIEW \"%1\" AS %2").arg(name, sql));
}

bool Database::queryExists(const QString& name) const
{
    return exists(QStringLiteral("SELECT 1 FROM temp.sqlite_master WHERE type='view' AND name=? COLLATE NOCASE"), {name});
}

void Database::linkTable(const QString& sourcePath, const QString& table)
{
    const QString canonical = QFileInfo(sourcePath).absoluteFilePath();
    if (!QFileInfo::exists(canonical))
        throw Error(err::FileNotFound, QStringLiteral("No se encontró el archivo '%1'.").arg(QDir::toNativeSeparators(sourcePath)));
    // Linking two tables from Sistema.db attaches it once: Provincias creates lnk0, and CPostales
    // reuses it.
    int index = int(attached_.indexOf(canonical));
    if (index < 0) {
        // The new schema takes the next position, so the first file is lnk0 and the second lnk1.
        index = int(attached_.size());
        QUrl uri = QUrl::fromLocalFile(canonical);
        uri.setQuery(QStringLiteral("mode=ro"));
        execute(QStringLiteral("ATTACH DATABASE ? AS lnk%1").arg(index), {uri.toString(QUrl::FullyEncoded)});
        attached_ << canonical;
        // A protected source opens only with this connection's password, as a link would.
        if (!passwordMatches(QStringLiteral("lnk%1").arg(index), password_)) {
            // The attach is undone and the entry removed, so positions in attached_ keep matching
            // the lnk numbers.
            execute(QStringLiteral("DETACH DATABASE lnk%1").arg(index));
            attached_.removeLast();
            throw Error(err::WrongPassword,
                        QStringLiteral("La contraseña de la base de datos '%1' no es válida.").arg(QFileInfo(sourcePath).fileName()));
        }
    }
    const QString schema = QStringLiteral("lnk%1").arg(index);
    if (!exists(QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type='table' AND name=? COLLATE NOCASE").arg(schema), {table}))
        throw Error(err::Generic, QStringLiteral("El motor de base de datos no encontró el objeto '%1'.").arg(table));
    // A table linked again, in any case, is recorded only once.
    if (!linked_.contains(table, Qt::CaseInsensitive))
        linked_ << table;
}

} // namespace velda
