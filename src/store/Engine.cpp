/*
 * Turns the engine's result codes into Errors of the store. engineError reads the connection's
 * message and extended code, then mapEngineError picks the kind and Spanish message. Constraint
 * failures are matched on the extended code. CHECK failures are also matched on a marker in the
 * engine's text. Everything else is matched on the primary code, with the engine's own English
 * text for unlisted codes.
 */
#include "Engine.h"

#include "Integridad.h"
#include "OutputFile.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

namespace velda {

namespace {
// The engine's own text is English; what the user can act on is said in Spanish.
Error mapEngineError(int rc, const QString& engineText, sqlite3* db)
{
    // Empty or null for a connection with no file behind "main"; base then names no file.
    const char* archivo = db ? sqlite3_db_filename(db, "main") : nullptr;
    const QString base = archivo && *archivo ? QStringLiteral("la base de datos ") + QFileInfo(QString::fromUtf8(archivo)).fileName()
                                             : QStringLiteral("la base de datos");
    // The low byte drops the extended detail: SQLITE_IOERR_WRITE (778) & 0xff gives SQLITE_IOERR
    // (10).
    const int primary = rc & 0xff;
    if (rc == SQLITE_CONSTRAINT_PRIMARYKEY || rc == SQLITE_CONSTRAINT_UNIQUE)
        return Error(err::DuplicateKey, QStringLiteral("Los cambios solicitados en la tabla no se realizaron correctamente porque crearían "
                                                       "valores duplicados en el índice, clave principal o relación."));
    if (rc == SQLITE_CONSTRAINT_NOTNULL)
        return Error(err::NullInKey, QStringLiteral("El índice o la clave principal no puede contener un valor Nulo."));
    if (rc == SQLITE_CONSTRAINT_CHECK) {
        // A failed check whose text holds "vacio:Nombre" yields ZeroLength for field Nombre;
        // "largo:Nombre" yields FieldTooSmall.
        static const QRegularExpression re(QStringLiteral("(vacio|largo):([^\\s]+)"));
        const auto m = re.match(engineText);
        if (m.hasMatch() && m.captured(1) == u"vacio")
            return Error(err::ZeroLength, QStringLiteral("El campo '%1' no puede ser una cadena de longitud cero.").arg(m.captured(2)));
        if (m.hasMatch())
            return Error(err::FieldTooSmall,
                         QStringLiteral("El campo '%1' es demasiado pequeño para aceptar la cantidad de datos que intentó agregar.")
                             .arg(m.captured(2)));
    }
    // A CHECK without either marker, and any other constraint code, reaches the default branch and
    // keeps the engine's text.
    switch (primary) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Error(err::InUse, QStringLiteral("La base de datos está siendo utilizada por otro usuario o programa."));
    case SQLITE_CORRUPT:
        if (archivo && *archivo)
            return Error(err::Damaged, mensajeDanada(QString::fromUtf8(archivo)));
        return Error(err::Damaged, QStringLiteral("La base de datos está dañada."));
    case SQLITE_NOTADB:
        return Error(err::NotADatabase, QStringLiteral("No se reconoce el formato de la base de datos."));
    case SQLITE_CANTOPEN:
        return Error(err::FileNotFound, QStringLiteral("No se pudo abrir el archivo de la base de datos."));
    case SQLITE_FULL:
        return Error(err::DiskFull, QStringLiteral("No se pudo escribir %1: ").arg(base) + kTextoDiscoLleno);
    case SQLITE_IOERR:
        return Error(err::Io, QStringLiteral("Error de disco o de red al leer o escribir %1.").arg(base));
    case SQLITE_READONLY:
        return Error(err::Generic, QStringLiteral("No se puede actualizar. La base de datos o el objeto es de sólo lectura."));
    default:
        return Error(err::Generic, engineText);
    }
}
} // namespace

Error engineError(sqlite3* db, int rc)
{
    // With a connection, its latest extended code decides the kind and the rc passed in is not
    // used; without one, the engine's generic text for rc is used.
    const QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    return mapEngineError(db ? sqlite3_extended_errcode(db) : rc, text, db);
}

Error noSuchColumn(QStringView column)
{
    return Error(err::Generic, QStringLiteral("Elemento no encontrado en esta colección: %1").arg(column));
}

} // namespace velda
