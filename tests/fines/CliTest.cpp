// velda-cli's fine and barcode commands, run as a user runs them.
#include "common/Cli.h"
#include "common/DiscoChico.h"
#include "common/TestHost.h"

#include "fines/CodigoBarras.h"
#include "fines/Multas.h"
#include "generation/Presentacion.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velda;
using namespace velda::test;

namespace {

// gtest builds a new fixture per test, so each test gets a fresh TestHost. cli hands the host's
// application directory and the arguments to corroCli and returns the run's exit code, standard
// output and standard error.
class CliMultas : public ::testing::Test {
protected:
    Corrida cli(const QStringList& args) { return corroCli(host.appDir(), args); }
    test::TestHost host;
};

TEST_F(CliMultas, CodigoDeBarrasSolo)
{
    // The over-limit text. The fine command prints it with the option name after it, while barcode
    // prints it alone.
    const QString kExcedido = QStringLiteral(
        "El importe no puede ser mayor a 9.999.999,9: el código de barras del formulario de pago no admite importes mayores.");
    // Each case gives the arguments after barcode, the exit code, the exact standard output and
    // the expected error with surrounding whitespace trimmed. Amounts use dot thousands and a
    // comma decimal, and a hyphenated CUIT with a lower-case activity is accepted.
    const struct {
        QStringList args;
        int codigo;
        QString salida;
        QString error;
    } casos[] = {
        {{"--cuit", "30712345671", "--activity", "C", "--bar-type", "2", "--paid", "01/01/2006", "--year", "2005", "--period", "3",
          "--amount", "1.234,5"},
         0,
         "30712345671838183800000106001050300012345000123459\n",
         {}},
        {{"--cuit", "20-12345678-6", "--activity", "e", "--bar-type", "1", "--paid", "30/12/2004", "--due", "31/12/2004", "--year", "2004",
          "--period", "3", "--amount", "100", "--total", "250,5"},
         0,
         "20123456786837183600000104366040300001000000025052\n",
         {}},
        {{"--cuit", "30712345671", "--activity", "C", "--bar-type", "2", "--paid", "01/01/2006", "--year", "2005", "--period", "3",
          "--amount", "10.000.000"},
         1,
         {},
         kExcedido},
        // An amount that is no amount names its own option.
        {{"--cuit", "30712345671", "--activity", "C", "--bar-type", "1", "--paid", "01/01/2006", "--year", "2005", "--period", "3",
          "--amount", "100", "--total", "250,55"},
         1,
         {},
         QStringLiteral("El campo Importe de Multa admite un solo decimal. (--total)")},
    };
    for (const auto& c : casos) {
        // Every case runs the barcode command; on a wrong exit code the error output is printed.
        const Corrida r = cli(QStringList{QStringLiteral("barcode")} + c.args);
        EXPECT_EQ(r.code, c.codigo) << r.err.toStdString();
        EXPECT_EQ(r.out, c.salida);
        EXPECT_EQ(r.err.trimmed(), c.error);
    }
}

TEST_F(CliMultas, AgregarListarGenerarEliminar)
{
    // The agent and a type 3 declaration come first; every fine command below addresses that
    // declaration by year and period.
    ASSERT_EQ(cli({"agent", "--activity", "C", "--signer", "PEREZ JUAN", "--role", "1", "--doc-type", "1", "--doc", "20123456786"}).code,
              0);
    ASSERT_EQ(cli({"ddjj", "add", "--year", "2006", "--period", "1", "--type", "3"}).code, 0);
    // The payment date is three days after the day the test runs. It is built once, so the
    // expected listing uses the same text.
    const QString pago = QDate::currentDate().addDays(3).toString(QStringLiteral("dd/MM/yyyy"));
    const QStringList clave{"--year", "2006", "--period", "1"};

    // The same over-limit amount the barcode test refuses, here with the option named after the
    // message.
    Corrida r = cli(QStringList{"fine", "add"} + clave + QStringList{"--kind", "2", "--paid", pago, "--amount", "10.000.000"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err.trimmed(),
              QStringLiteral(
                  "El importe no puede ser mayor a 9.999.999,9: el código de barras del formulario de pago no admite importes mayores. "
                  "(--amount)"));
    // A second decimal is refused, not cut.
    r = cli(QStringList{"fine", "add"} + clave + QStringList{"--kind", "2", "--paid", pago, "--amount", "1.234,56"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err.toStdString(), "El campo Importe de Multa admite un solo decimal. (--amount)\n");
    // A bare 12 is not an expedient, and the message names the option.
    r = cli(QStringList{"fine", "add"} + clave + QStringList{"--kind", "2", "--paid", pago, "--amount", "1.234,5", "--expedient", "12"});
    EXPECT_EQ(r.err.trimmed(), QStringLiteral("El nro de expediente no es correcto. (--expedient)"));
    // Typed 1.234,50 comes back as 1.234,5. The printed row holds the kind, its description,
    // resolution, expedient, payment date and amount, tab-separated.
    r = cli(QStringList{"fine", "add"} + clave +
            QStringList{"--kind", "2", "--paid", pago, "--amount", "1.234,50", "--resolution", "4321", "--expedient", "12--4567-2006-"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString fila = QStringLiteral("2\tPor omisión - Falta de presentación\t4321\t12--4567-2006-\t%1\t1.234,5\n").arg(pago);
    EXPECT_EQ(r.out, fila);
    // A second fine of the same kind in the period is refused.
    r = cli(QStringList{"fine", "add"} + clave + QStringList{"--kind", "2", "--paid", pago, "--amount", "5"});
    EXPECT_EQ(r.err.trimmed(), QStringLiteral("La multa ya se encuentra cargada para este período."));
    EXPECT_EQ(cli(QStringList{"fine", "list"} + clave).out, fila);

    // Removed with its contents when the test ends.
    QTemporaryDir destino;
    // A form that cannot be written stops everything: no archive, nothing marked.
    r = cli(QStringList{"fine", "generate"} + clave +
            QStringList{"--kind", "2", "--out", destino.path(), "--form", destino.filePath(QStringLiteral("no/hay/f.pdf"))});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.trimmed().endsWith(QStringLiteral("No se generó la presentación."))) << r.err.toStdString();
    EXPECT_TRUE(QDir(destino.path()).isEmpty());
    EXPECT_EQ(cli({"ddjj", "list"}).out, QStringLiteral("2006\t1\t3\t0\tNo\n"));

    // The archive path is printed; its name carries the CUIT, year and period as 200601, and the
    // fine kind.
    r = cli(QStringList{"fine", "generate"} + clave + QStringList{"--kind", "2", "--out", destino.path()});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString archivo = r.out.trimmed();
    EXPECT_TRUE(QFileInfo(archivo).fileName().startsWith(QStringLiteral("CUIT 30712345671 - PERIODO 200601 - MULTA 2 (PRES PAGO)_")));
    EXPECT_TRUE(QFileInfo::exists(archivo));
    // A second generation without --overwrite is refused. The listing now ends in Si, so the
    // successful run marked the declaration.
    r = cli(QStringList{"fine", "generate"} + clave + QStringList{"--kind", "2", "--out", destino.path()});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err.trimmed(), QStringLiteral("Ya se generó un archivo de salida para esta DDJJ. Para reemplazarlo use --overwrite."));
    EXPECT_EQ(cli({"ddjj", "list"}).out, QStringLiteral("2006\t1\t3\t0\tSi\n"));

    // The payment form goes beside the archive; an existing file is never overwritten.
    const QString pdf = destino.filePath(QStringLiteral("formulario.pdf"));
    const QStringList conFormulario =
        QStringList{"fine", "generate"} + clave + QStringList{"--kind", "2", "--out", destino.path(), "--overwrite", "--form", pdf};
    r = cli(conFormulario);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // With --form, the output ends with the form's path in native separators, and the file begins
    // with the PDF signature.
    EXPECT_TRUE(r.out.endsWith(QDir::toNativeSeparators(pdf) + u'\n')) << r.out.toStdString();
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));
    // --overwrite replaces both; without it, a form that is there is refused before anything is placed.
    r = cli(conFormulario);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The first output line is the archive's path. Removing that file leaves the form as the only
    // file in the folder.
    const QString reemplazo = r.out.section(u'\n', 0, 0);
    ASSERT_TRUE(QFile::remove(reemplazo));
    // Without --overwrite the existing form is refused with exit code 2, and the error's last line
    // names it.
    r = cli(QStringList{"fine", "generate"} + clave + QStringList{"--kind", "2", "--out", destino.path(), "--form", pdf});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err.section(u'\n', -2), QStringLiteral("El archivo %1 ya existe. Para reemplazarlo use --overwrite.\n").arg(pdf))
        << r.err.toStdString();
    // Only the form is left, so the refused run placed no archive.
    EXPECT_EQ(QDir(destino.path()).entryList(QDir::Files), QStringList{QStringLiteral("formulario.pdf")});

    // Deleting the fine empties the listing; deleting again reports that no fine of that kind
    // exists.
    EXPECT_EQ(cli(QStringList{"fine", "delete"} + clave + QStringList{"--kind", "2"}).code, 0);
    EXPECT_EQ(cli(QStringList{"fine", "list"} + clave).out, QString());
    r = cli(QStringList{"fine", "delete"} + clave + QStringList{"--kind", "2"});
    EXPECT_EQ(r.err.trimmed(), QStringLiteral("No existe una multa de ese tipo en la declaración jurada."));
}

// A disk without room leaves neither an archive, nor a form, nor the fine's
// declaration marked. The archive of a fine is smaller than a page of the
// disk: the disk is left with none free.
TEST_F(CliMultas, DiscoLlenoNoDejaNadaNiMarca)
{
    // A small disk the test can fill; where it cannot be mounted, the test is skipped with the
    // reason.
    DiscoChico disco;
    if (!disco.montado())
        GTEST_SKIP() << disco.motivo();
    ASSERT_EQ(cli({"agent", "--activity", "C", "--signer", "PEREZ JUAN", "--role", "1", "--doc-type", "1", "--doc", "20123456786"}).code,
              0);
    ASSERT_EQ(cli({"ddjj", "add", "--year", "2006", "--period", "1", "--type", "3"}).code, 0);
    const QStringList clave{"--year", "2006", "--period", "1"};
    const QString pago = QDate::currentDate().addDays(3).toString(QStringLiteral("dd/MM/yyyy"));
    ASSERT_EQ(cli(QStringList{"fine", "add"} + clave + QStringList{"--kind", "2", "--paid", pago, "--amount", "1.234,5"}).code, 0);

    const QString salida = disco.carpeta(QStringLiteral("salida"));
    // Fills the disk after the output folder is made.
    disco.lleno();
    Corrida r = cli(QStringList{"fine", "generate"} + clave +
                    QStringList{"--kind", "2", "--out", salida, "--form", QDir(salida).filePath(QStringLiteral("f.pdf"))});
    // Generation fails naming the full disk. The folder, hidden entries included, stays empty, and
    // the declaration stays unmarked.
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral(": el disco está lleno. Libere espacio y vuelva a intentarlo."))) << r.err.toStdString();
    EXPECT_EQ(QDir(salida).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    EXPECT_EQ(cli({"ddjj", "list"}).out, QStringLiteral("2006\t1\t3\t0\tNo\n"));

    // A report's PDF on that disk: the disk named full with the file, and no file.
    const QString pdf = QDir(salida).filePath(QStringLiteral("datos.pdf"));
    // A report written as PDF to the same full disk fails with the file's path in the message and
    // leaves no file.
    r = cli({"report", "datformd", "--pdf", pdf});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.endsWith(
        QStringLiteral("No se pudo escribir el archivo %1: el disco está lleno. Libere espacio y vuelva a intentarlo.\n").arg(pdf)))
        << r.err.toStdString();
    EXPECT_EQ(QDir(salida).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

TEST_F(CliMultas, AyudaListaCadaOpcion)
{
    // Both commands' help lists the options they share; the fine command's help also lists its
    // own.
    for (const char* orden : {"fine", "barcode"}) {
        const Corrida r = cli({QString::fromLatin1(orden), "--help"});
        EXPECT_EQ(r.code, 0);
        for (const char* o : {"--year", "--period", "--amount", "--paid"})
            EXPECT_TRUE(r.out.contains(QString::fromLatin1(o))) << orden << " " << o;
    }
    const Corrida r = cli({"fine", "--help"});
    for (const char* o : {"--type", "--rectif", "--kind", "--resolution", "--expedient", "--out", "--overwrite", "--form"})
        EXPECT_TRUE(r.out.contains(QString::fromLatin1(o))) << o;
}

} // namespace
