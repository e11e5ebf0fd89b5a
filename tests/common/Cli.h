#pragma once

#include "Proceso.h"

// The headless program of this build run as a user runs it (the target defines VELDA_CLI).
namespace velda::test {

// On the installation in appDir, as the agent with CUIT 30712345671.
inline Corrida corroCli(const QString& appDir, const QStringList& args, const ComoCorro& como = {})
{
    return corro(QStringLiteral(VELDA_CLI),
                 QStringList{QStringLiteral("--app-dir"), appDir, QStringLiteral("--cuit"), QStringLiteral("30712345671")} + args, como);
}

} // namespace velda::test
