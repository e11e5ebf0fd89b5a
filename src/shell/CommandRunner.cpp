/*
 * Runs an external program through QProcess and waits for it in short slices, so the application's
 * events keep being processed. It can stream the program's standard output to a callback and
 * report how many bytes the program has read. Each pass of the loop waits, hands over output,
 * checks whether the process has ended, reports progress, and processes events at most every 100
 * ms. After the process ends, the remaining output is drained once more. Error output is always
 * kept in the result. A crash or a non-zero exit code becomes an Error whose message ends with
 * that output, through salidaDeError.
 */
#include "CommandRunner.h"

#include "store/Error.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace velda {

namespace {
QString salidaDeError(const QByteArray& bytes)
{
    // Gives the error output as a new line to append to a message, or an empty string when it
    // holds only blanks, so a message without error output ends cleanly.
    const QString text = QString::fromLocal8Bit(bytes).trimmed();
    return text.isEmpty() ? QString() : QStringLiteral("\n") + text;
}

// The system's count of the bytes a process has read through read calls
// (with those of its children that ended), where it keeps one.
qint64 bytesLeidos(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/io").arg(pid));
    // A non-positive pid, or a system without this file, gives -1 without reading anything.
    if (pid <= 0 || !f.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray linea = f.readLine(); !linea.isEmpty(); linea = f.readLine())
        if (linea.startsWith("rchar:")) {
            bool ok = false;
            // The value after the six characters of "rchar:" is trimmed, so "rchar: 4096\n" gives
            // 4096; text that is not a number gives -1.
            const qint64 n = linea.mid(6).trimmed().toLongLong(&ok);
            return ok ? n : -1;
        }
    return -1;
}
} // namespace

CommandResult ejecutarComando(const QString& program, const QStringList& arguments, const QString& workingDirectory,
                              const std::function<void(QByteArrayView)>& salida, const std::function<void(qint64)>& mientras,
                              const std::function<QString(int)>& motivo)
{
    const QString nombre = QFileInfo(program).fileName();
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    if (!workingDirectory.isEmpty())
        p.setWorkingDirectory(workingDirectory);
    // Standard input is the null device, so a program that reads input sees end of file at once.
    p.setStandardInputFile(QProcess::nullDevice());
#ifdef Q_OS_WIN
    // On Windows, a console program gets no console window of its own.
    p.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* a) { a->flags |= CREATE_NO_WINDOW; });
#endif
    p.start();
    // -1 waits with no time limit; a program that cannot start raises Error with Qt's reason.
    if (!p.waitForStarted(-1))
        throw Error(err::External, QStringLiteral("No se pudo ejecutar el programa \"%1\": %2").arg(program, p.errorString()));

    // Short slices so the screens underneath keep painting while we wait.
    QElapsedTimer pintado;
    pintado.start();
    // Hands any buffered standard output to salida; without salida the output stays in the process
    // buffer and is read whole at the end.
    const auto entrego = [&] {
        if (salida) {
            const QByteArray b = p.readAllStandardOutput();
            if (!b.isEmpty())
                salida(b);
        }
    };
    for (;;) {
        // An output that closes early must not make this loop spin: wait for the end then.
        if (!(salida && p.waitForReadyRead(100)))
            p.waitForFinished(salida ? 10 : 100);
        entrego();
        // The state is checked after draining, so output read in this pass is handed over before
        // the loop ends.
        if (p.state() == QProcess::NotRunning)
            break;
        if (mientras)
            mientras(bytesLeidos(p.processId()));
        // Events are processed only when there is an application object, and at most once per 100
        // ms as measured by pintado.
        if (QCoreApplication::instance() && pintado.elapsed() >= 100) {
            QCoreApplication::processEvents();
            pintado.restart();
        }
    }
    // Output that arrived between the last read and the end of the process is handed over here.
    entrego();

    CommandResult r;
    if (!salida)
        r.standardOutput = p.readAllStandardOutput();
    r.standardError = p.readAllStandardError();
    // A crash is reported before the exit code is looked at.
    if (p.exitStatus() == QProcess::CrashExit)
        throw Error(err::External,
                    QStringLiteral("El programa \"%1\" terminó en forma anormal.").arg(nombre) + salidaDeError(r.standardError));
    r.exitCode = p.exitCode();
    // motivo is asked only for non-zero codes. An empty answer falls through to the generic
    // message below: code 3, when motivo does not name it, gives "terminó con el código de error
    // 3".
    if (const QString porQue = r.exitCode != 0 && motivo ? motivo(r.exitCode) : QString(); !porQue.isEmpty())
        throw Error(err::External,
                    QStringLiteral("El programa \"%1\" falló: %2 (código de error %3).").arg(nombre, porQue).arg(r.exitCode) +
                        salidaDeError(r.standardError));
    if (r.exitCode != 0)
        throw Error(err::External, QStringLiteral("El programa \"%1\" terminó con el código de error %2.").arg(nombre).arg(r.exitCode) +
                                       salidaDeError(r.standardError));
    return r;
}

} // namespace velda
