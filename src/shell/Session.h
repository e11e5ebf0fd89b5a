#pragma once

#include "store/Lifecycle.h"
#include "store/Settings.h"
#include "store/SharedTypes.h"

namespace velda {

// What every screen works with during a run: the installation, the three
// connections, the agent, and the declaration chosen on the declaration list.
struct Session {
    explicit Session(const QString& appDir) : paths(appDir), settings(paths.appDir) {}
    AppPaths paths;
    Settings settings;
    Connections db;
    AgentContext agent;
    DeclarationKey current; // valid when current.anio != 0
};

} // namespace velda
