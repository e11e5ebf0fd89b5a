// How a command line is read: the conventions every command shares.
#include "Cli.h"

#include <gtest/gtest.h>

using namespace velda;
using namespace velda::cli;

namespace {

// One usage shared by the case table: two lines and "|" alternatives, giving valued options year,
// type, name, code, the flag force and subcommands add, list and delete, as the Sintaxis test
// below checks.
const Sintaxis kSintaxis = sintaxisDelUso(QStringLiteral("sale"), QStringLiteral("sale add --year AÑO [--type 3] --name NOMBRE [--force]\n"
                                                                                 "       sale list --year AÑO | sale delete --code N"));

// One command line and the reading it must produce: its values, positionals and help request, or
// else the exact usage error.
struct Caso {
    const char* nombre;
    QStringList args;
    QString valores; // "name=value;..." in name order; flags as "name="
    QStringList posicionales;
    bool ayuda;
    QString error; // the ErrorDeUso's message, empty when none
};

// gtest calls this to show a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const Caso& c, std::ostream* os)
{
    *os << c.nombre;
}

// Options that were set, in a fixed alphabetical order so the result does not depend on
// command-line order: "--year=2006 --type=1" gives "type=1;year=2006"; a flag has an empty value
// and shows as "force=".
QString valores(const Options& o)
{
    QStringList out;
    for (const QString n : {"code", "force", "name", "type", "year"})
        if (o.has(n))
            out << n + u'=' + o.value(n);
    return out.join(u';');
}

// A valued option takes the next argument whatever it looks like ("--X", "--help", "-10"); "--"
// ends option reading; an empty or blank value counts as missing; an unknown option is reported
// without its "=value" part.
const Caso kCasos[] = {
    {"separado", {"add", "--year", "2006"}, "year=2006", {"add"}, false, {}},
    {"conIgual", {"add", "--year=2006", "--type=1"}, "type=1;year=2006", {"add"}, false, {}},
    {"igualDentroDelValor", {"add", "--name=A=B"}, "name=A=B", {"add"}, false, {}},
    {"valorConGuiones", {"add", "--name", "--X"}, "name=--X", {"add"}, false, {}},
    {"valorQueEsAyuda", {"add", "--name", "--help"}, "name=--help", {"add"}, false, {}},
    {"valorNegativo", {"add", "--name", "-10"}, "name=-10", {"add"}, false, {}},
    {"marca", {"add", "--force", "--year", "2006"}, "force=;year=2006", {"add"}, false, {}},
    {"ultimaGana", {"add", "--year", "2005", "--year", "2006"}, "year=2006", {"add"}, false, {}},
    {"finDeOpciones", {"add", "--", "--year", "-h"}, "", {"add", "--year", "-h"}, false, {}},
    {"guionSolo", {"add", "-"}, "", {"add", "-"}, false, {}},
    {"ayuda", {"add", "--year", "2006", "--help"}, "year=2006", {"add"}, true, {}},
    {"ayudaCorta", {"-h"}, "", {}, true, {}},
    {"desconocida", {"add", "--yaer", "2006"}, "", {}, false, "Opción desconocida: --yaer"},
    {"desconocidaConIgual", {"add", "--yaer=2006"}, "", {}, false, "Opción desconocida: --yaer"},
    {"guionSimpleDesconocido", {"add", "-y", "2006"}, "", {}, false, "Opción desconocida: -y"},
    {"faltaElValor", {"add", "--year"}, "", {}, false, "Falta el valor de --year"},
    {"valorVacio", {"add", "--name", ""}, "", {}, false, "Falta el valor de --name"},
    {"valorVacioConIgual", {"add", "--name="}, "", {}, false, "Falta el valor de --name"},
    {"valorEnBlanco", {"add", "--name", "  "}, "", {}, false, "Falta el valor de --name"},
    {"marcaConValor", {"add", "--force=si"}, "", {}, false, "La opción --force no lleva valor"},
};

class Lectura : public ::testing::TestWithParam<Caso> {};

TEST_P(Lectura, SigueLasConvenciones)
{
    const Caso& c = GetParam();
    // When the constructor throws ErrorDeUso only the message is compared; a case that expects an
    // error but gets none fails at the next line.
    try {
        const Options o(c.args, kSintaxis);
        EXPECT_EQ(c.error, QString()) << "no error was raised";
        EXPECT_EQ(valores(o), c.valores);
        EXPECT_EQ(o.positional(), c.posicionales);
        EXPECT_EQ(o.helpAsked(), c.ayuda);
    } catch (const ErrorDeUso& e) {
        EXPECT_EQ(e.message(), c.error);
    }
}

// The generator names each instance after its case, so the nombre fields must be unique and valid
// as test names.
INSTANTIATE_TEST_SUITE_P(Opciones, Lectura, ::testing::ValuesIn(kCasos), [](const auto& info) { return std::string(info.param.nombre); });

TEST(Sintaxis, ElUsoDiceQueOpcionesLlevanValorYCualesSonSubordenes)
{
    // Options are listed in order of first appearance in the usage, each once even if it appears
    // again.
    EXPECT_EQ(kSintaxis.conValor, QStringList({"year", "type", "name", "code"}));
    EXPECT_EQ(kSintaxis.marcas, QStringList({"force"}));
    EXPECT_EQ(kSintaxis.subordenes, QStringList({"add", "list", "delete"}));
    // Uppercase words such as NOMBRE are placeholders, not subcommands, so this usage yields none.
    const Sintaxis sinSubordenes = sintaxisDelUso(QStringLiteral("report"), QStringLiteral("report NOMBRE --pdf ARCHIVO"));
    EXPECT_EQ(sinSubordenes.subordenes, QStringList());
    EXPECT_EQ(sinSubordenes.conValor, QStringList({"pdf"}));
    // Dashes inside an example of the prose are not an option.
    const Sintaxis conEjemplo =
        sintaxisDelUso(QStringLiteral("fine"), QStringLiteral("fine add --expedient C-T-N-A-A\n"
                                                              "  --expedient  tipo y alcance pueden ir vacíos (123--4567-2006-)"));
    // The second line repeats --expedient inside prose; the dashes in "123--4567-2006-" add no
    // option, and expedient is neither listed twice nor taken as a flag.
    EXPECT_EQ(conEjemplo.conValor, QStringList({"expedient"}));
    EXPECT_EQ(conEjemplo.marcas, QStringList());
}

// Global options stop at the command: what follows it is the command's to read.
TEST(Sintaxis, LasGlobalesTerminanEnLaOrden)
{
    // The third argument makes this a global reading: it stops at the first positional, and
    // everything after "sale" is kept verbatim, options included.
    const Options o(QStringList{"--cuit=20123456786", "--app-dir", "/tmp/x", "sale", "--year", "2006"},
                    Sintaxis{.conValor = {"app-dir", "cuit"}}, true);
    EXPECT_EQ(o.value("cuit"), "20123456786");
    EXPECT_EQ(o.value("app-dir"), "/tmp/x");
    EXPECT_EQ(o.positional(), QStringList({"sale", "--year", "2006"}));
}

// Every command's usage declares a consistent syntax: no option is both a flag
// and valued, and an option a body reads as a flag is written alone.
TEST(Sintaxis, LasOrdenesDelProgramaSeLeenDeSuUso)
{
    Commands commands;
    registerAllCommands(commands);
    // Expected flags per command; a command missing from this map must declare none.
    const std::map<QString, QStringList> marcas = {{"demo-host", {"force"}},
                                                   {"work", {"ph"}},
                                                   {"address", {"no-number"}},
                                                   {"generate", {"overwrite", "round-amounts"}},
                                                   {"import", {"commit", "overwrite"}},
                                                   {"fine", {"overwrite"}},
                                                   {"check", {"overwrite"}},
                                                   {"export", {"overwrite"}},
                                                   {"report", {"overwrite"}}};
    // Expected subcommands per command, in the order the usage names them; a command missing here
    // must have none.
    const std::map<QString, QStringList> subordenes = {{"ddjj", {"list", "add", "delete", "copy"}},
                                                       {"sale", {"add", "set", "delete", "list"}},
                                                       {"work", {"add", "set", "delete", "list"}},
                                                       {"address", {"set"}},
                                                       {"fine", {"add", "list", "delete", "generate"}}};
    for (const auto& [name, command] : commands) {
        SCOPED_TRACE(name.toStdString());
        const Sintaxis s = sintaxisDelUso(name, command.usage);
        const auto m = marcas.find(name);
        // A usage that gains or loses a flag or subcommand has to be mirrored in these maps, or
        // this test fails.
        EXPECT_EQ(s.marcas, m == marcas.end() ? QStringList() : m->second);
        const auto sub = subordenes.find(name);
        EXPECT_EQ(s.subordenes, sub == subordenes.end() ? QStringList() : sub->second);
    }
}

} // namespace
