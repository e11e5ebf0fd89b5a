/*
 * Prepares a run before the main window opens. It checks the host's files, reads the program
 * arguments and the command line, finds the taxpayer, and creates, opens and links the databases.
 * runStartup fixes the order: host files, the folder lock in c.enUso, removal of stale work
 * folders, taxpayer lookup, then creation, opening, links and report queries. Progress is reported
 * through optional hooks. A failure throws Error, and a database created in this run is closed and
 * removed when opening or linking fails.
 */
#include "Startup.h"

#include "store/WorkFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <malloc.h>

namespace velda {

QString sinArchivosDelHost(const AppPaths& paths)
{
    const QString carpeta = QDir::toNativeSeparators(paths.appDir);
    QString m = QStringLiteral("No se encontraron los archivos del host en %1 (Sistema.db en esa carpeta y meron.db en la superior).\r\n"
                               "Copie allí los archivos que entrega el host")
                    .arg(carpeta);
    // demo-host makes the host folder with "app" inside it.
    if (QDir(paths.appDir).dirName() == u"app")
        return m +
               QStringLiteral(" o, para probar el sistema, cree un host de demostración con la orden:\r\n\r\n    velda-cli demo-host %1")
                   .arg(QDir::toNativeSeparators(QFileInfo(paths.appDir).path()));
    return m + u'.';
}

void verificoArchivosDelHost(const AppPaths& paths)
{
    // Only a folder missing both files throws here; a missing system file alone is caught later,
    // in runStartup.
    if (!QFileInfo::exists(paths.sistema()) && !QFileInfo::exists(paths.meron()))
        throw Error(err::FileNotFound, sinArchivosDelHost(paths));
}

ArgumentosPrograma leoArgumentos(const QStringList& arguments)
{
    // When --app-dir is not first, appDir stays empty and every argument is command line; a later
    // "--app-dir" is passed on as command-line text.
    ArgumentosPrograma a{{}, arguments};
    const QString primero = arguments.value(0);
    if (primero == u"--app-dir") {
        if (arguments.size() < 2 || arguments[1].trimmed().isEmpty())
            throw Error(err::Rule, QStringLiteral("Falta el valor de --app-dir"));
        a.appDir = arguments[1];
        a.lineaComando = arguments.mid(2);
    } else if (primero.startsWith(QStringLiteral("--app-dir="))) {
        // mid(10) drops the ten characters of "--app-dir=", so "--app-dir=/d" gives "/d".
        a.appDir = primero.mid(10);
        if (a.appDir.trimmed().isEmpty())
            throw Error(err::Rule, QStringLiteral("Falta el valor de --app-dir"));
        a.lineaComando = arguments.mid(1);
    }
    return a;
}

QString obtenerLineaComando(const QStringList& arguments)
{
    // The words are joined with single spaces, so the host's text becomes one value again; text of
    // blanks only throws.
    const QString line = arguments.join(u' ');
    if (line.trimmed().isEmpty())
        throw Error(err::Rule, kNoCommandLine);
    return line;
}

void cargoContribuyente(Connections& c, const AppPaths& paths, AgentContext& agent)
{
    c.contribuyentes.open(paths.meron(), OpenOptions{.exclusive = false, .readOnly = true, .create = false, .password = {}});
    try {
        verificoTablas(c.contribuyentes, {QStringLiteral("contribs")});
    } catch (const Error&) {
        // The connection is closed before rethrowing, so a failed lookup leaves it shut.
        c.contribuyentes.close();
        throw;
    }
    // The whole command line, not only its digits, is matched against cuit as a bound parameter.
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
    verificoArchivosDelHost(paths);
    // Before any file is looked at: what another run is writing (its compaction,
    // its new database) must not be taken for leftovers.
    c.enUso.acquire(paths.appDir);
    removeStaleWorkFolders(QDir::tempPath());

    progress("Cargando contribuyente....");
    agent.lineaComando = commandLine;
    agent.cuit = soloDigitos(commandLine);
    cargoContribuyente(c, paths, agent);

    progress("Creando base de datos...");
    // Without the host's system file the run cannot go on: end before making anything.
    if (!QFileInfo::exists(paths.sistema()))
        throw Error(err::FileNotFound, msg::kCannotOpen);
    eliminoCompactacionesPendientes(paths);
    // created records whether this run made the application database, which decides the cleanup
    // below.
    const bool created = comprueboYCreoBase(paths, password);

    try {
        progress("Inicializando base de datos...");
        abroBases(c, paths, password, true);

        progress("Vinculando tablas...");
        vinculoTablas(c, paths);
    } catch (const Error&) {
        // A start that fails leaves the folder as it found it.
        if (created) {
            c.aplicacion.close();
            QFile::remove(paths.velda());
        }
        throw;
    }

    // The report queries live for the run, so they are made at every start.
    progress("Creando Consultas...");
    // A failure to create the queries is only a notice, shown when info is set; the start goes on.
    if (!creoConsultas(c.aplicacion) && hooks.info)
        hooks.info(msg::kQueriesFailed);

    progress("Cargando aplicación...");
    return created;
}

void ajustoProceso()
{
    // A TZ the user has set is left as it is.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
    // Blocks of 64 MiB and up are mapped separately; free memory at the top of the heap goes back
    // to the kernel only past 128 MiB.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
}

} // namespace velda
