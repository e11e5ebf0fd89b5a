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
    Context(QString appDir, QString cuit);
    const AppPaths& paths() const { return paths_; }
    const Settings& settings() const { return settings_; }
    const QString& cuitArgument() const { return cuit_; }
    // Runs the data steps of start-up once (needs --cuit); throws Error.
    Connections& start();
    AgentContext& agent() { return agent_; }
    bool started() const { return started_; }
    bool created() const { return created_; }
    void finish(); // closes the connections

    // A progress line on the error stream, rewritten in place ("\rGenerando... 40%").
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
    bool progressOpen_ = false;
};

// The command line itself is wrong (an option without its value, an empty
// value): the command shows its usage and ends with code 2.
class ErrorDeUso : public Error {
public:
    using Error::Error;
    explicit ErrorDeUso(const QString& message) : Error(err::Rule, message) {}
};

struct Command {
    QString summary;
    QString usage; // shown by --help; every option the command takes is written in it as --name
    std::function<int(Context&, const QStringList&)> run;
};

using Commands = std::map<QString, Command>;

// The options a usage text names (every "--name" in it).
QStringList opcionesDelUso(const QString& usage);

// Options of the form --name value; flags without a value map to "". A missing
// or empty value throws ErrorDeUso.
class Options {
public:
    Options(const QStringList& args, const QStringList& flags = {});
    bool has(const QString& name) const { return values_.count(name) > 0; }
    QString value(const QString& name) const; // throws Error when missing
    QString value(const QString& name, const QString& fallback) const;
    int integer(const QString& name) const; // throws Error when missing or not a number
    const QStringList& positional() const { return positional_; }

private:
    std::map<QString, QString> values_;
    QStringList positional_;
};

// The declaration of this CUIT and activity that --type (tipoPorOmision when
// absent; required when nullopt), --rectif (0), --year and --period name.
DeclarationKey claveDeOpciones(const Options& opt, const QString& cuit, const QString& actividad, std::optional<int> tipoPorOmision);
// Refuses a declaration that does not exist: "No existe la declaración jurada
// A-P (tipo T, rectificativa N)", then `detalle`, then ".".
void exijoDeclaracion(Database& db, const DeclarationKey& k, const QString& detalle = {});

// One registration function per subsystem, each in its own file.
void registerStoreCommands(Commands& commands);
void registerDeclarationCommands(Commands& commands);
void registerDetailCommands(Commands& commands);
void registerGenerationCommands(Commands& commands);
void registerImportCommands(Commands& commands);
void registerPrintingCommands(Commands& commands);
void registerFineCommands(Commands& commands);

} // namespace velda::cli
