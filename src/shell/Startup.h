#pragma once

#include "forms/General.h"
#include "store/Lifecycle.h"
#include "store/SharedTypes.h"

#include <QStringList>
#include <functional>

namespace velda {

inline const QString kNoCommandLine = QStringLiteral("El ingreso al sistema se debe realizar por medio del módulo TORSA");
inline const QString kMainCaption =
    QStringLiteral("Agentes de Información - Sistema de declaración de Empresas Constructoras y Corralones");

// An application folder with neither of the host's files (a first start in a
// new folder): where they go, and how to make a demonstration host there.
QString sinArchivosDelHost(const AppPaths& paths);
// Throws Error(err::FileNotFound, sinArchivosDelHost) for such a folder. Start-up
// runs it first; a caller that reads the settings before start-up runs it before
// them, since a new folder has no settings either.
void verificoArchivosDelHost(const AppPaths& paths);

// The desktop program's arguments: "--app-dir DIR" (or "--app-dir=DIR") may come
// first; the rest is the command line the host passes. Throws Error when the
// folder is missing after --app-dir.
struct ArgumentosPrograma {
    QString appDir; // empty: the default (carpetaAplicacion)
    QStringList lineaComando;
};
ArgumentosPrograma leoArgumentos(const QStringList& arguments);

// Called first thing in main; changes no result, only what it costs:
// - without TZ the C library looks at /etc/localtime again at every local date it
//   converts: listing 99,999 sales spent most of its time there;
// - the PDF writer takes and frees buffers of megabytes for every page; the C
//   library gave them back to the kernel each time and faulted them in again,
//   a third of a long report's time.
void ajustoProceso();

// The command line as one text, not split into words; throws when it is empty.
QString obtenerLineaComando(const QStringList& arguments);

// Fills razonSocial from the host's taxpayer table; the command line goes in as a value.
void cargoContribuyente(Connections& c, const AppPaths& paths, AgentContext& agent);

struct StartupHooks {
    std::function<void(const QString&)> progress; // "Inicializando Sistema..." and the rest
    std::function<void(const QString&)> info;     // non-fatal notices (report queries)
};

// The data steps of start-up, in order: taxpayer lookup, creation on the first
// run, exclusive opening, links and report queries. Throws Error with the
// system's message; returns true when the application database was created.
bool runStartup(const QString& commandLine, const AppPaths& paths, const QString& password, Connections& c, AgentContext& agent,
                const StartupHooks& hooks = {});

} // namespace velda
