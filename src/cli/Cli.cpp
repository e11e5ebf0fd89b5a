/*
 * Holds the shared machinery of the velda-cli subcommands: a Context that starts the system on
 * demand and owns the output streams and database connections, a command-line reader driven by the
 * syntax each command declares in its usage text, and helpers that turn options into a declaration
 * key and route "-" through temporary files. A command's usage is read by sintaxisDelUso into a
 * Sintaxis, Options sorts the words by it, leoOrden checks the subcommand and corroSubOrden runs
 * it. The agent data is filled only by Context::start, and finish closes whatever start opened.
 */
#include "Cli.h"

#include "declarations/Declaraciones.h"
#include "import/Diseno.h"
#include "shell/Startup.h"
#include "store/Error.h"
#include "store/OutputFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

namespace velda::cli {

Context::Context(QString appDir, QString cuit, bool progreso, int espera)
    : out(stdout), err(stderr), paths_(appDir), settings_(paths_.appDir), cuit_(std::move(cuit)), progreso_(progreso), espera_(espera)
{}

Connections& Context::start()
{
    // Start-up runs only once; every later call returns the same connections.
    if (!started_) {
        if (cuit_.isEmpty())
            throw Error(err::Rule, kNoCommandLine);
        verificoArchivosDelHost(paths_);
        QElapsedTimer esperado;
        esperado.start();
        // Only a folder held by another run (InUse or ExclusiveInUse) is tried again, every 200
        // ms. With espera 0 the first busy failure is rethrown, since elapsed is never below 0;
        // with espera 5 tries go on until 5000 ms have passed.
        for (;;) {
            try {
                connections_ = std::make_unique<Connections>();
                created_ = runStartup(obtenerLineaComando({cuit_}), paths_, settings_.databasePassword(), *connections_, agent_,
                                      StartupHooks{.progress = {}, .info = [this](const QString& m) { err << m << "\n"; }});
                break;
            } catch (const Error& e) {
                // A failed attempt's connections are dropped before the next one, so nothing
                // half-opened is kept or returned.
                connections_.reset();
                const bool ocupada = e.kind() == err::InUse || e.kind() == err::ExclusiveInUse;
                if (!ocupada || esperado.elapsed() >= qint64(espera_) * 1000)
                    throw;
                QThread::msleep(200);
            }
        }
        // The agent's stored activity, as the agent screen reads it at start.
        const Rows r = connections_->aplicacion.query(QStringLiteral("SELECT Actividad FROM DatosFormales WHERE Cuit = ?"), {agent_.cuit});
        // With no row the activity stays empty, which actividadDelAgente then refuses.
        agent_.actividad = r.empty() ? QString() : r.front().text(u"Actividad");
        // Set only after success, so a start that threw is attempted again by the next call.
        started_ = true;
    }
    return *connections_;
}

void Context::progress(const QString& line)
{
    if (!progreso_)
        return;
    // "\r" goes back to the start of the line, so each progress line overwrites the last;
    // progressOpen_ records that no newline has ended it yet.
    err << "\r" << line;
    err.flush();
    progressOpen_ = true;
}

void Context::endProgress()
{
    // A newline is written only over an open progress line, so calling this twice, or without
    // progress, writes nothing.
    if (progressOpen_) {
        err << "\n";
        err.flush();
        progressOpen_ = false;
    }
}

void Context::finish()
{
    endProgress();
    out.flush();
    err.flush();
    // Without a successful start there are no connections to close.
    if (connections_) {
        connections_->aplicacion.close();
        connections_->sistema.close();
        connections_->contribuyentes.close();
    }
}

Sintaxis sintaxisDelUso(const QString& command, const QString& usage)
{
    // Group 1 is the option's name after start of text, a space, "[", "(" or "|". Group 2 is a
    // space and one character that is not "-", a bracket, "|", a parenthesis or a space, a value
    // placeholder: "--year AÑO" puts year in conValor, while in "[--force]" a "]" follows, so
    // force becomes a flag.
    static const QRegularExpression opcion(QStringLiteral("(?:^|[\\s\\[(|])--([A-Za-z0-9][A-Za-z0-9-]*)( [^-\\[\\]|()\\s])?"));
    Sintaxis s;
    for (auto it = opcion.globalMatch(usage); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(1);
        // The first mention decides; a later one written the other way is ignored.
        if (!s.conValor.contains(name) && !s.marcas.contains(name))
            (m.hasCaptured(2) ? s.conValor : s.marcas) << name;
    }
    // The command's name, escaped for the pattern, then a space and a lowercase word: for "sale",
    // the text "sale add | sale list" gives add and list.
    const QRegularExpression suborden(QStringLiteral("(?:^|[\\s|])%1 ([a-z][a-z-]*)\\b").arg(QRegularExpression::escape(command)));
    for (auto it = suborden.globalMatch(usage); it.hasNext();) {
        const QString sub = it.next().captured(1);
        if (!s.subordenes.contains(sub))
            s.subordenes << sub;
    }
    return s;
}

Options::Options(const QStringList& args, const Sintaxis& sintaxis, bool frontOnly)
{
    bool opciones = true;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Positional are words after "--", words not starting with "-", and a lone "-" (the
        // standard stream). With frontOnly the rest is handed over unread.
        if (!opciones || !a.startsWith(u'-') || a == u"-") {
            if (frontOnly) {
                positional_ << args.mid(i);
                return;
            }
            positional_ << a;
            continue;
        }
        if (a == u"--") {
            opciones = false;
            continue;
        }
        // Reading stops here, so words after --help, even unknown options, are never checked.
        if (a == u"--help" || a == u"-h") {
            help_ = true;
            return;
        }
        const qsizetype igual = a.indexOf(u'=');
        // The name lies between "--" and "=" or the end: for "--year=2010" igual is 6 and mid(2,
        // 4) gives "year". A single-dash word such as "-x" is refused just below.
        QString name = a.mid(2, igual < 0 ? -1 : igual - 2);
        // Old names are replaced before the lookup, so the value is stored under the new name.
        for (const auto& [antigua, nueva] : sintaxis.antiguas)
            if (a.startsWith(QStringLiteral("--")) && name == antigua)
                name = nueva;
        if (!a.startsWith(QStringLiteral("--")) || (!sintaxis.conValor.contains(name) && !sintaxis.marcas.contains(name)))
            throw ErrorDeUso(QStringLiteral("Opción desconocida: %1").arg(igual < 0 ? a : a.left(igual)));
        if (sintaxis.marcas.contains(name)) {
            if (igual >= 0)
                throw ErrorDeUso(QStringLiteral("La opción --%1 no lleva valor").arg(name));
            // A flag is stored with an empty value; has() tells that it was given.
            values_[name] = QString();
            continue;
        }
        QString value;
        if (igual >= 0)
            value = a.mid(igual + 1);
        else if (i + 1 < args.size())
            value = args[++i];
        // A value of only spaces is refused like a missing one.
        if (value.trimmed().isEmpty())
            throw ErrorDeUso(QStringLiteral("Falta el valor de --%1").arg(name));
        values_[name] = value;
    }
}

const QString kOpcionesDeclaracion =
    QStringLiteral("  --year AÑO         el año de la declaración, de 2005 a 2500 (el período 1 y 2 de 2005 no se declaran)\n"
                   "  --period 1|2|3     el cuatrimestre: 1 enero a abril, 2 mayo a agosto, 3 septiembre a diciembre\n"
                   "  --type TIPO        1 original (por omisión), 2 rectificativa, 3 pago de multas\n"
                   "  --rectif N         el número de rectificativa: de 1 a 32767 con --type 2; ninguno (0, por omisión) con otro "
                   "tipo\n");

Sintaxis sintaxisDe(const QString& name, const Command& command)
{
    Sintaxis s = sintaxisDelUso(name, command.usage);
    s.antiguas = command.antiguas;
    return s;
}

Options leoOrden(const QString& name, const Command& command, const QStringList& args)
{
    const Sintaxis sintaxis = sintaxisDe(name, command);
    Options opt(args, sintaxis);
    if (opt.helpAsked() || sintaxis.subordenes.isEmpty())
        return opt;
    if (opt.positional().isEmpty()) {
        QString lista = sintaxis.subordenes.join(QStringLiteral(", "));
        // The last ", " becomes " o ": add, list, remove reads "add, list o remove".
        if (sintaxis.subordenes.size() > 1)
            lista.replace(lista.lastIndexOf(QStringLiteral(", ")), 2, QStringLiteral(" o "));
        throw ErrorDeUso(QStringLiteral("Indique %1.").arg(lista));
    }
    if (!sintaxis.subordenes.contains(opt.positional().front()))
        throw ErrorDeUso(QStringLiteral("Orden desconocida: %1 %2").arg(name, opt.positional().front()));
    return opt;
}

QString Options::value(const QString& name) const
{
    const auto it = values_.find(name);
    if (it == values_.end())
        throw ErrorDeUso(QStringLiteral("Falta la opción --%1").arg(name));
    return it->second;
}

QString Options::value(const QString& name, const QString& fallback) const
{
    const auto it = values_.find(name);
    return it == values_.end() ? fallback : it->second;
}

int Options::integer(const QString& name) const
{
    bool ok = false;
    const int v = value(name).toInt(&ok);
    if (!ok)
        throw ErrorDeUso(QStringLiteral("El valor de --%1 debe ser un número entero.").arg(name));
    return v;
}

DeclarationKey claveDeOpciones(const Options& opt, const QString& cuit, const QString& actividad, int tipoPorOmision, bool regla)
{
    // Type and rectif have defaults; year and period are required, since integer throws when they
    // are missing.
    const int tipo = opt.has(QStringLiteral("type")) ? opt.integer(QStringLiteral("type")) : tipoPorOmision;
    const int rectif = opt.has(QStringLiteral("rectif")) ? opt.integer(QStringLiteral("rectif")) : 0;
    const DeclarationKey k{cuit, actividad, tipo, rectif, opt.integer(QStringLiteral("year")), opt.integer(QStringLiteral("period"))};
    if (regla) {
        try {
            exijoClaveValida(k);
        } catch (const ErrorDeCampo<declaracion::Campo>& e) {
            // A refused field is retold with the option that gave it, such as "(--period)".
            throw rechazoConOpcion(e, opcionDeClave);
        }
    }
    return k;
}

QString actividadDelAgente(Context& ctx)
{
    ctx.start();
    if (ctx.agent().actividad.isEmpty())
        throw Error::rule(QStringLiteral("El agente no tiene actividad registrada."));
    return ctx.agent().actividad;
}

DeclarationKey declaracionDeOpciones(Context& ctx, const Options& opt, int tipoPorOmision)
{
    const QString actividad = actividadDelAgente(ctx);
    const DeclarationKey k = claveDeOpciones(opt, ctx.agent().cuit, actividad, tipoPorOmision);
    // actividadDelAgente has already started the system, so start() here only returns the same
    // connections.
    exijoDeclaracion(ctx.start().aplicacion, k);
    return k;
}

void sinArgumentosDesde(const Options& opt, int permitidas)
{
    // With permitidas 1 and positional words [add, x] this throws "Argumento inesperado: x".
    if (opt.positional().size() > permitidas)
        throw ErrorDeUso(QStringLiteral("Argumento inesperado: %1").arg(opt.positional()[permitidas]));
}

int corroSubOrden(Context& ctx, const Options& opt, std::initializer_list<std::pair<const char16_t*, Corrida>> subordenes)
{
    sinArgumentosDesde(opt, 1);
    for (const auto& [nombre, corro] : subordenes)
        if (opt.positional().front() == QStringView(nombre))
            return corro(ctx, opt);
    throw ErrorDeUso(QStringLiteral("Orden desconocida: %1").arg(opt.positional().front()));
}

QChar delimitadorDeOpcion(const QString& texto)
{
    // The two-apostrophe spelling the message shows is read as the apostrophe itself.
    const QString t = texto == u"''" ? QStringLiteral("'") : texto;
    if (t.size() == 1 && importacion::delimitadores().contains(t[0]))
        return t[0];
    throw Error(err::Rule, QStringLiteral("--delimiter debe ser uno de ; , '' !"));
}

void exijoDeclaracion(Database& db, const DeclarationKey& k, const QString& detalle)
{
    if (!existeDeclaracion(db, k))
        throw Error::rule(QStringLiteral("No existe la declaración jurada %1-%2 (tipo %3, rectificativa %4)")
                              .arg(k.anio)
                              .arg(k.periodo)
                              .arg(k.tipo)
                              .arg(k.rectif) +
                          detalle + u'.');
}

void exijoSobrescribir(const Options& opt, const QString& ruta)
{
    // A device or a pipe is written to, not replaced.
    if (!esEstandar(ruta) && QFileInfo(ruta).isFile() && !opt.has(QStringLiteral("overwrite")))
        throw ErrorDeArchivo(
            QStringLiteral("El archivo %1 ya existe. Para reemplazarlo use --overwrite.").arg(QDir::toNativeSeparators(ruta)));
}

void escriboSalida(Context& ctx, const QString& ruta, const std::function<void(const QString& archivo)>& escribo)
{
    if (!esEstandar(ruta)) {
        escribo(ruta);
        return;
    }
    // The temporary folder goes away at the end of the call, also when a write throws.
    QTemporaryDir dir;
    if (!dir.isValid())
        throw Error(err::Io, QStringLiteral("No se pudo crear una carpeta temporal: %1").arg(dir.errorString()));
    const QString archivo = dir.filePath(QStringLiteral("salida"));
    escribo(archivo);
    QFile f(archivo);
    QFile salida;
    const Error fallo(err::Io, QStringLiteral("No se pudo escribir en la salida estándar."));
    // Text already queued on out is flushed first, so it comes before the file's bytes.
    ctx.out.flush();
    if (!f.open(QIODevice::ReadOnly) || !salida.open(stdout, QIODevice::WriteOnly))
        throw fallo;
    while (!f.atEnd()) {
        // Read in 1 MiB blocks; an empty block before the end counts as a failed read.
        const QByteArray bloque = f.read(1 << 20);
        if (bloque.isEmpty() || salida.write(bloque) != bloque.size())
            throw fallo;
    }
    if (!salida.flush())
        throw fallo;
}

Entrada::Entrada(const QString& ruta) : archivo_(ruta)
{
    if (!esEstandar(ruta))
        return;
    QTemporaryDir dir;
    if (!dir.isValid())
        throw Error(err::Io, QStringLiteral("No se pudo crear una carpeta temporal: %1").arg(dir.errorString()));
    // The folder must outlive the constructor; the destructor removes it through carpeta_.
    dir.setAutoRemove(false);
    carpeta_ = dir.path();
    archivo_ = dir.filePath(QStringLiteral("entrada"));
    QFile entrada, copia(archivo_);
    if (!entrada.open(stdin, QIODevice::ReadOnly) || !copia.open(QIODevice::WriteOnly))
        throw Error(err::Io, QStringLiteral("No se pudo leer la entrada estándar."));
    for (;;) {
        const QByteArray bloque = entrada.read(1 << 20);
        // An empty read ends the loop; whether it was the end or an error is checked after it
        // through entrada.error().
        if (bloque.isEmpty())
            break;
        if (copia.write(bloque) != bloque.size())
            throw errorEscritura(archivo_, errno, copia.errorString());
    }
    if (entrada.error() != QFileDevice::NoError || !copia.flush())
        throw Error(err::Io, QStringLiteral("No se pudo leer la entrada estándar."));
}

Entrada::~Entrada()
{
    // carpeta_ stays empty for a named file, so only a folder made here is removed.
    if (!carpeta_.isEmpty())
        QDir(carpeta_).removeRecursively();
}

QString conOpcion(const QString& mensaje, const QString& opcion)
{
    // The message is trimmed so a trailing space or newline does not come before the parenthesis.
    return QStringLiteral("%1 (%2)").arg(mensaje.trimmed(), opcion);
}

QString opcionDeClave(declaracion::Campo campo)
{
    switch (campo) {
    case declaracion::Campo::Anio:
        return QStringLiteral("--year");
    case declaracion::Campo::Periodo:
        return QStringLiteral("--period");
    case declaracion::Campo::Tipo:
        return QStringLiteral("--type");
    case declaracion::Campo::Rectif:
        return QStringLiteral("--rectif");
    }
    // Reached only by a value outside the four fields; the empty name is returned then.
    return {};
}

void registerAllCommands(Commands& commands)
{
    registerStoreCommands(commands);
    registerDeclarationCommands(commands);
    registerDetailCommands(commands);
    registerGenerationCommands(commands);
    registerImportCommands(commands);
    registerPrintingCommands(commands);
    registerFineCommands(commands);
    registerRevisionCommands(commands);
    registerCompletionCommand(commands);
}

} // namespace velda::cli
