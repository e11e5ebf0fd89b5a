#pragma once

#include <QString>
#include <QTemporaryDir>

namespace velda {

// A fresh folder "velda-XXXXXX" under root for one piece of long work, removed
// with everything in it when the object goes. While it lives it holds a lock on
// a file inside, so that a later start can tell it from the folder of a killed run.
class WorkFolder {
public:
    explicit WorkFolder(const QString& root);
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    bool isValid() const { return lockFd_ >= 0; }
    QString path() const { return dir_.path(); }
    QString errorString() const { return error_; }

    static QString lockFileName();

private:
    QTemporaryDir dir_;
    int lockFd_ = -1;
    QString error_;
};

// Removes the work folders under root that no live run holds; returns how many.
// A folder without its lock file (still being made, or left by an older version)
// is removed only once it has not changed for an hour.
int removeStaleWorkFolders(const QString& root);

} // namespace velda
