#pragma once

#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstring>

// Every program a test runs (velda-cli, velda, the tools) goes through corro, so
// that a hung or crashed program fails the test that ran it by name, instead of
// reading as some exit code the test may happen to accept.
namespace velda::test {

struct Corrida {
    int code = -1; // -1 when the program did not end by itself
    QString out;
    QString err;
};

struct ComoCorro {
    QString carpeta = {};                  // working folder; the test's own when empty
    QMap<QString, QString> variables = {}; // set in the program's environment
    QStringList sinVariables = {};         // taken out of it
    QByteArray entrada = {};               // its standard input, which is then closed
    int milisegundos = 60000;
};

inline QProcessEnvironment entornoPara(const ComoCorro& como)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& v : como.sinVariables)
        env.remove(v);
    for (auto it = como.variables.begin(); it != como.variables.end(); ++it)
        env.insert(it.key(), it.value());
    return env;
}

inline std::string lineaDeComando(const QString& programa, const QStringList& args)
{
    QString linea = programa;
    for (const QString& a : args)
        linea += a.isEmpty() || a.contains(u' ') || a.contains(u'\'') ? QStringLiteral(" '%1'").arg(a) : u' ' + a;
    return linea.toStdString();
}

// Runs `programa` to its end. A program that does not start, outlives the
// time given (it is killed) or ends by a signal adds a failure to the running
// test naming the command line, and gives code -1.
inline Corrida corro(const QString& programa, const QStringList& args, const ComoCorro& como = {})
{
    QProcess p;
    if (!como.carpeta.isEmpty())
        p.setWorkingDirectory(como.carpeta);
    p.setProcessEnvironment(entornoPara(como));
    p.start(programa, args);
    if (!p.waitForStarted(10000)) {
        ADD_FAILURE() << "No arrancó (" << p.errorString().toStdString() << "): " << lineaDeComando(programa, args);
        return {};
    }
    p.write(como.entrada);
    p.closeWriteChannel();
    const bool termino = p.waitForFinished(como.milisegundos);
    if (!termino) {
        p.kill();
        p.waitForFinished(10000);
    }
    Corrida r{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    if (!termino) {
        ADD_FAILURE() << "No terminó en " << como.milisegundos << " ms y se lo mató: " << lineaDeComando(programa, args) << "\n"
                      << r.err.toStdString();
        r.code = -1;
    } else if (p.exitStatus() == QProcess::CrashExit) {
        // For a program killed by a signal, QProcess gives the signal's number as its exit code.
        ADD_FAILURE() << "Terminó por la señal " << r.code << " (" << strsignal(r.code) << "): " << lineaDeComando(programa, args) << "\n"
                      << r.err.toStdString();
        r.code = -1;
    }
    return r;
}

} // namespace velda::test
