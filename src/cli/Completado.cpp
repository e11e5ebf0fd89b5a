// The bash completion script, written from the command table itself so that it
// never lists an option a command lacks, nor misses a new one.
#include "Cli.h"
#include "printing/Motor.h"

namespace velda::cli {

namespace {

// Options whose value is a path: files, or a folder.
const QStringList kArchivos{QStringLiteral("file"), QStringLiteral("log"), QStringLiteral("pdf"), QStringLiteral("formulas"),
                            QStringLiteral("form")};
// Option names are kept without dashes; opciones adds them and the bash `case` patterns join them
// with '|'. For example, kCarpetas becomes "--out|--app-dir|--data", so the word after any of
// these completes to directories only.
const QStringList kCarpetas{QStringLiteral("out"), QStringLiteral("app-dir"), QStringLiteral("data")};

// Puts "--" before each name and joins the results with single spaces. For example, {"out",
// "data"} gives "--out --data", and an empty list gives an empty string.
QString opciones(const QStringList& nombres)
{
    QStringList r;
    for (const QString& n : nombres)
        r << QStringLiteral("--") + n;
    return r.join(u' ');
}

// Builds a `case` arm for each command in the table and the space-separated list of command names,
// then fills the script template with them. Each name is followed by a space, so "%3--app-dir" in
// the template still leaves a space before the global options.
QString guion(const Commands& commands)
{
    QString casos, nombres;
    for (const auto& [name, command] : commands) {
        const Sintaxis s = sintaxisDe(name, command);
        // An option that appears both among those taking a value and among the flags would
        // otherwise be offered twice.
        QStringList todas = s.conValor + s.marcas;
        todas.removeDuplicates();
        nombres += name + u' ';
        // Each arm sets `subs` to the command's subcommands and `opts` to its options. --help is
        // added to every command's options.
        casos += QStringLiteral("        %1) subs=\"%2\"; opts=\"%3 --help\";;\n").arg(name, s.subordenes.join(u' '), opciones(todas));
    }
    // The report names are fixed when the script is generated, not looked up when completion runs.
    const QString reportes = impresion::reportesDisponibles().join(u' ');
    // The script first scans the words before the cursor. Before a command is found, it skips the
    // value of --app-dir, --cuit and --wait. The first non-option word becomes the command and the
    // second the subcommand. The previous word then picks value completions, and an unknown
    // command completes to nothing.
    return QStringLiteral(R"(# bash completion for velda-cli; written by "velda-cli completion".
_velda_cli()
{
    local cur prev cmd= sub= subs= opts= i
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
        --app-dir|--cuit|--wait) [[ -z $cmd ]] && ((i++)) ;;
        -*) ;;
        *) if [[ -z $cmd ]]; then cmd=${COMP_WORDS[i]}; elif [[ -z $sub ]]; then sub=${COMP_WORDS[i]}; fi ;;
        esac
    done
    case $prev in
    %1)
        compopt -o filenames 2>/dev/null
        COMPREPLY=($(compgen -f -- "$cur"))
        return ;;
    %2)
        compopt -o filenames 2>/dev/null
        COMPREPLY=($(compgen -d -- "$cur"))
        return ;;
    --format) COMPREPLY=($(compgen -W "tsv csv json" -- "$cur")); return ;;
    --activity) COMPREPLY=($(compgen -W "C E" -- "$cur")); return ;;
    --period) COMPREPLY=($(compgen -W "1 2 3" -- "$cur")); return ;;
    esac
    if [[ -z $cmd ]]; then
        COMPREPLY=($(compgen -W "%3--app-dir --cuit --wait --progress --version --help" -- "$cur"))
        return
    fi
    case $cmd in
%4        *) return ;;
    esac
    if [[ $cur != -* && -z $sub ]]; then
        case $cmd in
        report) COMPREPLY=($(compgen -W "%5" -- "$cur")); return ;;
        demo-host) compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -d -- "$cur")); return ;;
        esac
        if [[ -n $subs ]]; then
            COMPREPLY=($(compgen -W "$subs" -- "$cur"))
            return
        fi
    fi
    COMPREPLY=($(compgen -W "$opts" -- "$cur"))
}
complete -F _velda_cli velda-cli
)")
        .arg(opciones(kArchivos).replace(u' ', u'|'), opciones(kCarpetas).replace(u' ', u'|'), nombres, casos, reportes);
}

// Takes no positional arguments. It fills a fresh command table through registerAllCommands, so
// the script follows whatever that call registers.
int completado(Context& ctx, const Options& opt)
{
    sinArgumentosDesde(opt, 0);
    Commands commands;
    registerAllCommands(commands);
    ctx.out << guion(commands);
    return 0;
}

} // namespace

void registerCompletionCommand(Commands& commands)
{
    commands[QStringLiteral("completion")] = {
        QStringLiteral("Escribe en la salida estándar el guion que completa las órdenes, subórdenes y opciones de velda-cli en bash."),
        QStringLiteral("completion"), completado,
        QStringLiteral("  (sin opciones)     el paquete lo instala; a mano: velda-cli completion > "
                       "~/.local/share/bash-completion/completions/velda-cli\n")};
}

} // namespace velda::cli
