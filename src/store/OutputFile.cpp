#include "OutputFile.h"

#include "Archivos.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velda {

namespace {

struct Causa {
    int code;
    const char* texto;
};
// What the user can do something about; anything else keeps the system's words.
constexpr Causa kCausas[] = {
    {EACCES, "no tiene permiso para escribir ese archivo o en su carpeta"},
    {EPERM, "no tiene permiso para escribir ese archivo o en su carpeta"},
    {EROFS, "el disco es de sólo lectura"},
    {ENOENT, "la carpeta no existe"},
    {ENOTDIR, "una parte de la ruta no es una carpeta"},
    {EISDIR, "es una carpeta, no un archivo"},
    {EIO, "el disco no respondió a la escritura"},
    {EFBIG, "el archivo es demasiado grande para el disco"},
    {ENAMETOOLONG, "el nombre es demasiado largo"},
};

// The errno a failure had: the one given, or the one whose system text the
// file layer passed on.
int causa(int code, const QString& errorText)
{
    if (code != 0 || errorText.isEmpty())
        return code;
    for (int c : {ENOSPC, EDQUOT})
        if (errorText == QString::fromLocal8Bit(std::strerror(c)))
            return c;
    for (const Causa& c : kCausas)
        if (errorText == QString::fromLocal8Bit(std::strerror(c.code)))
            return c.code;
    return 0;
}

// A folder's entries are on disk once it is synced; some file systems have
// nothing to sync there and say so.
bool sincronizo(int fd)
{
    return ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
}

// Follows a chain of links to the file they name (which may not exist yet).
QString destinoFinal(const QString& path)
{
    QString p = QFileInfo(path).absoluteFilePath();
    for (int i = 0; i < 40 && QFileInfo(p).isSymLink(); ++i)
        p = QFileInfo(p).symLinkTarget();
    return p;
}

} // namespace

bool discoLleno(const QString& path, int code, const QString& errorText)
{
    code = causa(code, errorText);
    if (code == ENOSPC || code == EDQUOT)
        return true;
    const QStorageInfo disco(QFileInfo(path).absolutePath());
    return disco.isValid() && disco.bytesAvailable() == 0;
}

Error errorEscritura(const QString& path, int code, const QString& errorText)
{
    const QString nombre = QDir::toNativeSeparators(path);
    if (discoLleno(path, code, errorText))
        return Error(err::DiskFull, QStringLiteral("No se pudo escribir el archivo %1: ").arg(nombre) + kTextoDiscoLleno);
    const int c = causa(code, errorText);
    for (const Causa& k : kCausas)
        if (k.code == c)
            return Error(err::Io, QStringLiteral("No se pudo escribir el archivo %1: %2.").arg(nombre, QString::fromUtf8(k.texto)));
    if (errorText.isEmpty())
        return Error(err::Io, QStringLiteral("No se pudo escribir el archivo %1.").arg(nombre));
    return Error(err::Io, QStringLiteral("No se pudo escribir el archivo %1: %2").arg(nombre, errorText));
}

OutputFile::OutputFile(const QString& path) : path_(path), target_(destinoFinal(path))
{
    const QByteArray destino = QFile::encodeName(target_);
    struct stat st;
    const bool existe = ::stat(destino.constData(), &st) == 0;
    if (existe && S_ISDIR(st.st_mode))
        fail(EISDIR);
    // A file the user may not change is not replaced behind its back.
    if (existe && ::access(destino.constData(), W_OK) != 0)
        fail(errno);
    int fd = -1;
    if (existe && !S_ISREG(st.st_mode)) {
        fd = ::open(destino.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            fail(errno);
    } else {
        // Beside its name, on the same disk, so the rename is one step.
        quitoRestos(QFileInfo(target_).absolutePath());
        aparte_ = std::make_unique<Aparte>(target_, existe ? int(st.st_mode & 07777) : 0600, path_);
        // The copy's own descriptor, for the buffered writes; the Aparte keeps its lock until it goes.
        fd = ::dup(aparte_->fd());
        if (fd < 0)
            fail(errno);
    }
    // Buffered: what a write leaves in the buffer is checked when commit() flushes it.
    if (!file_.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        fail(0, file_.errorString());
    }
}

OutputFile::~OutputFile()
{
    if (file_.isOpen())
        file_.close();
}

void OutputFile::fail(int code, const QString& errorText) const
{
    throw errorEscritura(path_, code, errorText.isEmpty() && code != 0 ? QString::fromLocal8Bit(std::strerror(code)) : errorText);
}

void OutputFile::write(QByteArrayView bytes)
{
    errno = 0;
    if (file_.write(bytes.data(), bytes.size()) != bytes.size())
        fail(errno, file_.errorString());
}

void OutputFile::prepare()
{
    if (prepared_)
        return;
    if (!file_.isOpen() || file_.error() != QFileDevice::NoError)
        fail(0, file_.errorString());
    errno = 0;
    if (!file_.flush())
        fail(errno, file_.errorString());
    if (!sincronizo(file_.handle()))
        fail(errno);
    errno = 0;
    file_.close();
    if (file_.error() != QFileDevice::NoError)
        fail(errno, file_.errorString());
    prepared_ = true;
}

void OutputFile::commit()
{
    if (committed_)
        return;
    prepare();
    if (aparte_)
        aparte_->pongoEnSuLugar();
    committed_ = true;
}

void writeOutputFile(const QString& path, QByteArrayView bytes)
{
    OutputFile f(path);
    f.write(bytes);
    f.commit();
}

} // namespace velda
