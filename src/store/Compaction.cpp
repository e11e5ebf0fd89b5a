#include "Compaction.h"

#include "Archivos.h"
#include "Database.h"
#include "Engine.h"
#include "Integridad.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace velda {

void compacto(const QString& path, const QString& tempPath, const QString& password)
{
    if (QFileInfo::exists(tempPath) && !QFile::remove(tempPath))
        throw Error(err::Io, QStringLiteral("No se pudo eliminar el archivo '%1'.").arg(QFileInfo(tempPath).fileName()));
    Database db;
    db.open(path, OpenOptions{.exclusive = true, .readOnly = false, .create = false, .password = password});
    // A damaged file stays exactly as it is: its copy would drop what the damage hides, for good.
    verificoIntegridad(db, Verificacion::Completa);
    try {
        creoPrivado(tempPath); // the engine fills an empty file
        db.execute(QString::fromLatin1(kPageSize));
        db.execute(QStringLiteral("VACUUM INTO ?"), {QFileInfo(tempPath).absoluteFilePath()});
        db.close();
        sincronizoRuta(tempPath, false);
        if (std::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(path).constData()) != 0)
            throw Error(err::Io, QStringLiteral("No se pudo reemplazar '%1'.").arg(QFileInfo(path).fileName()));
        sincronizoRuta(QFileInfo(path).absolutePath(), true);
    } catch (...) {
        QFile::remove(tempPath);
        throw;
    }
}

} // namespace velda
