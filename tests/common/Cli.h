#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The headless program of this build run as a user runs it (the target defines VELDA_CLI).
namespace velda::test {

struct Corrida {
    int code = -1;
    QString out;
    QString err;
};

// On the installation in appDir, as the agent with CUIT 30712345671.
inline Corrida corroCli(const QString& appDir, const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(VELDA_CLI),
            QStringList{QStringLiteral("--app-dir"), appDir, QStringLiteral("--cuit"), QStringLiteral("30712345671")} + args);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace velda::test
