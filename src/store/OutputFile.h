#pragma once

#include "Error.h"

#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <memory>

namespace velda {

class Aparte;

// What every full-disk message ends with.
inline const QString kTextoDiscoLleno = QStringLiteral("el disco está lleno. Libere espacio y vuelva a intentarlo.");

// Why writing a file failed, in words the user can act on. A full disk is named
// as such, with the file, so the user knows where to make room; the other
// common causes are said in Spanish rather than in the system's English.
//   code        errno right after the failing call (0 when not known)
//   errorText   what the file layer said
bool discoLleno(const QString& path, int code, const QString& errorText = {});
// The error of a failed write of `path`, with that message: err::DiskFull for a
// full disk, err::Io otherwise.
Error errorEscritura(const QString& path, int code, const QString& errorText);

// A file the user asked for (a presentation archive, an import log, a PDF),
// written so that it ends complete on disk or not at all:
// - a regular file, or a name not yet taken, is written beside its name (an
//   Aparte) and renamed over it only once every write, the flush and the sync
//   to disk succeeded; the folder is synced after the rename. Until then the
//   name keeps what it had. A new file is readable by its owner only (what is
//   generated holds buyers' data); a file replaced keeps its permissions. What
//   killed writers left in the folder goes first (quitoRestos);
// - a symbolic link is followed: its target is written that way, the link stays;
// - a device or a FIFO is written in place (a rename would replace it with a
//   regular file), every write checked.
// Every failure throws errorEscritura's Error.
class OutputFile {
public:
    explicit OutputFile(const QString& path);
    ~OutputFile(); // without commit(), whatever was written aside is removed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // For writers that take a device (the PDF writer); commit() reports what
    // failed through it.
    QIODevice& device() { return file_; }
    void write(QByteArrayView bytes);
    // Every write, the flush and the sync to disk checked: all that is left for
    // commit() is putting the file in place. For a file that must not be placed
    // before other outputs are ready.
    void prepare();
    // Puts the file in place, on disk (preparing it first when not yet done).
    void commit();

    // The file that is written: the path, or the target of the link it names.
    const QString& target() const { return target_; }

private:
    [[noreturn]] void fail(int code, const QString& errorText = {}) const;

    QString path_;
    QString target_;
    std::unique_ptr<Aparte> aparte_; // the copy renamed into place; none when written in place
    QFile file_;
    bool prepared_ = false;
    bool committed_ = false;
};

// Writes the whole file through OutputFile. Throws Error.
void writeOutputFile(const QString& path, QByteArrayView bytes);

} // namespace velda
