// What the screens refuse is refused on the command line too, with the same
// message, and nothing is stored; options the command does not know are never
// ignored.
#include "common/Cli.h"
#include "common/TestHost.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velda;
using namespace velda::test;

namespace {

// Year 2006, period 1, type 1: the declaration that preparo creates and that the venta, obra and
// domicilio commands target.
const QStringList kDeclaracion = {"--year", "2006", "--period", "1", "--type", "1"};

// One command the CLI must refuse. code 2 is an option error, which is followed by the usage text;
// code 1 is a refused value or rule, where err is the whole error output without its newline.
struct CasoCli {
    const char* nombre;
    char actividad; // 'C' yards, 'E' works
    QStringList args;
    int code;
    QString err; // the whole error output; for code 2 its first line
};

// One installation per activity, prepared once: every case is refused, so
// none of them changes what the next one finds.
class Instalacion {
public:
    // Every command goes to velda-cli through corroCli, with this installation's app folder.
    Corrida cli(const QStringList& args) { return corroCli(host_.appDir(), args); }
    // An agent with its signer, a declaration of 2006-1 and one record with its address.
    void preparo(char actividad)
    {
        // Kept so that guardado knows whether to list sales or works.
        actividad_ = actividad;
        const QString act(QChar::fromLatin1(actividad));
        // Each step asserts exit 0. An ASSERT failing inside this helper only returns from
        // preparo, so callers must test HasFatalFailure themselves before they go on.
        Corrida r = cli({"agent", "--activity", act, "--signer", "PEREZ JUAN", "--role", "2", "--doc-type", "1", "--doc", "20123456786"});
        ASSERT_EQ(0, r.code) << r.err.toStdString();
        r = cli(QStringList{"ddjj", "add"} + kDeclaracion);
        ASSERT_EQ(0, r.code) << r.err.toStdString();
        // A yard installation ('C') gets a sale and a works installation ('E') gets a work. Each
        // record gets an address afterwards.
        if (actividad == 'C')
            r = cli(QStringList{"sale", "add"} + kDeclaracion +
                    QStringList{"--name", "GOMEZ", "--doc-type", "1", "--doc", "30-70123456-8", "--date", "15/02/2006", "--branch", "1",
                                "--invoice", "10", "--amount", "1.000,50"});
        else
            r = cli(QStringList{"work", "add"} + kDeclaracion +
                    QStringList{"--name", "SUR", "--doc-type", "1", "--doc", "30-70123456-8", "--start", "10/01/2006", "--end",
                                "20/12/2006", "--percent", "40", "--covered", "120", "--semicovered", "0"});
        ASSERT_EQ(0, r.code) << r.err.toStdString();
        r = cli(QStringList{"address", "set"} + kDeclaracion +
                QStringList{"--code", "1", "--street", "SAN MARTIN", "--number", "12", "--zip", "1900", "--locality", "PUERTO VALDORA",
                            "--partido", "012", "--partida", "123456", "--digit", "1"});
        ASSERT_EQ(0, r.code) << r.err.toStdString();
    }
    // What a command of that kind would have changed.
    QString guardado(bool agente)
    {
        // The listing to compare before and after a command. It is the agent's data for agent
        // commands; otherwise it is the sales or the works of 2006-1, chosen by the installation's
        // activity.
        if (agente)
            return cli({"agent"}).out;
        return cli(QStringList{actividad_ == 'C' ? "sale" : "work", "list"} + kDeclaracion).out;
    }

private:
    TestHost host_;
    char actividad_ = 'C';
};

// A marker value telling venta to drop the option and its value instead of replacing the value.
const QString kQuitar = QStringLiteral("(quitar)");

// The base sale with some options changed, added or (kQuitar) left out.
QStringList venta(const QStringList& cambios)
{
    QStringList base = {"--name",     "PEREZ",    "--doc-type", "1",         "--doc", "20-12345678-6", "--date",
                        "16/02/2006", "--branch", "2",          "--invoice", "20",    "--amount",      "10,5"};
    // cambios is read as option/value pairs, and an odd trailing item is ignored. For example,
    // {"--doc-type","4","--doc","ABC"} replaces both values in place, while {"--rectif","5"} is
    // appended because the base has no --rectif.
    for (qsizetype i = 0; i + 1 < cambios.size(); i += 2) {
        const qsizetype at = base.indexOf(cambios[i]);
        if (cambios[i + 1] == kQuitar) {
            base.remove(at, 2);
        } else if (at >= 0) {
            base[at + 1] = cambios[i + 1];
        } else {
            base << cambios[i] << cambios[i + 1];
        }
    }
    // The result is the command words, then the declaration options, then the sale options.
    return QStringList{"sale", "add"} + kDeclaracion + base;
}

// The same replace-or-append as venta, for a single option and without removal, applied to the
// base work.
QStringList obra(const QString& opcion, const QString& valor)
{
    QStringList base = {"--name", "NORTE",      "--doc-type", "1",  "--doc",     "20-12345678-6", "--start",       "10/01/2006",
                        "--end",  "20/12/2006", "--percent",  "40", "--covered", "120",           "--semicovered", "0"};
    const qsizetype at = base.indexOf(opcion);
    if (at >= 0)
        base[at + 1] = valor;
    else
        base << opcion << valor;
    return QStringList{"work", "add"} + kDeclaracion + base;
}

// The same replace-or-append for a single option, applied to the base address of record 1.
QStringList domicilio(const QString& opcion, const QString& valor)
{
    QStringList base = {"--code", "1", "--street", "BELGRANO", "--number", "45", "--zip", "1900", "--locality", "PUERTO VALDORA"};
    const qsizetype at = base.indexOf(opcion);
    if (at >= 0)
        base[at + 1] = valor;
    else
        base << opcion << valor;
    return QStringList{"address", "set"} + kDeclaracion + base;
}

// A signer that is valid except for the name and email under test. --activity is left out, so only
// the signer fields are checked.
QStringList firmante(const QString& nombre, const QString& email)
{
    return {"agent", "--signer", nombre, "--role", "2", "--doc-type", "1", "--doc", "20123456786", "--email", email};
}

// Messages shared by several cases. Each ends with the option it blames, in parentheses.
const QString kImporte = QStringLiteral("El valor debe estar entre 0,1 y 99999999,9. (--amount)");
const QString kUnDecimal = QStringLiteral("El campo Importe total de la factura admite un solo decimal. (--amount)");
const QString kDocumento = QStringLiteral("El número de documento ingresado es incorrecto. (--doc)");

// Each case is run against an installation that every earlier case left unchanged. E cases go to
// the works installation and all others to the yard one. Code 2 cases fail in option parsing; code
// 1 cases fail on a value, a rule or a missing record.
const CasoCli kCasos[] = {
    {"sucursal123456", 'C', venta({"--branch", "123456"}), 1, QStringLiteral("El valor no puede ser mayor que 9999. (--branch)")},
    {"emision13Digitos", 'C', venta({"--invoice", "1234567890123"}), 1,
     QStringLiteral("El valor no puede ser mayor que 99999999. (--invoice)")},
    {"importeNegativo", 'C', venta({"--amount", "-10"}), 1, kImporte},
    {"importeBajoElDecimal", 'C', venta({"--amount", "0,04"}), 1, kUnDecimal},
    {"importeDeCienMillones", 'C', venta({"--amount", "100.000.000"}), 1, kImporte},
    {"importeConDosDecimales", 'C', venta({"--amount", "1.234,56"}), 1, kUnDecimal},
    {"importeConCuatroDecimales", 'C', venta({"--amount", "1,2951"}), 1, kUnDecimal},
    {"importeNoNumerico", 'C', venta({"--amount", "12a"}), 1, QStringLiteral("--amount debe ser un importe como 1.234,5.")},
    {"dniConLetras", 'C', venta({"--doc-type", "4", "--doc", "ABC"}), 1, kDocumento},
    {"dniNegativo", 'C', venta({"--doc-type", "4", "--doc", "-5"}), 1, kDocumento},
    {"dniDeNueveDigitos", 'C', venta({"--doc-type", "4", "--doc", "123456789"}), 1, kDocumento},
    {"pasaporteDe13", 'C', venta({"--doc-type", "7", "--doc", "AB12345678901"}), 1, kDocumento},
    {"cuitErroneo", 'C', venta({"--doc", "20-12345678-0"}), 1, QStringLiteral("El número de documento ingresado es incorrecto. (--doc)")},
    {"remitoConLetras", 'C', venta({"--remito", "abc-xyz"}), 1, QStringLiteral("--remito debe ser de la forma 0001-00000023.")},
    {"nombreConControl", 'C', venta({"--name", "PEREZ\x01"}), 1,
     QStringLiteral("El campo Apellido y Nombre / Razón Social contiene un caracter no válido: 'código 1'. (--name)")},
    {"nombreConEuro", 'C', venta({"--name", "PEREZ €"}), 1,
     QStringLiteral("El campo Apellido y Nombre / Razón Social contiene un caracter no válido: '€'. (--name)")},
    {"sinTipoDeDocumento", 'C', venta({"--doc-type", kQuitar, "--doc", kQuitar}), 1,
     QStringLiteral("Debe completar el campo Tipo de documento. (--doc-type)")},
    {"opcionMalEscrita", 'C', venta({"--rectfi", "1"}), 2, QStringLiteral("Opción desconocida: --rectfi")},
    {"valorVacio", 'C', venta({"--name", ""}), 2, QStringLiteral("Falta el valor de --name")},
    {"numeroDeCasa", 'C', domicilio("--number", "99999999"), 1, QStringLiteral("El valor no puede ser mayor que 99999. (--number)")},
    {"telefonoDe20Digitos", 'C', domicilio("--phone", "12345678901234567890"), 1,
     QStringLiteral("El valor no puede ser mayor que 9999999999. (--phone)")},
    {"calleConCampana", 'C', domicilio("--street", "SAN\aMARTIN"), 1,
     QStringLiteral("El campo Calle contiene un caracter no válido: 'código 7'. (--street)")},
    {"localidadEnChino", 'C', domicilio("--locality", "北京"), 1,
     QStringLiteral("El campo Localidad contiene un caracter no válido: '北'. (--locality)")},
    {"mailConEmoji", 'C', domicilio("--email", "A\U0001F600@X.COM"), 1,
     QStringLiteral("El campo E-Mail contiene un caracter no válido: '\U0001F600'. (--email)")},
    {"opcionDeDomicilioDesconocida", 'C', domicilio("--telefax", "123"), 2, QStringLiteral("Opción desconocida: --telefax")},
    {"porcentaje150", 'E', obra("--percent", "150"), 1, QStringLiteral("El valor no puede ser mayor que 99. (--percent)")},
    {"superficieCero", 'E', obra("--covered", "0"), 1, QStringLiteral("El valor debe estar entre 1 y 9999999. (--covered)")},
    {"semicubierta8Digitos", 'E', obra("--semicovered", "12345678"), 1,
     QStringLiteral("El valor no puede ser mayor que 9999999. (--semicovered)")},
    {"expedienteConLetras", 'E', obra("--expedient", "AB-12C456-1234"), 1,
     QStringLiteral("Debe ingresar un número mayor a cero. (--expedient)")},
    {"firmanteConControl", 'C', firmante("PEREZ\x1f", "JUAN@X.COM"), 1,
     QStringLiteral("El campo Nombre y Apellido contiene un caracter no válido: 'código 31'. (--signer)")},
    {"firmanteLargo", 'C', firmante(QString(31, u'P'), "JUAN@X.COM"), 1,
     QStringLiteral("El campo Nombre y Apellido admite hasta 30 caracteres. (--signer)")},
    {"mailDelFirmanteConEuro", 'C', firmante("PEREZ", "JUAN€@X.COM"), 1,
     QStringLiteral("El campo Correo electrónico contiene un caracter no válido: '€'. (--email)")},
    {"mailDelFirmanteSinDominio", 'C', firmante("PEREZ", "JUAN@"), 1,
     QStringLiteral("La dirección de correo electrónico ingresada es incorrecta. (--email)")},
    {"salidaVacia", 'C', QStringList{"generate"} + kDeclaracion + QStringList{"--out", ""}, 2, QStringLiteral("Falta el valor de --out")},
    // What the entries' name filter drops is refused; lower case is only upper-cased.
    {"nombreConSignos", 'C', venta({"--name", "perez <x> = \"y\""}), 1,
     QStringLiteral("El campo Apellido y Nombre / Razón Social contiene un caracter no válido: '<'. (--name)")},
    {"calleConIgual", 'C', domicilio("--street", "' OR 1=1 --"), 1,
     QStringLiteral("El campo Calle contiene un caracter no válido: '='. (--street)")},
    {"localidadConComillas", 'C', domicilio("--locality", "\"VALDORA\""), 1,
     QStringLiteral("El campo Localidad contiene un caracter no válido: '\"'. (--locality)")},
    // Only a rectification carries a number, from 1 on, whatever the command.
    {"originalConRectificativa", 'C', QStringList{"ddjj", "add", "--year", "2006", "--period", "2", "--type", "1", "--rectif", "5"}, 1,
     QStringLiteral("Sólo una declaración jurada Rectificativa lleva número de rectificativa. (--rectif)")},
    {"rectificativaCero", 'C', QStringList{"ddjj", "add", "--year", "2006", "--period", "2", "--type", "2", "--rectif", "0"}, 1,
     QStringLiteral("El Número de Rectificativa debe ser un número entero entre 1 y 32767. (--rectif)")},
    {"ventaEnOriginalConNumero", 'C', venta({"--rectif", "5"}), 1,
     QStringLiteral("Sólo una declaración jurada Rectificativa lleva número de rectificativa. (--rectif)")},
    {"generarOriginalConNumero", 'C', QStringList{"generate"} + kDeclaracion + QStringList{"--rectif", "5", "--out", "/tmp"}, 1,
     QStringLiteral("Sólo una declaración jurada Rectificativa lleva número de rectificativa. (--rectif)")},
    // Failures are failures.
    {"borrarVentaInexistente", 'C', QStringList{"sale", "delete"} + kDeclaracion + QStringList{"--code", "99"}, 1,
     QStringLiteral("No existe el registro 99 en la declaración jurada.")},
    {"borrarObraInexistente", 'E', QStringList{"work", "delete"} + kDeclaracion + QStringList{"--code", "2"}, 1,
     QStringLiteral("No existe el registro 2 en la declaración jurada.")},
    {"faltaUnaOpcionObligatoria", 'C', QStringList{"sale", "delete"} + kDeclaracion, 2, QStringLiteral("Falta la opción --code")},
    {"salidaQueEsUnArchivo", 'C', QStringList{"generate"} + kDeclaracion + QStringList{"--out", "/etc/passwd"}, 1,
     QStringLiteral("El destino /etc/passwd es un archivo, no una carpeta.")},
    {"barrasConCuitInvalida", 'C',
     QStringList{"barcode", "--cuit", "30712345670", "--activity", "C", "--bar-type", "2", "--paid", "01/01/2006", "--year", "2006",
                 "--period", "1", "--amount", "1.234,5"},
     1, QStringLiteral("La C.U.I.T. del código de barras no es válida.")},
    {"barrasConDosDecimales", 'C',
     QStringList{"barcode", "--cuit", "30712345671", "--activity", "C", "--bar-type", "2", "--paid", "01/01/2006", "--year", "2006",
                 "--period", "1", "--amount", "1.234,56"},
     1, QStringLiteral("El campo Importe de Multa admite un solo decimal. (--amount)")},
};

// 1.520,50 writes two decimals, but the second is zero, so it passes the one-decimal rule and is
// listed as 1.520,5. Compare importeConDosDecimales, where 1.234,56 is refused.
TEST(CliReglas, ImporteDeUnDecimalConCeroFinal)
{
    Instalacion corralon;
    corralon.preparo('C');
    // Stops here if an ASSERT failed inside preparo, since that only left preparo.
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const Corrida r = corralon.cli(venta({"--amount", "1.520,50"}));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The amount is matched as a whole tab-led field at the end of a line, so the trailing zero
    // must be gone.
    EXPECT_TRUE(corralon.guardado(false).contains(QStringLiteral("\t1.520,5\n"))) << corralon.guardado(false).toStdString();
}

TEST(CliReglas, RechazaConElMensajeYNoGuarda)
{
    Instalacion corralon, obras;
    corralon.preparo('C');
    obras.preparo('E');
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // Listings taken once, before any case. Since every case is refused, they must be equal again
    // after each case.
    const QString ventas = corralon.guardado(false), agente = corralon.guardado(true), trabajos = obras.guardado(false);
    for (const CasoCli& c : kCasos) {
        SCOPED_TRACE(c.nombre);
        // Cases marked E run against the works installation; all others run against the yard one.
        Instalacion& inst = c.actividad == 'C' ? corralon : obras;
        const Corrida r = inst.cli(c.args);
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        // For usage errors only the first line is compared, because the usage text follows it. For
        // opcionMalEscrita that first line is "Opción desconocida: --rectfi".
        if (c.code == 2) {
            EXPECT_EQ(r.err.section(u'\n', 0, 0), c.err);
            EXPECT_TRUE(r.err.contains(QStringLiteral("\nUso: velda-cli "))) << r.err.toStdString();
        } else {
            // Refused values print exactly the message followed by a newline.
            EXPECT_EQ(r.err, c.err + u'\n');
        }
        // Agent commands are checked against the agent listing; all other commands against the
        // installation's record listing.
        const bool deAgente = c.args.front() == u"agent";
        EXPECT_EQ(inst.guardado(deAgente), deAgente ? agente : c.actividad == 'C' ? ventas : trabajos);
    }
}

// A fine-payment declaration holds fines only: nothing else gets in through the command line either.
TEST(CliReglas, DeclaracionDeMultasSoloAdmiteMultas)
{
    // Type 3: a declaration that holds fines only.
    const QStringList multas = {"--year", "2006", "--period", "1", "--type", "3"};
    const QString kSoloMultas = QStringLiteral("Una declaración jurada de Pago de multas sólo admite multas.");
    // A fresh installation for each activity, because this test stores a type-3 declaration and
    // must not leave it for the other activity.
    for (char actividad : {'C', 'E'}) {
        SCOPED_TRACE(actividad);
        Instalacion inst;
        inst.preparo(actividad);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ASSERT_EQ(inst.cli(QStringList{"ddjj", "add"} + multas).code, 0);
        QTemporaryDir salida;
        const QString archivo = QDir(salida.path()).filePath(QStringLiteral("ventas.txt"));
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One semicolon-separated, CRLF-ended sales line, so that import has a file to read and
        // the refusal must come from the declaration type.
        f.write("PEREZ;1;20-12345678-6;15/02/2006;1;123;;12345;SAN MARTIN;1;0;0;;;;;;PUERTO VALDORA;2;1900;;;;;;;0000000000;2;\r\n");
        f.close();
        const QString listaDdjj = inst.cli({"ddjj", "list"}).out;
        // The detail options of the base sale or work. They are the base command minus its two
        // command words and the six declaration options, and are reused after the type-3 options.
        const QStringList detalle =
            actividad == 'C' ? venta({}).mid(2 + kDeclaracion.size()) : obra("--name", "NORTE").mid(2 + kDeclaracion.size());
        // The four ways data could enter a type-3 declaration: adding a record, setting an
        // address, importing with --commit, and generating output.
        const QList<QStringList> ordenes = {
            QStringList{actividad == 'C' ? "sale" : "work", "add"} + multas + detalle,
            QStringList{"address", "set"} + multas +
                QStringList{"--code", "1", "--street", "BELGRANO", "--number", "45", "--zip", "1900", "--locality", "PUERTO VALDORA"},
            QStringList{"import"} + multas + QStringList{"--file", archivo, "--delimiter", ";", "--commit"},
            QStringList{"generate"} + multas + QStringList{"--out", salida.path(), "--due", "15/05/2006"},
        };
        for (const QStringList& orden : ordenes) {
            SCOPED_TRACE(orden.join(u' ').toStdString());
            const Corrida r = inst.cli(orden);
            EXPECT_EQ(r.code, 1);
            EXPECT_EQ(r.err, kSoloMultas + u'\n');
        }
        // After the refusals the type-3 declaration has no records and the declaration list is
        // unchanged. The output folder holds only the input file, so generate wrote nothing.
        EXPECT_EQ(inst.cli(QStringList{actividad == 'C' ? "sale" : "work", "list"} + multas).out, QString());
        EXPECT_EQ(inst.cli({"ddjj", "list"}).out, listaDdjj);
        EXPECT_EQ(QDir(salida.path()).entryList(QDir::Files), QStringList{QStringLiteral("ventas.txt")});
    }
}

} // namespace
