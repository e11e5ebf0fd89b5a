/*
 * Gives each run a private temporary folder under a root, locked for the run's life, and clears
 * folders left by runs that ended without cleaning up. The lock is an flock on a file inside the
 * folder; the kernel drops it when its holder exits, so a lock another process can take means its
 * holder is gone.
 */
#include "WorkFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velda {

QString WorkFolder::lockFileName()
{
    return QStringLiteral(".en-uso");
}

WorkFolder::WorkFolder(const QString& root) : dir_(QDir(root).filePath(QStringLiteral("velda-XXXXXX")))
{
    if (!dir_.isValid()) {
        error_ = dir_.errorString();
        return;
    }
    const QByteArray lock = QFile::encodeName(QDir(dir_.path()).filePath(lockFileName()));
    // O_EXCL fails if the lock file exists, O_NOFOLLOW if it is a symbolic link, and LOCK_NB makes
    // a held lock fail at once.
    const int fd = ::open(lock.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        if (fd >= 0)
            ::close(fd);
        return;
    }
    lockFd_ = fd;
}

WorkFolder::~WorkFolder()
{
    // The folder goes first, then the lock: a start that runs in between finds
    // either a held folder or none.
    dir_.remove();
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

int removeStaleWorkFolders(const QString& root)
{
    static const QRegularExpression name(QStringLiteral("^velda-[A-Za-z0-9]{6}$"));
    const QDateTime anHourAgo = QDateTime::currentDateTimeUtc().addSecs(-3600);
    int removed = 0;
    const QFileInfoList entries = QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden);
    for (const QFileInfo& dir : entries) {
        // Only folders named by the template and owned by the current effective user are
        // considered.
        if (!name.match(dir.fileName()).hasMatch() || dir.ownerId() != ::geteuid())
            continue;
        const QByteArray lock = QFile::encodeName(QDir(dir.absoluteFilePath()).filePath(WorkFolder::lockFileName()));
        const int fd = ::open(lock.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        bool stale;
        if (fd >= 0) {
            stale = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        } else {
            // No lock file and over an hour old means a run died after making the folder but
            // before the lock; a newer one may still be starting, and other open errors leave the
            // folder alone.
            stale = errno == ENOENT && dir.lastModified().toUTC() < anHourAgo;
        }
        // Removed while the lock is held here: its owner is gone and no new run reuses a name.
        if (stale && QDir(dir.absoluteFilePath()).removeRecursively())
            ++removed;
        if (fd >= 0)
            ::close(fd);
    }
    return removed;
}

} // namespace velda
