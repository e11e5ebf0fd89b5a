#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace velda {

struct CommandResult {
    int exitCode = 0;
    QByteArray standardOutput;
    QByteArray standardError;
};

// Runs a program with its arguments as separate words (no shell, so paths with
// blanks, quotes or ";" reach it intact), without a window, and waits for it to
// end while pending events keep running. Throws Error (err::External) with a
// Spanish message, the program's error output included, when the program
// cannot start, ends abnormally or ends with a non-zero code.
// With `salida`, the standard output is handed over piece by piece as it comes
// (and not kept in the result), so a large output never sits in memory.
// With `mientras`, called about every tenth of a second while the program runs
// with how many bytes it has read so far (-1 where the system does not say).
// With `motivo`, the meaning of the program's own exit codes: a code it names
// is said in those words.
CommandResult ejecutarComando(const QString& program, const QStringList& arguments, const QString& workingDirectory = {},
                              const std::function<void(QByteArrayView)>& salida = {},
                              const std::function<void(qint64 leidos)>& mientras = {},
                              const std::function<QString(int codigo)>& motivo = {});

} // namespace velda
