/*
 * Tests for WorkFolder and removeStaleWorkFolders: a WorkFolder makes a uniquely named "velda-"
 * folder under a root and deletes it when destroyed, and removeStaleWorkFolders deletes only
 * abandoned folders of that shape and returns how many it removed. Helpers fake abandoned folders
 * by making them by hand, backdating them, or killing a child process that holds one.
 */
#include "store/WorkFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace velda;

namespace {

void touchOld(const QString& path)
{
    // Sets access and modification time 7200 seconds (two hours) back, so the folder counts as old
    // when its age is checked.
    struct timeval old[2] = {{::time(nullptr) - 7200, 0}, {::time(nullptr) - 7200, 0}};
    ::utimes(QFile::encodeName(path).constData(), old);
}

QString makeFolder(const QString& root, const QString& name, bool withLockFile)
{
    const QString path = QDir(root).filePath(name);
    QDir().mkpath(path);
    QFile xml(QDir(path).filePath("DJVELDA.xml"));
    xml.open(QIODevice::WriteOnly);
    xml.write("<DJ/>");
    xml.close();
    if (withLockFile) {
        // Opening for writing creates an empty lock file; no lock is taken on it, so it reads as a
        // released lock.
        QFile lock(QDir(path).filePath(WorkFolder::lockFileName()));
        lock.open(QIODevice::WriteOnly);
    }
    return path;
}

// The folder of a generation killed halfway: its process made it, then died.
QString folderOfAKilledRun(const QString& root)
{
    int pipeFd[2];
    if (::pipe(pipeFd) != 0)
        return {};
    // The child makes a WorkFolder, sends its path through the pipe and waits; SIGKILL then ends
    // it before the destructor can run, leaving the folder behind with its holder dead.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFd[0]);
        WorkFolder w(root);
        const QByteArray path = QFile::encodeName(w.path()) + '\n';
        [[maybe_unused]] const auto n = ::write(pipeFd[1], path.constData(), path.size());
        ::pause();
        ::_exit(0);
    }
    ::close(pipeFd[1]);
    char buf[4096] = {};
    const ssize_t n = ::read(pipeFd[0], buf, sizeof buf - 1);
    ::close(pipeFd[0]);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // trimmed() drops the newline the child added; an empty result means the read failed.
    return n > 0 ? QFile::decodeName(QByteArray(buf, int(n)).trimmed()) : QString();
}

TEST(WorkFolder, LivesWhileHeldAndGoesWithItsOwner)
{
    QTemporaryDir root;
    QString path;
    {
        WorkFolder w(root.path());
        ASSERT_TRUE(w.isValid()) << w.errorString().toStdString();
        path = w.path();
        EXPECT_TRUE(QFileInfo(path).fileName().startsWith("velda-"));
        // The caller's own folder is held, so nothing is stale and the count is 0.
        EXPECT_EQ(removeStaleWorkFolders(root.path()), 0);
        EXPECT_TRUE(QFileInfo::exists(path));
    }
    // Destroying the owner removes the folder.
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(WorkFolder, AStartRemovesOnlyWhatNoLiveRunHolds)
{
    QTemporaryDir root;
    WorkFolder live(root.path());
    ASSERT_TRUE(live.isValid());
    const QString killed = folderOfAKilledRun(root.path());
    ASSERT_FALSE(killed.isEmpty());
    ASSERT_TRUE(QFileInfo::exists(killed));

    struct Case {
        const char* name;
        QString path;
        bool removed;
    };
    const QString oldWithoutLock = makeFolder(root.path(), "velda-aB12cD", false);
    // Backdated before it joins the cases, so it is already old when the removal runs.
    touchOld(oldWithoutLock);
    std::vector<Case> cases = {
        {"a live run's folder", live.path(), false},
        {"a killed run's folder", killed, true},
        {"a released lock left behind", makeFolder(root.path(), "velda-Zz9Yy8", true), true},
        {"an old folder without a lock file", oldWithoutLock, true},
        {"a folder being made (no lock file yet)", makeFolder(root.path(), "velda-Qw3Er4", false), false},
        {"another program's folder", makeFolder(root.path(), "veldax-123456", true), false},
        {"a name that only looks alike", makeFolder(root.path(), "velda-1234567", true), false},
    };
    // A link with the right name leads elsewhere: neither it nor its target is touched.
    QTemporaryDir elsewhere;
    const QString target = makeFolder(elsewhere.path(), "datos", true);
    const QString link = QDir(root.path()).filePath("velda-Ln0000");
    ASSERT_TRUE(QFile::link(target, link));
    cases.push_back({"a link to another folder", link, false});

    // The three removed are the killed run's folder, the released lock and the old folder without
    // a lock file.
    EXPECT_EQ(removeStaleWorkFolders(root.path()), 3);
    for (const Case& c : cases)
        EXPECT_EQ(QFileInfo::exists(c.path), !c.removed) << c.name;
    // The target's file still exists, so the link was not followed.
    EXPECT_TRUE(QFileInfo::exists(QDir(target).filePath("DJVELDA.xml")));
}

} // namespace
