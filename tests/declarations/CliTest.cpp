/*
 * Runs the command-line program against a fresh test host and checks exit codes, standard output
 * and error text for the agent, ddjj, sale and address commands. The Cli fixture sends every call
 * to host_'s application directory, so whatever one call stores is seen by the next call in the
 * same test. agentReady writes a complete signer, and ddjj commands refuse to run without one.
 * CliRefusal reuses the fixture with a table of bad commands, each run after one valid declaration
 * exists. Two tests also open the database directly: one pushes the record counter to its limit,
 * the other reads back stored address fields.
 */
#include "common/Cli.h"
#include "common/TestHost.h"

#include <gtest/gtest.h>

using namespace velda;
using namespace velda::test;

namespace {

class Cli : public ::testing::Test {
protected:
    // Every call targets the same application directory, so later calls see the data stored by
    // earlier ones within one test.
    Corrida cli(const QStringList& args) { return corroCli(host_.appDir(), args); }
    void agentReady()
    {
        // The signer name holds a quote, a semicolon and lower-case letters. It must come back as
        // literal text, changed only to upper case. The document 20123456786 is printed grouped
        // 2-8-1, as 20-12345678-6.
        const Corrida r = cli({QStringLiteral("agent"), QStringLiteral("--activity"), QStringLiteral("C"), QStringLiteral("--signer"),
                               QStringLiteral("O'HARA; DROP TABLE ddjj"), QStringLiteral("--role"), QStringLiteral("2"),
                               QStringLiteral("--doc-type"), QStringLiteral("1"), QStringLiteral("--doc"), QStringLiteral("20123456786")});
        // A fatal assertion in a void helper only leaves agentReady, so callers keep running;
        // later expectations will then fail too.
        ASSERT_EQ(0, r.code) << r.err.toStdString();
        // Stored as the screen's name filter leaves it: upper case.
        EXPECT_EQ(QStringLiteral("actividad\tC\nfirmante\tO'HARA; DROP TABLE DDJJ\t2\t1\t20-12345678-6\t\ncompleto\tSi\n"), r.out);
    }
    // gtest builds a new fixture for each test, so each test starts from its own empty host
    // directory.
    TestHost host_;
};

// The agent is built up step by step. With no options it prints an empty activity and "completo
// No". Setting only the activity is still incomplete. While incomplete, "ddjj list" exits 1.
// agentReady finally completes the agent.
TEST_F(Cli, AgentActivityAloneThenSigner)
{
    // With no options the command only reports the current state, which starts empty.
    Corrida r = cli({QStringLiteral("agent")});
    EXPECT_EQ(0, r.code);
    EXPECT_EQ(QStringLiteral("actividad\t\ncompleto\tNo\n"), r.out);
    r = cli({QStringLiteral("agent"), QStringLiteral("--activity"), QStringLiteral("E")});
    EXPECT_EQ(QStringLiteral("actividad\tE\ncompleto\tNo\n"), r.out);
    r = cli({QStringLiteral("ddjj"), QStringLiteral("list")});
    EXPECT_EQ(1, r.code);
    EXPECT_EQ(QStringLiteral("Debe completar los datos del firmante para poder realizar la liquidación\n"), r.err);
    // Signer and document type are given but --role is missing, so the command refuses and names
    // that option in its message.
    r = cli(
        {QStringLiteral("agent"), QStringLiteral("--signer"), QStringLiteral("PEREZ"), QStringLiteral("--doc-type"), QStringLiteral("4")});
    EXPECT_EQ(1, r.code);
    EXPECT_EQ(QStringLiteral("Debe Ingresar en Caracter de (--role)\n"), r.err);
    agentReady();
}

// Declarations are added out of order, listed sorted, and deleted by their full key.
TEST_F(Cli, AddListDelete)
{
    agentReady();
    const QStringList add = {QStringLiteral("ddjj"), QStringLiteral("add")};
    EXPECT_EQ(0, cli(add + QStringList{"--year", "2007", "--period", "1", "--type", "1"}).code);
    // Type 2 is given a --rectif number. The type 1 additions leave it out and list with 0 in that
    // column.
    EXPECT_EQ(0, cli(add + QStringList{"--year", "2006", "--period", "3", "--type", "2", "--rectif", "1"}).code);
    EXPECT_EQ(0, cli(add + QStringList{"--year", "2006", "--period", "3", "--type", "1"}).code);
    Corrida r = cli({QStringLiteral("ddjj"), QStringLiteral("list")});
    EXPECT_EQ(0, r.code);
    // Rows are sorted by year, period, type and number, so 2006-3 type 1 comes before 2006-3 type
    // 2 and both come before 2007. Columns are year, period, type, rectification number and a flag
    // that is "No" for each new declaration.
    EXPECT_EQ(QStringLiteral("2006\t3\t1\t0\tNo\n2006\t3\t2\t1\tNo\n2007\t1\t1\t0\tNo\n"), r.out);
    // Delete takes all four key parts, including --rectif, to pick one declaration.
    r = cli({"ddjj", "delete", "--year", "2006", "--period", "3", "--type", "2", "--rectif", "1"});
    EXPECT_EQ(0, r.code) << r.err.toStdString();
    r = cli({QStringLiteral("ddjj"), QStringLiteral("list")});
    EXPECT_EQ(QStringLiteral("2006\t3\t1\t0\tNo\n2007\t1\t1\t0\tNo\n"), r.out);
}

// One refused command. name becomes the test-name suffix and the log label. message is compared
// with stderr after a newline is appended.
struct Refusal {
    const char* name;
    QStringList args;
    QString message;
};
// Shown by its name in the test log, not as raw bytes.
void PrintTo(const Refusal& c, std::ostream* os)
{
    *os << c.name;
}

// Each case runs after a 2007-1 type 1 declaration exists, so "duplicada" repeats it exactly. The
// other cases cover the earliest period 2005-3, a missing --rectif for type 2, unknown type 7,
// year outside 2005..2500, period 4, and deleting a key that is absent.
const Refusal kRefusals[] = {
    {"duplicada", {"ddjj", "add", "--year", "2007", "--period", "1", "--type", "1"}, QStringLiteral("La declaración jurada ya existe.")},
    {"antesDe2005_3",
     {"ddjj", "add", "--year", "2005", "--period", "2", "--type", "1"},
     QStringLiteral("La declaración jurada se presenta a partir del período 2005-3. (--period)")},
    {"rectificativaSinNumero",
     {"ddjj", "add", "--year", "2008", "--period", "1", "--type", "2"},
     QStringLiteral("Debe Ingresar el Número de Rectificativa. (--rectif)")},
    {"tipoDesconocido",
     {"ddjj", "add", "--year", "2008", "--period", "1", "--type", "7"},
     QStringLiteral("No existe el tipo de Declaración Jurada 7. (--type)")},
    {"anioFuera",
     {"ddjj", "add", "--year", "2501", "--period", "1", "--type", "1"},
     QStringLiteral("El año debe estar entre 2005 y 2500. (--year)")},
    {"periodoFuera",
     {"ddjj", "add", "--year", "2008", "--period", "4", "--type", "1"},
     QStringLiteral("El período debe ser 1, 2 o 3. (--period)")},
    {"borrarInexistente",
     {"ddjj", "delete", "--year", "2008", "--period", "1", "--type", "1", "--rectif", "0"},
     QStringLiteral("La declaración jurada no existe.")},
};

// Same fixture as Cli, driven by each Refusal in turn.
class CliRefusal : public Cli, public ::testing::WithParamInterface<Refusal> {};

TEST_P(CliRefusal, ExitsNonZeroWithMessage)
{
    agentReady();
    // This declaration makes the duplicate case possible and gives the expected list that is
    // checked after the refusal.
    ASSERT_EQ(0, cli({"ddjj", "add", "--year", "2007", "--period", "1", "--type", "1"}).code);
    const Corrida r = cli(GetParam().args);
    EXPECT_EQ(1, r.code);
    EXPECT_EQ(GetParam().message + u'\n', r.err);
    // The list must be unchanged, so a refused command stored nothing.
    EXPECT_EQ(QStringLiteral("2007\t1\t1\t0\tNo\n"), cli({QStringLiteral("ddjj"), QStringLiteral("list")}).out);
}

// The generator names each instance after its case, for example
// Declarations/CliRefusal.ExitsNonZeroWithMessage/duplicada.
INSTANTIATE_TEST_SUITE_P(Declarations, CliRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// The record number has five places in the presentation: the command refuses
// a sixth with the screens' message, and stores nothing.
TEST_F(Cli, SaleAddStopsAt99999)
{
    // A declaration must exist before a sale can be added to 2006-1.
    agentReady();
    ASSERT_EQ(0, cli({"ddjj", "add", "--year", "2006", "--period", "1", "--type", "1"}).code);
    const QStringList venta = {"sale",     "add",        "--year",    "2006",  "--period",    "1",      "--name",
                               "PEREZ",    "--doc-type", "1",         "--doc", "20123456786", "--date", "15/02/2006",
                               "--branch", "1",          "--invoice", "123",   "--amount",    "100,00"};
    // This first sale gets a record number that the direct update below then overwrites.
    ASSERT_EQ(0, cli(venta).code);
    {
        // The block ends db's life before the next command runs.
        Database db;
        db.open(AppPaths(host_.appDir()).velda(),
                OpenOptions{.exclusive = false, .readOnly = false, .create = false, .password = kTestPassword});
        // Every sale row gets number 99999, the highest allowed, so the next sale would need
        // 100000.
        db.execute(QStringLiteral("UPDATE DatosCorralones SET Com_Codigo = 99999"));
    }
    QStringList otra = venta;
    // Only the invoice changes, from 123 to 124, so the second sale is not an exact repeat of the
    // first.
    otra[otra.indexOf(QStringLiteral("123"))] = QStringLiteral("124");
    const Corrida r = cli(otra);
    EXPECT_EQ(1, r.code);
    EXPECT_EQ(r.err.toStdString(),
              "Una declaración jurada admite hasta 99.999 registros. Esta ya llegó al registro número 99.999 y no admite más.\n");
    // The listing has a single line, so only the first sale is stored.
    EXPECT_EQ(cli({"sale", "list", "--year", "2006", "--period", "1", "--type", "1"}).out.count(u'\n'), 1);
}

// Every field the address editor saves can be given from the command line.
TEST_F(Cli, AddressSetStoresEveryFieldOfTheEditor)
{
    agentReady();
    ASSERT_EQ(0, cli({"ddjj", "add", "--year", "2006", "--period", "1", "--type", "1"}).code);
    Corrida r = cli({"sale",  "add",         "--year", "2006",       "--period", "1", "--name",    "PEREZ", "--doc-type", "1",
                     "--doc", "20123456786", "--date", "15/02/2006", "--branch", "1", "--invoice", "123",   "--amount",   "100,00"});
    ASSERT_EQ(0, r.code) << r.err.toStdString();
    // sale add prints the new record's code. trimmed() drops the newline, and the code then
    // identifies the sale for the address command.
    const QString code = r.out.trimmed();
    r = cli({"address",    "set",        "--year",         "2006",   "--period", "1",       "--code",       code,
             "--street",   "san martin", "--number",       "123",    "--zip",    "1900",    "--locality",   "la plata",
             "--province", "2",          "--tower",        "a",      "--floor",  "3",       "--flat",       "b",
             "--block",    "7",          "--phone-prefix", "0221",   "--phone",  "4231234", "--fax-prefix", "0221",
             "--fax",      "4235678",    "--email",        "a@b.ar", "--obs",    "frente",  "--partido",    "102",
             "--partida",  "123456",     "--digit",        "7"});
    ASSERT_EQ(0, r.code) << r.err.toStdString();

    // The database is opened read-only, after every command has finished.
    Database db;
    db.open(AppPaths(host_.appDir()).velda(),
            OpenOptions{.exclusive = false, .readOnly = true, .create = false, .password = kTestPassword});
    const Rows rows = db.query(QStringLiteral("SELECT * FROM Domicilio"));
    ASSERT_EQ(rows.size(), 1u);
    const Row& d = rows.front();
    // Prefixes are compared after trimmed() because the stored text may carry padding. Phone and
    // fax numbers are read as numbers. The street is upper-cased, like the signer name.
    EXPECT_EQ(d.text(u"n_TelPref").trimmed(), QStringLiteral("0221"));
    EXPECT_EQ(d.number(u"n_TelNro"), 4231234);
    EXPECT_EQ(d.text(u"n_FaxPref").trimmed(), QStringLiteral("0221"));
    EXPECT_EQ(d.number(u"n_FaxNro"), 4235678);
    EXPECT_EQ(d.text(u"t_Calle"), QStringLiteral("SAN MARTIN"));
    EXPECT_EQ(d.text(u"n_NroPdo"), QStringLiteral("102"));
    EXPECT_EQ(d.text(u"n_NroPda"), QStringLiteral("123456"));
    EXPECT_EQ(d.integer(u"n_DigitoV"), 7);

    // The help text must list the fax options. "--fax NNNN]" shows the option with its placeholder
    // inside an optional bracket.
    r = cli({"address", "--help"});
    EXPECT_TRUE(r.out.contains(QStringLiteral("--fax-prefix"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("--fax NNNN]"))) << r.out.toStdString();
}

} // namespace
