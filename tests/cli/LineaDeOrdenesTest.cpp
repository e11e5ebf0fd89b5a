// velda-cli beside the command lines people script: lists another program reads,
// "-" for the standard streams, one rule for replacing a file, the exit status
// the manual's table gives, waiting for a busy folder, the version and the bash
// completion.
#include "common/Cli.h"
#include "common/TestHost.h"
#include "store/Lifecycle.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velda;
using namespace velda::test;

namespace {

// Year and period of the declaration that most commands below act on.
const QStringList kDeclaracion = {"--year", "2006", "--period", "1"};

// RFC 4180 read back: quoted fields may hold commas, quotes (doubled) and line ends.
std::vector<QStringList> leoCsv(const QString& texto)
{
    // Starts with one empty row so the first field has a row to join.
    std::vector<QStringList> filas(1);
    QString campo;
    bool entreComillas = false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (entreComillas) {
            // Inside quotes, a doubled quote is one literal quote; ++i skips the second one.
            if (c == u'"' && i + 1 < texto.size() && texto[i + 1] == u'"')
                campo += texto[++i];
            else if (c == u'"')
                entreComillas = false;
            else
                campo += c;
        } else if (c == u'"') {
            // A quote opens quoted text even in the middle of a field.
            entreComillas = true;
        } else if (c == u',') {
            filas.back() << campo;
            campo.clear();
        } else if (c == u'\n') {
            filas.back() << campo;
            campo.clear();
            filas.emplace_back();
        } else {
            campo += c;
        }
    }
    // A trailing line end leaves an empty last row, which is dropped: "a,b\n" gives the single row
    // {"a", "b"}.
    if (filas.back().isEmpty() && campo.isEmpty())
        filas.pop_back();
    return filas;
}

// Each test starts with an agent, one declaration and two sales that both have addresses.
class LineaDeOrdenes : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Buyer document, date and branch shared by both sales.
        const QStringList venta =
            kDeclaracion + QStringList{"--doc-type", "4", "--doc", "20345678", "--date", "12/01/2006", "--branch", "1"};
        for (const QStringList& args : {
                 // The first sale's name holds a comma and parentheses, and the second holds an
                 // apostrophe, so the CSV and TSV output must quote or carry them; "1.520,5" is
                 // the user's form of 1520.5.
                 QStringList{"agent", "--activity", "C", "--signer", "PEREZ JUAN", "--role", "2", "--doc-type", "1", "--doc",
                             "20123456786"},
                 QStringList{"ddjj", "add"} + kDeclaracion,
                 QStringList{"sale", "add", "--name", "PEREZ, JUAN (H)", "--invoice", "15", "--amount", "1.520,5", "--remito",
                             "0001-00000023"} +
                     venta,
                 QStringList{"address", "set", "--code", "1", "--street", "SAN MARTIN", "--number", "10", "--zip", "1900", "--locality",
                             "LA PLATA"} +
                     kDeclaracion,
                 QStringList{"sale", "add", "--name", "O'HIGGINS SA", "--invoice", "16", "--amount", "0,1"} + venta,
                 QStringList{"address", "set", "--code", "2", "--route", "2", "--km", "45", "--obs", "A LA VERA", "--zip", "1900",
                             "--locality", "LA PLATA"} +
                     kDeclaracion,
             }) {
            const Corrida r = cli(args);
            // On failure, the whole command line is printed with the error.
            ASSERT_EQ(r.code, 0) << lineaDeComando("velda-cli", args) << "\n" << r.err.toStdString();
        }
    }
    // como carries bytes for stdin (entrada) or a working folder (carpeta), as used below.
    Corrida cli(const QStringList& args, const ComoCorro& como = {}) { return corroCli(host_.appDir(), args, como); }
    QString ruta(const QString& nombre) const { return QDir(dir_.path()).filePath(nombre); }
    // A missing file reads as empty bytes.
    static QByteArray leo(const QString& archivo)
    {
        QFile f(archivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TestHost host_;
    QTemporaryDir dir_;
};

TEST_F(LineaDeOrdenes, ListasQueOtroProgramaLee)
{
    // A third sale without its address, which the list says.
    ASSERT_EQ(cli(QStringList{"sale", "add", "--name", "GOMEZ", "--doc-type", "4", "--doc", "20345678", "--date", "30/04/2006", "--branch",
                              "2", "--invoice", "1", "--amount", "99.999.999,9"} +
                  kDeclaracion)
                  .code,
              0);

    const Corrida json = cli(QStringList{"sale", "list", "--format", "json"} + kDeclaracion);
    ASSERT_EQ(json.code, 0) << json.err.toStdString();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json.out.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n" << json.out.toStdString();
    const QJsonArray ventas = doc.array();
    ASSERT_EQ(ventas.size(), 3);
    const QJsonObject primera = ventas[0].toObject();
    EXPECT_EQ(primera["nombre"].toString(), QStringLiteral("PEREZ, JUAN (H)"));
    // The amount is a JSON number, not text.
    EXPECT_TRUE(primera["importe"].isDouble());
    EXPECT_EQ(primera["importe"].toDouble(), 1520.5);
    EXPECT_EQ(primera["fecha_emision"].toString(), QStringLiteral("2006-01-12"));
    EXPECT_EQ(primera["tipo_documento"].toInt(), 4);
    EXPECT_FALSE(primera["tipo_documento_descripcion"].toString().isEmpty());
    EXPECT_EQ(primera["remito"].toString(), QStringLiteral("0001-00000023"));
    EXPECT_TRUE(primera["con_domicilio"].toBool());
    // "0,1" typed by the user comes back as the number 0.1.
    EXPECT_EQ(ventas[1].toObject()["importe"].toDouble(), 0.1);
    // A sale entered without a remito has null in that key.
    EXPECT_TRUE(ventas[2].toObject()["remito"].isNull());
    EXPECT_FALSE(ventas[2].toObject()["con_domicilio"].toBool());

    // The same records read back from CSV, the header naming JSON's keys.
    const Corrida csv = cli(QStringList{"sale", "list", "--format", "csv"} + kDeclaracion);
    ASSERT_EQ(csv.code, 0) << csv.err.toStdString();
    const std::vector<QStringList> filas = leoCsv(csv.out);
    // One header row and three records.
    ASSERT_EQ(filas.size(), 4u) << csv.out.toStdString();
    QStringList columnas = filas[0];
    columnas.sort();
    // keys() of a QJsonObject come sorted, so the header is sorted before comparing.
    EXPECT_EQ(columnas, primera.keys());
    for (qsizetype i = 1; i < 4; ++i) {
        const QJsonObject o = ventas[i - 1].toObject();
        for (qsizetype c = 0; c < filas[0].size(); ++c) {
            const QJsonValue v = o[filas[0][c]];
            // The CSV text expected for each JSON value: strings as they are, true or false, empty
            // for null, and numbers with up to 15 significant digits, so 1520.5 is "1520.5".
            const QString esperado = v.isString() ? v.toString()
                                     : v.isBool() ? (v.toBool() ? QStringLiteral("true") : QStringLiteral("false"))
                                     : v.isNull() ? QString()
                                                  : QString::number(v.toDouble(), 'g', 15);
            EXPECT_EQ(filas[i].value(c), esperado) << filas[0][c].toStdString();
        }
    }
    // Even the largest amount is written in plain digits, not in exponent form.
    EXPECT_EQ(filas[3].value(filas[0].indexOf(QStringLiteral("importe"))), QStringLiteral("99999999.9"));

    // TSV: the same header, one line a record, no line end inside a value.
    const Corrida tsv = cli(QStringList{"sale", "list", "--format", "tsv"} + kDeclaracion);
    const QStringList lineas = tsv.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lineas.size(), 4) << tsv.out.toStdString();
    // TSV and CSV share one header.
    EXPECT_EQ(lineas[0], filas[0].join(u'\t'));

    // The declarations, with their type's description and dates as ISO 8601.
    const QJsonArray ddjj = QJsonDocument::fromJson(cli({"ddjj", "list", "--format", "json"}).out.toUtf8()).array();
    ASSERT_EQ(ddjj.size(), 1);
    EXPECT_EQ(ddjj[0].toObject()["anio"].toInt(), 2006);
    // Declaration type 1 is described as "Original".
    EXPECT_EQ(ddjj[0].toObject()["tipo_descripcion"].toString(), QStringLiteral("Original"));
    EXPECT_EQ(ddjj[0].toObject()["generada"].toBool(), false);
    EXPECT_TRUE(ddjj[0].toObject()["fecha_generada"].isNull());

    // The readable table stays the default; an unknown format is a usage error.
    EXPECT_TRUE(cli(QStringList{"sale", "list"} + kDeclaracion).out.contains(QStringLiteral("1.520,5")));
    const Corrida mala = cli(QStringList{"sale", "list", "--format", "xml"} + kDeclaracion);
    // An unknown format exits with 2 and prints nothing on stdout.
    EXPECT_EQ(mala.code, 2);
    EXPECT_TRUE(mala.out.isEmpty());
}

TEST_F(LineaDeOrdenes, GuionEsLaEntradaOLaSalidaEstandar)
{
    // The export to stdout is byte for byte the file, and imports from stdin.
    ASSERT_EQ(cli(QStringList{"export", "--file", ruta("ventas.txt"), "--delimiter", ";"} + kDeclaracion).code, 0);
    // "-" sends the export to stdout.
    const Corrida exportado = cli(QStringList{"export", "--file", "-", "--delimiter", ";"} + kDeclaracion);
    ASSERT_EQ(exportado.code, 0) << exportado.err.toStdString();
    EXPECT_EQ(exportado.out.toUtf8(), leo(ruta("ventas.txt")));
    // No file named "-" is made.
    EXPECT_FALSE(QFileInfo::exists(ruta("-")));

    // A rectifying declaration, type 2, for the same year and period, to import into.
    const QStringList rectificativa = kDeclaracion + QStringList{"--type", "2", "--rectif", "1"};
    ASSERT_EQ(cli(QStringList{"ddjj", "add"} + rectificativa).code, 0);
    const Corrida importado =
        cli(QStringList{"import", "--file", "-", "--delimiter", ";", "--commit", "--log", ruta("log.txt")} + rectificativa,
            {.entrada = exportado.out.toUtf8()});
    ASSERT_EQ(importado.code, 0) << importado.err.toStdString() << leo(ruta("log.txt")).toStdString();
    // The same sales (the import numbers them in the file's order).
    const auto sinCodigo = [this](const QStringList& clave) {
        QStringList filas = cli(QStringList{"sale", "list", "--format", "tsv"} + clave).out.split(u'\n');
        for (QString& f : filas)
            f = f.section(u'\t', 1);
        filas.sort();
        return filas;
    };
    EXPECT_EQ(sinCodigo(rectificativa), sinCodigo(kDeclaracion));

    // The log as its file would be, to stdout; without --log, the readable log in one line ending.
    const Corrida log = cli(QStringList{"import", "--file", ruta("ventas.txt"), "--delimiter", ";", "--log", "-"} + kDeclaracion);
    // Written to "-", the log keeps the CRLF line ends its file would have.
    EXPECT_TRUE(log.out.contains(QStringLiteral("\r\n"))) << log.out.toStdString();
    const Corrida legible = cli(QStringList{"import", "--file", ruta("ventas.txt"), "--delimiter", ";"} + kDeclaracion);
    EXPECT_TRUE(legible.out.contains(QStringLiteral("Día: "))) << legible.out.toStdString();
    EXPECT_FALSE(legible.out.contains(u'\r')) << legible.out.toStdString();
    const Corrida check = cli(QStringList{"check", "--log", "-"} + kDeclaracion);
    EXPECT_EQ(check.code, 0) << check.err.toStdString();
    // The count of records checked is read from stderr.
    EXPECT_TRUE(check.err.contains(QStringLiteral("Registros: 2"))) << check.err.toStdString();

    // A report's PDF to stdout; its formulas from stdin.
    const Corrida pdf = cli({"report", "datformd", "--pdf", "-"});
    ASSERT_EQ(pdf.code, 0) << pdf.err.toStdString();
    // The PDF bytes themselves go to stdout.
    EXPECT_TRUE(pdf.out.startsWith(QStringLiteral("%PDF")));
    EXPECT_TRUE(pdf.err.isEmpty()) << pdf.err.toStdString();
    // One formula line is fed on stdin.
    const Corrida formulas = cli({"report", "rpdetmul", "--pdf", ruta("multa.pdf"), "--formulas", "-"}, {.entrada = "datDJ1='2006'\n"});
    EXPECT_EQ(formulas.code, 0) << formulas.err.toStdString();
    EXPECT_TRUE(leo(ruta("multa.pdf")).startsWith("%PDF"));

    // The fine's archive path goes to stdout, so its form cannot.
    const Corrida forma = cli({"fine", "generate", "--year", "2006", "--period", "1", "--kind", "1", "--out", dir_.path(), "--form", "-"});
    // Two outputs cannot share stdout, so asking for both is a usage error.
    EXPECT_EQ(forma.code, 2);
}

// Every file a command writes is replaced only when asked, and refused otherwise with nothing written.
TEST_F(LineaDeOrdenes, SoloConOverwriteSeReemplazaUnArchivo)
{
    // hecho is the exit code expected once --overwrite is given: 0, except the import, which ends
    // with 1.
    const struct {
        const char* nombre;
        QStringList args;
        int hecho = 0;
    } casos[] = {
        {"export", QStringList{"export", "--file"}},
        {"report", QStringList{"report", "datformd", "--pdf"}},
        {"check", QStringList{"check"} + kDeclaracion + QStringList{"--log"}},
        // The file repeats the declaration's own sales: not verified, and the log says why.
        {"import", QStringList{"import", "--file", ruta("entrada.txt"), "--delimiter", ";"} + kDeclaracion + QStringList{"--log"}, 1},
    };
    // The input file for the import case.
    ASSERT_EQ(cli(QStringList{"export", "--file", ruta("entrada.txt"), "--delimiter", ";"} + kDeclaracion).code, 0);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString archivo = ruta(QStringLiteral("%1.salida").arg(c.nombre));
        QStringList args = c.args;
        args << archivo;
        // The export also needs the declaration, given after the file name.
        if (c.args.front() == u"export")
            args += kDeclaracion;
        {
            // A file already in place, holding "antes", that the first run must leave untouched.
            QFile f(archivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("antes");
        }
        Corrida r = cli(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err.trimmed(), QStringLiteral("El archivo %1 ya existe. Para reemplazarlo use --overwrite.").arg(archivo));
        EXPECT_EQ(leo(archivo), "antes");
        // "<<" adds --overwrite to args itself before the command runs again.
        r = cli(args << "--overwrite");
        EXPECT_EQ(r.code, c.hecho) << r.err.toStdString();
        // With --overwrite the old content is gone.
        EXPECT_NE(leo(archivo), "antes");
    }
}

TEST_F(LineaDeOrdenes, EstadoDeSalidaComoDiceLaTabla)
{
    const struct {
        const char* nombre;
        QStringList args;
        int code;
    } casos[] = {
        {"hecho", {"ddjj", "list"}, 0},
        {"ayudaDeUnReporte", {"report", "--help"}, 0}, // drawing reports starts Qt's GUI side: not a word of it on stderr
        {"reglaQueRechaza", QStringList{"sale", "delete", "--code", "99"} + kDeclaracion, 1},
        {"declaracionQueNoExiste", {"sale", "list", "--year", "2007", "--period", "1"}, 1},
        {"faltaUnaOpcion", {"sale", "list", "--year", "2006"}, 2},
        {"argumentoDeMas", {"ddjj", "list", "otra"}, 2},
        {"opcionDesconocida", {"ddjj", "list", "--bogus"}, 2},
        {"numeroNoEntero", {"sale", "list", "--year", "dos mil", "--period", "1"}, 2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Corrida r = cli(c.args);
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        // A failing command writes nothing on stdout; a successful one writes nothing on stderr.
        if (c.code != 0) {
            EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        } else {
            EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        }
        if (c.code == 2) {
            // Every exit with 2 shows the usage.
            EXPECT_TRUE(r.err.contains(QStringLiteral("\nUso: velda-cli "))) << r.err.toStdString();
        }
    }
}

// A folder another run holds: refused at once with 2, or waited for with --wait.
TEST_F(LineaDeOrdenes, EsperaLaCarpetaOcupadaSiSeLePide)
{
    // A RunLock held by this process on the application folder acts as another run.
    RunLock otra;
    otra.acquire(host_.appDir());
    Corrida r = cli({"ddjj", "list"});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_FALSE(r.err.isEmpty());
    // With "--wait 1" the command waits for a while, then still gives up with 2.
    r = cli({"--wait", "1", "ddjj", "list"});
    EXPECT_EQ(r.code, 2) << "the wait has an end";

    QProcess espera;
    // Started with QProcess so it runs while the lock is held; --app-dir and --cuit are passed
    // here by hand.
    espera.start(QStringLiteral(VELDA_CLI), {"--app-dir", host_.appDir(), "--cuit", "30712345671", "--wait", "60", "ddjj", "list"});
    ASSERT_TRUE(espera.waitForStarted());
    // Still running after 1.5 seconds means it is waiting rather than refusing.
    EXPECT_FALSE(espera.waitForFinished(1500)) << "it did not wait";
    otra.release();
    // Once the lock is released it must finish within 30 seconds and list the declaration.
    ASSERT_TRUE(espera.waitForFinished(30000));
    EXPECT_EQ(espera.exitCode(), 0) << espera.readAllStandardError().toStdString();
    EXPECT_EQ(espera.readAllStandardOutput(), "2006\t1\t1\t0\tNo\n");

    // A wait that is not a number is a usage error.
    EXPECT_EQ(cli({"--wait", "pronto", "ddjj", "list"}).code, 2);
}

TEST(Version, AmbosProgramasLaDicen)
{
    for (const auto& [programa, nombre] : {std::pair{VELDA_CLI, "velda-cli"}, std::pair{VELDA_GUI, "velda"}}) {
        const Corrida r = corro(QString::fromUtf8(programa), {"--version"});
        EXPECT_EQ(r.code, 0) << nombre;
        // The whole output is the program's name, a space, the version and a line end.
        EXPECT_EQ(r.out, QStringLiteral("%1 %2\n").arg(QLatin1String(nombre), QLatin1String(VELDA_VERSION)));
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    }
}

// The script the package installs, loaded into bash, completes what the command table declares.
TEST(Completado, BashCompletaOrdenesSubordenesOpcionesYArchivos)
{
    QTemporaryDir dir;
    const QString guion = QDir(dir.path()).filePath(QStringLiteral("velda-cli.bash"));
    {
        const Corrida r = corro(QStringLiteral(VELDA_CLI), {"completion"});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        QFile f(guion);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(r.out.toUtf8());
        // A file and a folder for the file-name cases to complete.
        QFile(QDir(dir.path()).filePath(QStringLiteral("ventas.txt"))).open(QIODevice::WriteOnly);
        QDir(dir.path()).mkdir(QStringLiteral("salida"));
    }
    const struct {
        const char* linea; // what is typed before TAB
        QStringList esperado;
    } casos[] = {
        {"velda-cli dd", {"ddjj"}},
        {"velda-cli --cuit 30712345671 dd", {"ddjj"}},
        {"velda-cli ddjj ", {"add", "copy", "delete", "list"}},
        {"velda-cli sale list --fo", {"--format"}},
        {"velda-cli sale list --format ", {"csv", "json", "tsv"}},
        {"velda-cli work add --exp", {"--expedient"}},
        {"velda-cli import --file vent", {"ventas.txt"}},
        {"velda-cli generate --out sal", {"salida"}},
        {"velda-cli report datc", {"datcorr"}},
        {"velda-cli --ver", {"--version"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linea);
        const QString linea = QString::fromUtf8(c.linea);
        // Sources the script, builds the COMP_* variables bash would set, adds an empty word when
        // the line ends in a space so a new word is completed, calls _velda_cli and prints the
        // replies sorted.
        const QString script = QStringLiteral("source \"$1\"; COMP_LINE=\"$2\"; read -ra COMP_WORDS <<< \"$2\"; "
                                              "[[ $2 == *' ' ]] && COMP_WORDS+=(''); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); "
                                              "_velda_cli; printf '%s\\n' \"${COMPREPLY[@]}\" | sort");
        // "bash" becomes $0, the script $1 and the typed line $2; running in dir lets relative
        // names complete.
        const Corrida r = corro(QStringLiteral("bash"), {"-c", script, "bash", guion, linea}, {.carpeta = dir.path()});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(r.out.split(u'\n', Qt::SkipEmptyParts), c.esperado) << r.err.toStdString();
    }
}

} // namespace
