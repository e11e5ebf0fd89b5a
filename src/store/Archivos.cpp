#include "Archivos.h"

#include "Error.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace velda {

void creoPrivado(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw Error(err::Io, QStringLiteral("No se pudo crear el archivo '%1'.").arg(QFileInfo(path).fileName()));
    ::close(fd);
}

void sincronizoRuta(const QString& path, bool carpeta)
{
    const int fd = ::open(QFile::encodeName(path).constData(), (carpeta ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0)
        throw Error(err::Io, QStringLiteral("No se pudo abrir '%1'.").arg(QFileInfo(path).fileName()));
    const int rc = ::fsync(fd);
    ::close(fd);
    if (rc != 0)
        throw Error(err::Io, QStringLiteral("No se pudo grabar '%1' en el disco.").arg(QFileInfo(path).fileName()));
}

} // namespace velda
