#include "Startup.h"

#include <QFileInfo>

namespace velda {

QString obtenerLineaComando(const QStringList& arguments)
{
    const QString line = arguments.join(u' ');
    if (line.trimmed().isEmpty())
        throw Error(err::Rule, kNoCommandLine);
    return line;
}

void cargoContribuyente(Connections& c, const AppPaths& paths, AgentContext& agent)
{
    c.contribuyentes.open(paths.meron(), OpenOptions{.exclusive = false, .readOnly = true, .create = false, .password = {}});
    const Rows rows = c.contribuyentes.query(QStringLiteral("SELECT descrip FROM contribs WHERE cuit = ?"), {agent.lineaComando});
    if (rows.empty()) {
        c.contribuyentes.close();
        throw Error(err::Rule, QStringLiteral("Imposible localizar los datos del contribuyente ") + agent.lineaComando);
    }
    agent.razonSocial = rows.front().text(u"descrip");
}

bool runStartup(const QString& commandLine, const AppPaths& paths, const QString& password, Connections& c, AgentContext& agent,
                const StartupHooks& hooks)
{
    auto progress = [&](const char* text) {
        if (hooks.progress)
            hooks.progress(QString::fromUtf8(text));
    };
    progress("Cargando contribuyente....");
    agent.lineaComando = commandLine;
    agent.cuit = soloDigitos(commandLine);
    cargoContribuyente(c, paths, agent);

    progress("Creando base de datos...");
    // Without the host's system file the run cannot go on: end before making anything.
    if (!QFileInfo::exists(paths.sistema()))
        throw Error(err::FileNotFound, msg::kCannotOpen);
    eliminoCompactacionesPendientes(paths);
    const bool created = comprueboYCreoBase(paths, password);

    progress("Inicializando base de datos...");
    abroBases(c, paths, password, true);

    progress("Vinculando tablas...");
    vinculoTablas(c, paths);

    // The report queries live for the run, so they are made at every start.
    progress("Creando Consultas...");
    if (!creoConsultas(c.aplicacion) && hooks.info)
        hooks.info(msg::kQueriesFailed);

    progress("Cargando aplicación...");
    return created;
}

} // namespace velda
