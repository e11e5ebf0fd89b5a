// The fine presentation end to end, unpacked with unzip and read with a real
// XML parser; and the printed forms' formulas.
#include "Fixture.h"
#include "common/Presentaciones.h"

#include "fines/CodigoBarras.h"
#include "fines/Impresos.h"
#include "fines/PresentacionMulta.h"
#include "shell/CommandRunner.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <gtest/gtest.h>

using namespace velda;
using namespace velda::test;

namespace {

// prefijoMulta drops the CUIT's dashes, writes the year and the two-digit period as 200601, then
// the fine type. descripcionMulta maps type numbers to unaccented text.
TEST(PrefijoMulta, SinTipoNiRectificativa)
{
    EXPECT_EQ(prefijoMulta(QStringLiteral("30-71234567-1"), 2006, 1, 2).toStdString(),
              "CUIT 30712345671 - PERIODO 200601 - MULTA 2 (PRES PAGO)");
    EXPECT_EQ(descripcionMulta(1), QStringLiteral("Deberes formales"));
    EXPECT_EQ(descripcionMulta(2), QStringLiteral("Por omision"));
    EXPECT_EQ(descripcionMulta(5), QStringLiteral("Defraudacion"));
}

class Presentacion : public ::testing::Test, public test::FixtureMultas {
protected:
    void SetUp() override
    {
        // Each test starts with one stored fine of type 2, paid today, with resolution 4321 and
        // every expediente box but the second.
        Multa m = multa(2, QStringLiteral("1.234,5"), QDate::currentDate());
        m.nroRes = QStringLiteral("4321");
        m.expediente = {QStringLiteral("12"), {}, QStringLiteral("4567"), QStringLiteral("2006"), QStringLiteral("3")};
        guardarMulta(db(), key, m, true);
    }

    OpcionesGeneracion opciones()
    {
        OpcionesGeneracion op;
        op.destino = destino.path();
        op.programaZip = QStringLiteral("zip");
        op.carpetaTrabajo = trabajo.path();
        return op;
    }

    Row declaracion()
    {
        const Condition c = condicionDeclaracion(key);
        // condicionDeclaracion supplies both the SQL text and its bound parameters. front() relies
        // on the fixture's declaration row existing.
        return db().query(QStringLiteral("SELECT * FROM ddjj WHERE ") + c.sql, c.params).front();
    }

    QTemporaryDir destino;
    QTemporaryDir trabajo;
    QTemporaryDir extraido;
    QTemporaryDir programas;
};

TEST_F(Presentacion, ArchivoDesempaquetadoYDeclaracionMarcada)
{
    // The fine type passed is 2, the one SetUp stored. The result gives the archive path and the
    // main XML's size.
    const ResultadoGeneracion r = generarPresentacionMulta(db(), s().agent, key, 2, opciones());

    // The name carries the archive's own digest, as md5sum computes it.
    const CommandResult md5 = ejecutarComando(QStringLiteral("md5sum"), {r.archivo});
    // md5sum prints 32 lowercase hex characters first, and the name holds them upper-cased after
    // the prefix and an underscore.
    const QString digesto = QString::fromLatin1(md5.standardOutput.left(32)).toUpper();
    const QString nombre = QStringLiteral("CUIT 30712345671 - PERIODO 200601 - MULTA 2 (PRES PAGO)_") + digesto + QStringLiteral(".zip");
    EXPECT_EQ(QDir(destino.path()).entryList(QDir::Files), QStringList{nombre});
    // After success the working folder holds nothing.
    EXPECT_TRUE(QDir(trabajo.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());

    const QString principal = abroPresentacion(r.archivo, r.tamanioXml, extraido.path());
    // The raw bytes hold the upper-cased name, so this pins how the accented letters are written
    // to disk. The parsed value below is the same name as text.
    EXPECT_TRUE(leo(principal).contains("<C-RAZON-SOCIAL>CORRAL\xD3N \xD1"
                                        "AND\xDA S.A.</C-RAZON-SOCIAL>"));

    // XML_PARSE_NONET keeps libxml2 from loading anything over the network. Each document read
    // here is released with xmlFreeDoc.
    xmlDocPtr doc = xmlReadFile(QFile::encodeName(principal).constData(), nullptr, XML_PARSE_NONET);
    ASSERT_NE(doc, nullptr);
    xmlNodePtr raiz = xmlDocGetRootElement(doc);
    // hijos gives "NAME=text" for each child, in order. I-A-PAGAR is the amount in tenths padded
    // to 15 digits, and F-VENCIM is all zeros while no due date is stored.
    EXPECT_EQ(
        hijos(hijo(raiz, "DATOS-WEB")),
        (QStringList{"N-CUIT=30712345671", "C-RAZON-SOCIAL=CORRALÓN ÑANDÚ S.A.", "ANIO=2006", "PERIODO=01", "N-RECTIF=00", "C-FORMUL=202B",
                     "C-CONCEP=002", "C-TIPO-MULTA=2", "C-DESCRIP-MULTA=POR OMISION", "I-A-PAGAR=000000000012345", "TIPO-REGIMEN=10",
                     "C-DESCRIP-REGIMEN=CORRALONES", "TIPO-PRESENTACION=1", "C-DESCRIP-PRESENT=CUATRIMESTRAL", "F-VENCIM=00000000"}));
    const QString hoy = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    const QStringList datos = hijos(raiz, "DATOS");
    ASSERT_EQ(datos.size(), 4);
    // "DATOS=" is six characters, so the first record's body is 214 characters long.
    EXPECT_EQ(datos[0].mid(6).size(), 214);
    EXPECT_EQ(datos[0].mid(6, 110).right(2).toStdString(), " 3"); // position 110: the declaration type itself
    // The fine record: the payment date as yyyyMMdd, the resolution padded to 8, box 1 to 5, an
    // empty box 2 as "0", box 3 to 7, the year, box 5 to 4, doble "00", and the amount in tenths
    // padded to 9.
    EXPECT_EQ(datos[1].toStdString(), ("DATOS=042" + hoy + "00004321" +
                                       "00012"
                                       "0"
                                       "0004567"
                                       "2006"
                                       "0003"
                                       "00" +
                                       "000012345")
                                          .toStdString());
    EXPECT_EQ(datos.mid(2), (QStringList{"DATOS=90010000001", "DATOS=90040000001"}));
    xmlFreeDoc(doc);

    const QString control = QFileInfo(principal).dir().filePath(QStringLiteral("Control.xml"));
    xmlDocPtr ctl = xmlReadFile(QFile::encodeName(control).constData(), nullptr, XML_PARSE_NONET);
    ASSERT_NE(ctl, nullptr);
    const QStringList web = hijos(hijo(xmlDocGetRootElement(ctl), "DATOS-WEB"));
    // Control.xml repeats the main file's fields, with the amount and the presentation at the same
    // indexes, and adds TAMANIO sixteenth, equal to the size the generator reported. It has no
    // DATOS entries.
    ASSERT_EQ(web.size(), 16);
    EXPECT_EQ(web[9], QStringLiteral("I-A-PAGAR=000000000012345"));
    EXPECT_EQ(web[13], QStringLiteral("C-DESCRIP-PRESENT=CUATRIMESTRAL"));
    EXPECT_EQ(web[15], QStringLiteral("TAMANIO=%1").arg(r.tamanioXml));
    EXPECT_TRUE(hijos(xmlDocGetRootElement(ctl), "DATOS").isEmpty());
    xmlFreeDoc(ctl);

    const Row dj = declaracion();
    // Success marks the declaration as generated with today's date and leaves the due date NULL,
    // since none was stored.
    EXPECT_EQ(dj.text(u"Dj_Generada"), QStringLiteral("Si"));
    EXPECT_EQ(dj.value(u"Dj_FechaGenerada").toDateTime().date(), QDate::currentDate());
    EXPECT_TRUE(dj.isNull(u"Dj_FechaVencimiento"));
}

TEST_F(Presentacion, VencimientoGuardadoYOtroArchivoReemplazado)
{
    // With a due date stored, Control.xml writes it as yyyyMMdd instead of zeros, and the
    // declaration keeps it.
    db().execute(QStringLiteral("UPDATE ddjj SET Dj_FechaVencimiento = ?"), {QDate(2006, 5, 15)});
    const QString viejo = QDir(destino.path()).filePath(QStringLiteral("CUIT 30712345671 - PERIODO 200601 - MULTA 2 (PRES PAGO)_OLD.zip"));
    {
        QFile f(viejo);
        f.open(QIODevice::WriteOnly);
    }
    OpcionesGeneracion op = opciones();
    // With sobreescribir set, an older zip with the same prefix but another digest is removed, so
    // only the new archive remains.
    op.sobreescribir = true;
    const ResultadoGeneracion r = generarPresentacionMulta(db(), s().agent, key, 2, op);
    EXPECT_FALSE(QFile::exists(viejo));
    EXPECT_EQ(QDir(destino.path()).entryList(QDir::Files), QStringList{QFileInfo(r.archivo).fileName()});
    ejecutarComando(QStringLiteral("unzip"), {QStringLiteral("-q"), r.archivo, QStringLiteral("-d"), extraido.path()});
    EXPECT_TRUE(leo(QDir(extraido.path()).filePath(QStringLiteral("Control.xml"))).contains("<F-VENCIM>20060515</F-VENCIM>"));
    EXPECT_EQ(declaracion().value(u"Dj_FechaVencimiento").toDateTime().date(), QDate(2006, 5, 15));
}

TEST_F(Presentacion, UnaFallaNoDejaArchivoNiMarca)
{
    const QString viejo = QDir(destino.path()).filePath(QStringLiteral("CUIT 30712345671 - PERIODO 200601 - MULTA 2 (PRES PAGO)_OLD.zip"));
    {
        QFile f(viejo);
        f.open(QIODevice::WriteOnly);
    }
    const struct {
        const char* nombre;
        QString zip;
        int tipo;
        QDate pago; // invalid: as stored
    } casos[] = {
        {"zip inexistente", QStringLiteral("/nonexistent/zip"), 2, {}},
        {"zip que falla", QStringLiteral("false"), 2, {}},
        {"multa inexistente", QStringLiteral("zip"), 1, {}},
        {"zip que dice haber empaquetado",
         empaquetador(programas.path(), QStringLiteral("zip"), QStringLiteral("printf 'PK\\003\\004basura' > \"$2\"")),
         2,
         {}},
        {"pago de ayer", QStringLiteral("zip"), 2, QDate::currentDate().addDays(-1)}, // last: it stays stored
    };
    for (const auto& c : casos) {
        // An invalid pago keeps the stored date. The last case changes it for good, so it must
        // stay last.
        if (c.pago.isValid())
            db().execute(QStringLiteral("UPDATE liqMulta SET fechaPago = ?"), {c.pago});
        OpcionesGeneracion op = opciones();
        op.programaZip = c.zip;
        op.sobreescribir = true;
        EXPECT_THROW(generarPresentacionMulta(db(), s().agent, key, c.tipo, op), Error) << c.nombre;
        EXPECT_EQ(QDir(destino.path()).entryList(QDir::Files), QStringList{QFileInfo(viejo).fileName()}) << c.nombre;
        EXPECT_TRUE(QDir(trabajo.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty()) << c.nombre;
        EXPECT_EQ(declaracion().text(u"Dj_Generada"), QStringLiteral("No")) << c.nombre;
    }
}

// Stored around the fine screen, a fine its rules refuse is not filed either.
TEST_F(Presentacion, LoQueLaPantallaRehusaNoSePresenta)
{
    // Each update stores a value the fine screen refuses, and generation must refuse it with the
    // same message before writing anything.
    const struct {
        const char* sql;
        const char* mensaje;
    } casos[] = {
        {"UPDATE liqMulta SET importe = 0", "El campo debe ser mayor a 0."},
        {"UPDATE liqMulta SET importe = 10000000", "El importe no puede ser mayor a 9.999.999,9: el código de barras del formulario de "
                                                   "pago no admite importes mayores."},
        {"UPDATE liqMulta SET añoExp = 1900", "El nro de expediente no es correcto."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql);
        Transaction tx(db()); // rolled back after the case
        db().execute(QString::fromUtf8(c.sql));
        try {
            generarPresentacionMulta(db(), s().agent, key, 2, opciones());
            ADD_FAILURE() << "generó";
        } catch (const Error& e) {
            EXPECT_EQ(e.message().toStdString(), c.mensaje);
        }
        // No zip exists in destino for this test, so any file here came from the refused
        // generation.
        EXPECT_TRUE(QDir(destino.path()).entryList(QDir::Files).isEmpty());
        EXPECT_EQ(declaracion().text(u"Dj_Generada"), QStringLiteral("No"));
    }
}

TEST_F(Presentacion, FormulasDeLosFormularios)
{
    const Multa m = *leoMulta(db(), key, 2);
    // The business name carries single quotes. In the formulas each quote is closed out of the
    // literal and added as toText("'"), so the literal is not broken. The signer and document come
    // from the agent's data.
    const DatosImpresoMulta d{test::kCuitMultas, QStringLiteral("Corralón 'Ñandú'"), QStringLiteral("Por omisión"), 2006, 1,
                              s().paths.appDir};
    const PedidoImpresion det = pedidoDetalleMulta(db(), d, m);
    EXPECT_EQ(det.reporte, QStringLiteral("rpdetmul"));
    EXPECT_EQ(det.titulo, QStringLiteral("Impresión"));
    EXPECT_EQ(det.nombreArchivo, QDir(s().paths.appDir).filePath(QStringLiteral("salida.txt")));
    const QString hoy = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    // The detail pads the resolution to 8 and box 1 to 5, shows the empty box 2 as " - ", and
    // writes the amount with one decimal. The payment form below writes it with two.
    EXPECT_EQ(
        det.formulas,
        (QStringList{
            "datDJ1= toText('C.U.I.T: 30712345671')",
            "datDJ2= toText('Razón Social: Corralón '+toText(\"'\")+'Ñandú'+toText(\"'\")+'')",
            "datDJ8= toText('Nombre y apellido: Pérez Juan')",
            "datDJ9= toText('En carácter de: 1')",
            "datDJ10= toText('Tipo de documento: CUIT')",
            "datDJ11= toText('Nro de documento: 20-12345678-6')",
            "datReg1= toText('Tipo de multa: Por omisión')",
            "datReg2= toText('Nro de resolución: 00004321')",
            "datReg3= toText('Carácter : 00012      Tipo:  -        Número: 0004567      Año: 2006      Alcance: 0003     Doble: 00')",
            "datReg4= toText('Fecha de pago: " + hoy + "')",
            "datReg5= toText('Importe: 1.234,5')",
        }));

    Session& ses = s();
    // tipoBarraMulta reads the bar type for fine type 2 from the system's fine types, and
    // cargoTablaBarras supplies the pair table for the font text.
    const PedidoImpresion f = pedidoFormularioPago(db(), cargoTablaBarras(ses.db.sistema), d, m, QStringLiteral("C"),
                                                   tipoBarraMulta(leoTiposMulta(ses.db.sistema), 2));
    EXPECT_EQ(f.reporte, QStringLiteral("r111"));
    ASSERT_EQ(f.formulas.size(), 16);
    EXPECT_EQ(f.formulas[0], "txtTipoMulta= toText('Tipo de multa: Por omisión           Fecha de pago : " + hoy + "')");
    EXPECT_EQ(f.formulas[3], QStringLiteral("datNumeros= toText('Nro resolución: 00004321        Carácter : 00012 Tipo:  -  Número: "
                                            "0004567 Año: 2006 Alcance: 0003 Doble: 00')"));
    EXPECT_EQ(f.formulas[6], QStringLiteral("datMulta= toText('1.234,50')"));
    EXPECT_EQ(f.formulas[9], QStringLiteral("datSuscribe= toText('Pérez Juan CUIT 20-12345678-6')"));
    EXPECT_EQ(f.formulas[10], QStringLiteral("datCaracterDe= toText('Titular')"));
    // Type 2 is the second of the list: bar type 3, code "39".
    const QDate pago = QDate::currentDate();
    // The digits are rebuilt from the same inputs, so positions 17-18 (mid(16, 2)) show the bar
    // type's code. The form's last formula must equal these digits followed by a space.
    const QString numeros = numerosCodigoBarras(test::kCuitMultas, QStringLiteral("C"), Importe::deDecimos(12345),
                                                Importe::deDecimos(12345), pago, pago, 1, 2006, 3);
    EXPECT_EQ(numeros.mid(16, 2), QStringLiteral("39"));
    // txtBarra holds the font text, and only its start is checked.
    EXPECT_EQ(f.formulas[14].left(10), QStringLiteral("txtBarra='"));
    EXPECT_EQ(f.formulas[15], "txtnroBarra= toText('" + numeros + " ')");
}

} // namespace
