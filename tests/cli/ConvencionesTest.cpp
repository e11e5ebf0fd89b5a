// The command line as a user types it into velda-cli: values with "=" or apart,
// values that look like options, "--", and what is not understood ends with 2
// and the Spanish usage.
#include "common/Cli.h"
#include "common/TestHost.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace velda;
using namespace velda::test;

namespace {

// Each test gets its own TestHost holding an agent and one declaration for 2006, period 1, type 1,
// so every test starts from the state that "ddjj list" prints as "2006\t1\t1\t0\tNo".
class Convenciones : public ::testing::Test {
protected:
    // Both commands run in the order listed; an ASSERT failing here stops the test before its body
    // runs.
    void SetUp() override
    {
        for (const QStringList& args :
             {QStringList{"agent", "--activity=C", "--signer", "PEREZ JUAN", "--role", "2", "--doc-type", "1", "--doc", "20123456786"},
              QStringList{"ddjj", "add", "--year=2006", "--period=1", "--type=1"}}) {
            // The agent command mixes "--activity=C" with values given apart, and the declaration
            // uses only the "=" form, so set-up already covers both spellings.
            const Corrida r = cli(args);
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
        }
    }
    // Runs velda-cli on this host's application folder; the Corrida holds the exit code, stdout
    // and stderr.
    Corrida cli(const QStringList& args) { return corroCli(host_.appDir(), args); }
    // The readable sales table for the declaration made in SetUp.
    QString ventas() { return cli({"sale", "list", "--year", "2006", "--period", "1"}).out; }
    TestHost host_;
};

// mid(0, 12) keeps the first six option pairs, ending at "--branch 1" and leaving out "--invoice
// 15" and "--amount 100,0", so a test can give those two itself in the "=" form.
const QStringList kVenta = {"--year", "2006",       "--period", "1", "--doc-type", "4",  "--doc",    "20345678",
                            "--date", "12/01/2006", "--branch", "1", "--invoice",  "15", "--amount", "100,0"};

TEST_F(Convenciones, ValoresComoLosEscribeElUsuario)
{
    // The declaration starts with no records.
    EXPECT_EQ(cli({"ddjj", "list"}).out, QStringLiteral("2006\t1\t1\t0\tNo\n"));
    // A name that starts with dashes, and one that reads like the help option, are names.
    Corrida r = cli(QStringList{"sale", "add", "--name", "--X"} + kVenta);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The invoice comes first as "--invoice=16", and the rest of kVenta is cut before its own
    // invoice, so the command carries one invoice and one amount.
    r = cli(QStringList{"sale", "add", "--name", "--help", "--invoice=16"} + kVenta.mid(0, 12) + QStringList{"--amount=100,0"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString lista = ventas();
    EXPECT_TRUE(lista.contains(QStringLiteral("1\t--X\t"))) << lista.toStdString();
    EXPECT_TRUE(lista.contains(QStringLiteral("2\t--HELP\t"))) << lista.toStdString(); // as the name filter leaves it
}

// The list gives each record's number first, as the screens' "N°" column, in the
// order the records were entered; a change to a generated declaration warns once,
// and its list says it changed.
TEST_F(Convenciones, VentasConSuNumeroYAvisoSobreUnaGenerada)
{
    // Invoices 20 to 23, one for each sale.
    int factura = 20;
    // The names are not in alphabetical order and include Ñ and an accented capital; the list must
    // keep the order of entry, with ÁLVAREZ last.
    for (const char* nombre : {"ZAPATA", "ÑANCO", "NUNO", "ÁLVAREZ"}) {
        const Corrida r =
            cli(QStringList{"sale", "add", "--name", QString::fromUtf8(nombre), QStringLiteral("--invoice=%1").arg(factura++)} +
                kVenta.mid(0, 12) + QStringList{"--amount=100,0"});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        // While the declaration is not generated, adding a sale prints no warning.
        EXPECT_EQ(r.err, QString());
    }
    QStringList filas;
    // section(0, 1) keeps the number and the name of each line.
    for (const QString& linea : ventas().split(u'\n', Qt::SkipEmptyParts))
        filas << linea.section(u'\t', 0, 1);
    EXPECT_EQ(filas, (QStringList{"1\tZAPATA", "2\tÑANCO", "3\tNUNO", "4\tÁLVAREZ"}));

    {
        // The database is opened directly, not exclusively, to mark every declaration generated;
        // the braces end db's life before velda-cli runs again.
        Database db;
        db.open(AppPaths(host_.appDir()).velda(),
                OpenOptions{.exclusive = false, .readOnly = false, .create = false, .password = kTestPassword});
        db.execute(QStringLiteral("UPDATE ddjj SET Dj_Generada = 'Si'"));
    }
    // Deletes code 1 and then code 2; only the first delete after the marking warns.
    for (int vez = 0; vez < 2; ++vez) {
        const Corrida r = cli(QStringList{"sale", "delete", "--year", "2006", "--period", "1", QStringLiteral("--code=%1").arg(vez + 1)});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(r.err.startsWith(QStringLiteral("Aviso: Esta declaración jurada ya fue generada")), vez == 0) << r.err.toStdString();
    }
    EXPECT_EQ(cli({"ddjj", "list"}).out, QStringLiteral("2006\t1\t1\t0\tSi (modificada)\n"));
    const QJsonObject json = QJsonDocument::fromJson(cli({"ddjj", "list", "--format", "json"}).out.toUtf8()).array().at(0).toObject();
    EXPECT_TRUE(json["generada"].toBool());
    // "modificada" holds a date in ISO 8601 form.
    EXPECT_TRUE(QDate::fromString(json["modificada"].toString(), Qt::ISODate).isValid()) << json["modificada"].toString().toStdString();
}

// One wrong command line and the exact first line of stderr it must give.
struct Uso {
    const char* nombre;
    QStringList args;
    QString primeraLinea; // of stderr
};

// Lets gtest show a failing case by its name.
void PrintTo(const Uso& c, std::ostream* os)
{
    *os << c.nombre;
}

const Uso kUsos[] = {
    {"subordenDesconocida", {"sale", "frob"}, "Orden desconocida: sale frob"},
    {"subordenDesconocidaConOpciones", {"ddjj", "borrar", "--year", "2006"}, "Orden desconocida: ddjj borrar"},
    {"faltaLaSuborden", {"sale"}, "Indique add, set, delete o list."},
    {"faltaLaSubordenDeMultas", {"fine"}, "Indique add, list, delete o generate."},
    {"opcionDesconocida", {"ddjj", "list", "--yaer", "2006"}, "Opción desconocida: --yaer"},
    {"opcionDesconocidaConIgual", {"ddjj", "add", "--yaer=2006"}, "Opción desconocida: --yaer"},
    {"guionSimple", {"ddjj", "list", "-v"}, "Opción desconocida: -v"},
    {"faltaElValor", {"ddjj", "add", "--year"}, "Falta el valor de --year"},
    {"valorVacio", {"ddjj", "add", "--year="}, "Falta el valor de --year"},
    {"marcaConValor", {"generate", "--overwrite=si"}, "La opción --overwrite no lleva valor"},
    {"opcionGlobalDesconocida", {"--verbose", "init"}, "Opción desconocida: --verbose"},
};

// Reuses the fixture so that each wrong command runs against the same prepared data.
class UsoErroneo : public Convenciones, public ::testing::WithParamInterface<Uso> {};

TEST_P(UsoErroneo, TerminaConDosYElUsoEnCastellano)
{
    // The list taken before the command proves afterwards that a rejected command changed nothing.
    const QString antes = cli({"ddjj", "list"}).out;
    const Corrida r = cli(GetParam().args);
    EXPECT_EQ(r.code, 2);
    // Only the first line is compared exactly; the usage follows it.
    EXPECT_EQ(r.err.section(u'\n', 0, 0), GetParam().primeraLinea);
    EXPECT_TRUE(r.err.contains(QStringLiteral("\nUso: velda-cli "))) << r.err.toStdString();
    EXPECT_EQ(r.out, QString());
    EXPECT_EQ(cli({"ddjj", "list"}).out, antes);
}

// Test names come from nombre, so each must be unique and a valid identifier.
INSTANTIATE_TEST_SUITE_P(Cli, UsoErroneo, ::testing::ValuesIn(kUsos), [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Convenciones, FinDeOpcionesYAyuda)
{
    // After "--" a word is an argument, never an option: here an unexpected one.
    Corrida r = cli({"ddjj", "list", "--", "--year"});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("Argumento inesperado: --year\nUso: velda-cli "))) << r.err.toStdString();

    r = cli({"sale", "--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("Uso: velda-cli [--app-dir CARPETA] [--cuit CUIT] sale add "))) << r.out.toStdString();
    r = cli({"ddjj", "add", "--year", "2007", "-h"});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("Uso: velda-cli "))) << r.out.toStdString();
    EXPECT_EQ(cli({"ddjj", "list"}).out, QStringLiteral("2006\t1\t1\t0\tNo\n"));

    // Run through corro with only the unknown word, the command is still reported with 2 and the
    // usage.
    r = corro(QStringLiteral(VELDA_CLI), {QStringLiteral("frob")});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("Orden desconocida: frob\nUso: velda-cli "))) << r.err.toStdString();
    r = corro(QStringLiteral(VELDA_CLI), {QStringLiteral("--help")});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("Uso: velda-cli "))) << r.out.toStdString();
}

} // namespace
