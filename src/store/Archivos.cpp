/*
 * Makes files and folders readable only by their owner, and writes files beside their final name:
 * Aparte opens a hidden temporary under a shared flock, and pongoEnSuLugar syncs it, renames it
 * over the target and syncs the folder. quitoRestos removes such temporaries only when it can take
 * an exclusive lock, that is, when no writer still holds the shared one. Failures throw Error,
 * mostly through errorEscritura with errno's text.
 */
#include "Archivos.h"

#include "Error.h"
#include "OutputFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velda {

void creoPrivado(const QString& path)
{
    // O_EXCL makes an existing file an error, so nothing already there is taken over; the 0600
    // mode can only lose bits to the umask.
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
    // Some file systems have nothing to sync for a folder, and say so.
    const bool ok = ::fsync(fd) == 0 || (carpeta && (errno == EINVAL || errno == ENOTSUP));
    // errno is kept before close, which may change it.
    const int e = errno;
    ::close(fd);
    if (!ok)
        throw errorEscritura(path, e, QString::fromLocal8Bit(std::strerror(e)));
}

void creoCarpetaPrivada(const QString& carpeta)
{
    QStringList faltan;
    // Walks up to the first existing folder, prepending each missing one so parents are made
    // first: for /a/b/c with only /a present, /a/b and then /a/b/c.
    for (QString p = QDir::cleanPath(QDir(carpeta).absolutePath()); !QFileInfo::exists(p); p = QFileInfo(p).path())
        faltan.prepend(p);
    for (const QString& p : faltan)
        if (!QDir().mkdir(p, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
            throw Error(err::Io, QStringLiteral("No se pudo crear la carpeta %1.").arg(QDir::toNativeSeparators(p)));
}

Aparte::Aparte(const QString& final, int modo, const QString& nombre)
    : final_(QFileInfo(final).absoluteFilePath()), nombre_(nombre.isEmpty() ? final : nombre)
{
    const QFileInfo fi(final_);
    // Up to 16 random names; only a name already taken moves on to the next try, and any other
    // error stops at once.
    for (int intento = 0; intento < 16 && fd_ < 0; ++intento) {
        path_ = fi.dir().filePath(
            QStringLiteral(".%1.%2").arg(fi.fileName()).arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        fd_ = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, modo);
        if (fd_ < 0 && errno != EEXIST)
            break;
    }
    // Locked while written, and the mode asked for whatever the umask.
    if (fd_ < 0 || ::flock(fd_, LOCK_SH | LOCK_NB) != 0 || ::fchmod(fd_, mode_t(modo)) != 0) {
        const int e = errno;
        if (fd_ >= 0) {
            ::close(fd_);
            ::unlink(QFile::encodeName(path_).constData());
            fd_ = -1;
        }
        throw errorEscritura(nombre_, e, QString::fromLocal8Bit(std::strerror(e)));
    }
}

Aparte::~Aparte()
{
    if (!puesto_)
        ::unlink(QFile::encodeName(path_).constData());
    if (fd_ >= 0)
        ::close(fd_);
}

void Aparte::pongoEnSuLugar()
{
    if (::fsync(fd_) != 0) {
        const int e = errno;
        throw errorEscritura(nombre_, e, QString::fromLocal8Bit(std::strerror(e)));
    }
    if (std::rename(QFile::encodeName(path_).constData(), QFile::encodeName(final_).constData()) != 0) {
        const int e = errno;
        throw errorEscritura(nombre_, e, QString::fromLocal8Bit(std::strerror(e)));
    }
    puesto_ = true;
    // Synced after the rename so the new folder entry itself reaches the disk.
    sincronizoRuta(QFileInfo(final_).absolutePath(), true);
}

int quitoRestos(const QString& carpeta)
{
    static const QRegularExpression nombre(QStringLiteral("^\\..+\\.[0-9a-f]{8}$"));
    int quitados = 0;
    const QFileInfoList entradas = QDir(carpeta).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& f : entradas) {
        // Only names of the temporary form that this user owns are looked at.
        if (!nombre.match(f.fileName()).hasMatch() || f.ownerId() != ::geteuid())
            continue;
        const QByteArray ruta = QFile::encodeName(f.absoluteFilePath());
        // The file is opened only to lock it; one that cannot be opened is left where it is.
        const int fd = ::open(ruta.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        // Removed while the lock is held here: its writer is gone, and no new one reuses a name.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(ruta.constData()) == 0)
            ++quitados;
        ::close(fd);
    }
    return quitados;
}

} // namespace velda
