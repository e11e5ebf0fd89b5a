#pragma once

#include "store/Error.h"
#include "store/Lifecycle.h"
#include "store/Settings.h"
#include "store/SharedTypes.h"

#include <QStringList>
#include <QTextStream>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace velda::cli {

// What every subcommand gets: the installation, and on demand the started system.
class Context {
public:
    // progreso: progress lines are shown (a terminal, or --progress); espera:
    // seconds to wait for another run to free the application folder (--wait).
    Context(QString appDir, QString cuit, bool progreso = false, int espera = 0);
    const AppPaths& paths() const { return paths_; }
    const Settings& settings() const { return settings_; }
    const QString& cuitArgument() const { return cuit_; }
    // Seconds to wait for another run to free the application folder (--wait).
    int espera() const { return espera_; }
    // Runs the data steps of start-up once (needs --cuit); throws Error. While
    // another run holds the folder it tries again, for up to the seconds to wait.
    Connections& start();
    AgentContext& agent() { return agent_; }
    bool started() const { return started_; }
    bool created() const { return created_; }
    void finish(); // closes the connections

    // A progress line on the error stream, rewritten in place ("\rGenerando... 40%"),
    // only when progress is shown: a program reading the stream gets no such lines.
    void progress(const QString& line);
    // Ends an open progress line, so that what follows (an error) starts a line of its own.
    void endProgress();

    QTextStream out;
    QTextStream err;

private:
    AppPaths paths_;
    Settings settings_;
    QString cuit_;
    std::unique_ptr<Connections> connections_;
    AgentContext agent_;
    bool started_ = false;
    bool created_ = false;
    bool progreso_ = false;
    int espera_ = 0;
    bool progressOpen_ = false;
};

// The command line itself is wrong (an option without its value, an empty
// value): the command shows its usage and ends with code 2.
class ErrorDeUso : public Error {
public:
    using Error::Error;
    explicit ErrorDeUso(const QString& message) : Error(err::Rule, message) {}
};
// A file named on the command line that the command will not use as it stands
// (one that exists, without --overwrite): exit status 2, without the usage.
class ErrorDeArchivo : public Error {
public:
    explicit ErrorDeArchivo(const QString& message) : Error(err::Rule, message) {}
};

class Options;

// What a command or subcommand runs.
using Corrida = std::function<int(Context&, const Options&)>;

struct Command {
    QString summary;
    // Shown by --help, and the one place the command declares its syntax (see
    // Sintaxis): every option written as --name, with a value after it when it
    // takes one; the words right after the command's name are its subcommands.
    QString usage;
    Corrida run;
    // Shown by --help after the usage: what each option takes, its limits and
    // what it depends on, one option a line ("  --amount  ...").
    QString opciones = {};
    // Names an option had before, still read as the new one: {old, new}.
    std::vector<std::pair<QString, QString>> antiguas = {};
};

// The options every command that names a declaration takes, described once.
extern const QString kOpcionesDeclaracion;

using Commands = std::map<QString, Command>;

// A refused field told with the option that gave it: "El valor no puede ser
// mayor que 9999. (--branch)".
QString conOpcion(const QString& mensaje, const QString& opcion);
// The refusal of a field of Campo's record, told with the option that gave the
// field (opcion); a refusal of the whole record as it is.
template <class Campo> Error rechazoConOpcion(const ErrorDeCampo<Campo>& e, QString (*opcion)(Campo))
{
    return Error(e.kind(), e.campo() ? conOpcion(e.message(), opcion(*e.campo())) : e.message());
}

// `corrida`, with its refusals of a field of Campo's record told by rechazoConOpcion.
template <class Campo> Corrida nombroOpcion(Corrida corrida, QString (*opcion)(Campo))
{
    return [corrida = std::move(corrida), opcion](Context& ctx, const Options& opt) {
        try {
            return corrida(ctx, opt);
        } catch (const ErrorDeCampo<Campo>& e) {
            throw rechazoConOpcion(e, opcion);
        }
    };
}

// The option that gives a field of a declaration's key; every command has the same four.
QString opcionDeClave(declaracion::Campo campo);

// What a usage text declares. An option the synopsis writes with a value after
// it ("--year AÑO", "[--type 3]") takes one; one written alone ("[--force]") is
// a flag; the first mention decides. Subcommands are the lowercase words the
// text writes right after the command's name ("sale add", "| sale list").
struct Sintaxis {
    QStringList conValor = {};
    QStringList marcas = {};
    QStringList subordenes = {};
    std::vector<std::pair<QString, QString>> antiguas = {}; // an old name read as the new one
};
Sintaxis sintaxisDelUso(const QString& command, const QString& usage);
// The syntax of a command: its usage's, with its old option names.
Sintaxis sintaxisDe(const QString& name, const Command& command);

// A command line read by a Sintaxis:
//   --name value and --name=value   an option that takes a value; the word after
//                                   it is its value as given ("--X", "--help", "-5")
//   --name                          a flag
//   --                              ends the options: every later word is positional
//   --help, -h                      in place of an option, asks for the usage
// Any other word that starts with "-" in place of an option is unknown. An unknown
// option, a value missing or empty, or a value given to a flag throws ErrorDeUso.
class Options {
public:
    Options() = default;
    // With `frontOnly` the reading stops at the first positional word, which with
    // everything after it is left in positional() unread (the global options).
    Options(const QStringList& args, const Sintaxis& sintaxis, bool frontOnly = false);
    bool has(const QString& name) const { return values_.count(name) > 0; }
    QString value(const QString& name) const; // a required option: throws ErrorDeUso when missing
    QString value(const QString& name, const QString& fallback) const;
    int integer(const QString& name) const; // throws ErrorDeUso when missing or not a number
    const QStringList& positional() const { return positional_; }
    bool helpAsked() const { return help_; }

private:
    std::map<QString, QString> values_;
    QStringList positional_;
    bool help_ = false;
};

// Reads the arguments after the command's name by its usage; a subcommand it
// declares must come first. Throws ErrorDeUso ("Orden desconocida: sale frob").
Options leoOrden(const QString& name, const Command& command, const QStringList& args);

// The declaration of this CUIT and activity that --type (tipoPorOmision when
// absent), --rectif (0), --year and --period name; refused (exijoClaveValida,
// naming the option) unless `regla` is false.
DeclarationKey claveDeOpciones(const Options& opt, const QString& cuit, const QString& actividad, int tipoPorOmision = 1,
                               bool regla = true);
// Refuses a declaration that does not exist: "No existe la declaración jurada
// A-P (tipo T, rectificativa N)", then `detalle`, then ".".
void exijoDeclaracion(Database& db, const DeclarationKey& k, const QString& detalle = {});
// Starts the system and gives the agent's activity; refuses an agent without one.
QString actividadDelAgente(Context& ctx);
// The existing declaration of the agent's activity that the options name.
DeclarationKey declaracionDeOpciones(Context& ctx, const Options& opt, int tipoPorOmision = 1);

// The delimiter of an import file as --delimiter names it: ; , '' (the
// apostrophe) or !. Throws Error otherwise.
QChar delimitadorDeOpcion(const QString& texto);
// Refuses any positional word after the first `permitidas` ("Argumento inesperado").
void sinArgumentosDesde(const Options& opt, int permitidas);
// Runs the subcommand the first word names, with no word after it; leoOrden has
// already refused a word the usage does not declare.
int corroSubOrden(Context& ctx, const Options& opt, std::initializer_list<std::pair<const char16_t*, Corrida>> subordenes);

// "-" names the standard input or output wherever a command takes a file.
inline bool esEstandar(const QString& ruta)
{
    return ruta == u"-";
}
// A file a command would write over: refused (a rule) unless --overwrite was given.
void exijoSobrescribir(const Options& opt, const QString& ruta);
// Writes the output `ruta` names through `escribo`, which writes whole the file it is
// given: the file named, or for "-" one in a temporary folder whose bytes then go
// to the standard output. Throws Error.
void escriboSalida(Context& ctx, const QString& ruta, const std::function<void(const QString& archivo)>& escribo);
// The input file a command reads: the one named, or for "-" the standard input copied
// whole into a temporary file first (a file read keeps its size while it is read).
class Entrada {
public:
    explicit Entrada(const QString& ruta);
    ~Entrada();
    const QString& archivo() const { return archivo_; }

private:
    QString carpeta_;
    QString archivo_;
};

// One registration function per subsystem, each in its own file.
void registerStoreCommands(Commands& commands);
void registerDeclarationCommands(Commands& commands);
void registerDetailCommands(Commands& commands);
void registerGenerationCommands(Commands& commands);
void registerImportCommands(Commands& commands);
void registerPrintingCommands(Commands& commands);
void registerFineCommands(Commands& commands);
// check and export: a declaration's records checked before presenting, and written as an import file.
void registerRevisionCommands(Commands& commands);
void registerCompletionCommand(Commands& commands);
// Every command of the program: what velda-cli runs and what its tests and manual check.
void registerAllCommands(Commands& commands);

} // namespace velda::cli
