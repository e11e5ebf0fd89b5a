// The presentation archive end to end, read back with unzip and a real XML
// parser.
#include "generation/Presentacion.h"
#include "generation/XmlWriter.h"

#include "common/Agente.h"
#include "common/Cli.h"
#include "common/DiscoChico.h"
#include "common/Presentaciones.h"
#include "common/TestHost.h"
#include "shell/CommandRunner.h"
#include "store/FormaAlmacenada.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <gtest/gtest.h>

using namespace velda;
using namespace velda::test;

namespace {

// CUIT of the fixture's declarant, used in every inserted row and in the archive names.
const QString kCuit = QStringLiteral("30712345671");
// Name prefix expected for the fixture's declaration: original, year 2006, period 1, no
// rectification; it ends in two blanks.
const QString kPrefijo = QStringLiteral("CUIT 30712345671 - PERIODO 200601 - TIPODJ Original -  ");

// Hidden entries are listed too, so a leftover dot-file fails the emptiness checks.
QStringList archivos(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// For an original the type follows "TIPODJ " with a blank and the prefix ends " -  "; for
// rectification 1 the type comes right after TIPODJ and " - RECT 1- " closes it. A CUIT with
// hyphens comes out as its eleven digits, and period 3 as 03.
TEST(Prefijo, AmbasFormas)
{
    EXPECT_EQ(prefijoPresentacion(kCuit, 2006, 1, QStringLiteral("Original"), 0).toStdString(), kPrefijo.toStdString());
    EXPECT_EQ(prefijoPresentacion(QStringLiteral("30-71234567-1"), 2006, 3, QStringLiteral("Rectificativa"), 1).toStdString(),
              "CUIT 30712345671 - PERIODO 200603 - TIPODJRectificativa - RECT 1- ");
}

// Of the four files only the zip that begins with the same prefix counts: a rectification of the
// same period, an .xml with the prefix and an unrelated zip are left out.
TEST(Prefijo, ArchivosPreviosDeLaMismaDeclaracion)
{
    QTemporaryDir dir;
    for (const QString& n : {kPrefijo + QStringLiteral("_ABC.zip"),
                             QStringLiteral("CUIT 30712345671 - PERIODO 200601 - "
                                            "TIPODJRectificativa - RECT 1- _X.zip"),
                             kPrefijo + QStringLiteral(".xml"), QStringLiteral("otro.zip")}) {
        QFile f(QDir(dir.path()).filePath(n));
        f.open(QIODevice::WriteOnly);
    }
    EXPECT_EQ(archivosPrevios(dir.path(), kPrefijo), QStringList{kPrefijo + QStringLiteral("_ABC.zip")});
}

// Blanks at the ends, accented letters, Ñ, periods, parentheses and # are accepted; "!" is
// refused, and the message quotes the character.
TEST(RazonSocial, CaracteresPermitidos)
{
    EXPECT_NO_THROW(verificoRazonSocial(QStringLiteral("  Corralón Ñandú S.A. (#1) ")));
    try {
        verificoRazonSocial(QStringLiteral("ACME! S.A."));
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.message().toStdString(), "El caracter '!' ingresado en la Razón Social del TORSA no es válido.");
    }
}

// Sales varied enough that their archive takes a few pages, with their addresses.
void agregoVentas(Database& db, int cuantas)
{
    // All inserts go in one transaction, committed at the end.
    Transaction tx(db);
    for (int codigo = 10; codigo < 10 + cuantas; ++codigo) {
        // Key values shared by the sale and its address.
        const QVariantList k{kCuit, codigo};
        // Codes start at 10, above the fixture's 1 to 4. For code 10 the row gets name COMPRADOR
        // 79190, CUIT 10000370, date 2006-03-11, emission 130 and amount 173; the month cycles
        // January to April and the day stays within 1 to 28, so every date exists.
        db.execute(QStringLiteral("INSERT INTO DatosCorralones (Cuit, Actividad, Dj_TipoDJ, Dj_NroRectif, Dj_Secuencia, Dj_Anio, "
                                  "Dj_Periodo, Com_Codigo, Com_ApellidoNombre, Com_TipoDocume, Com_CUIT, Com_FechaEmision, "
                                  "Com_NroSucursal, Com_NroEmision, Com_NroRemito, Com_Importe) "
                                  "VALUES (?, 'C', 1, 0, 0, 2006, 1, ?, ?, 4, ?, ?, 1, ?, '0001-00000023', ?)"),
                   k + QVariantList{QStringLiteral("COMPRADOR %1").arg(codigo * 7919 % 100003), QString::number(10000000 + codigo * 37),
                                    QDate(2006, 1 + codigo % 4, 1 + codigo % 28), QString::number(codigo * 13), codigo * 17.3});
        // One address per sale: street CALLE followed by codigo * 104729 % 9973, house number
        // codigo % 5000, which stays within four digits.
        db.execute(QStringLiteral("INSERT INTO Domicilio (Cuit, Actividad, Dj_TipoDJ, Dj_NroRectif, Dj_Secuencia, Dj_Anio, Dj_Periodo, "
                                  "Com_Codigo, Djd_TipoDomicilio, t_Calle, n_Numero, n_Localidad, n_Partido, n_CPostal, n_Provincia) "
                                  "VALUES (?, 'C', 1, 0, 0, 2006, 1, ?, 1, ?, ?, 'Puerto Valdora', 555, 1900, 2)"),
                   k + QVariantList{QStringLiteral("CALLE %1").arg(codigo * 104729 % 9973), codigo % 5000});
    }
    tx.commit();
}

// A declaration with four sales of different document types and an address for each, in the
// session of a test host; destino, trabajo and extraido are separate temporary folders.
class Generacion : public ::testing::Test {
protected:
    void SetUp() override
    {
        // inicioConDeclaracion sets up the declaration with this company name and returns its key.
        key = inicioConDeclaracion(host, 1, QStringLiteral("Corralón Ñandú S.A."));
        Database& db = s().db.aplicacion;
        struct Venta {
            int codigo;
            int tipoDoc;
            const char* cuit;
        };
        // Type 5 (LE) has idTipoClaveDoc 2: its sale is a record, its address is
        // not. Type 99 is missing from TipoDocumento: neither its sale nor its
        // address is written. The check refuses that one, so it comes in after
        // the check approved the others, as an older version could have left it.
        for (const Venta v : {Venta{1, 1, "30-70123456-8"}, Venta{2, 4, "12345678"}, Venta{3, 5, "7654321"}, Venta{4, 99, "1"}}) {
            // aprobacion is still empty when aprobada is called here, so the check runs now, over
            // sales 1 to 3 only.
            if (v.codigo == 4)
                aprobacion = aprobada(key);
            db.execute(QStringLiteral("INSERT INTO DatosCorralones (Cuit, Actividad, Dj_TipoDJ, "
                                      "Dj_NroRectif, Dj_Secuencia, Dj_Anio, Dj_Periodo, "
                                      "Com_Codigo, Com_ApellidoNombre, Com_TipoDocume, Com_CUIT, "
                                      "Com_FechaEmision, Com_NroSucursal, Com_NroEmision, "
                                      "Com_NroRemito, Com_Importe) VALUES (?, 'C', 1, 0, 0, 2006, 1, "
                                      "?, ?, ?, ?, ?, 1, ?, '0001-00000023', ?)"),
                       {kCuit, v.codigo, QStringLiteral("Comprador %1").arg(v.codigo), v.tipoDoc, QString::fromLatin1(v.cuit),
                        QDate(2006, 2, v.codigo), QStringLiteral("0000123%1").arg(v.codigo), 1000.5 * v.codigo});
            db.execute(QStringLiteral("INSERT INTO Domicilio (Cuit, Actividad, Dj_TipoDJ, "
                                      "Dj_NroRectif, Dj_Secuencia, Dj_Anio, Dj_Periodo, Com_Codigo, "
                                      "Djd_TipoDomicilio, t_Calle, n_Numero, n_Localidad, n_Partido, "
                                      "n_CPostal, n_Provincia) "
                                      "VALUES (?, 'C', 1, 0, 0, 2006, 1, ?, 1, ?, ?, 'Puerto Valdora', "
                                      "555, 1900, 2)"),
                       {kCuit, v.codigo, QStringLiteral("Calle %1").arg(v.codigo), 100 + v.codigo});
        }
    }

    Session& s() { return host.session(); }

    // The declaration's approval as the check gave it at set-up; any other's, asked now.
    revision::Aprobada aprobada(const DeclarationKey& k)
    {
        // The stored approval is reused only for the fixture's own key; without it a later call
        // would run the check over sale 4 and be refused.
        if (aprobacion && k == key)
            return *aprobacion;
        try {
            // Any other key, such as the fine-payment declaration, is checked now.
            return revision::apruebo(s().db.aplicacion, s().db.sistema, k, false);
        } catch (const revision::Rechazada& e) {
            // A refusal fails the test with the check's text and is rethrown, so the test goes no
            // further.
            ADD_FAILURE() << e.revision().texto().toStdString();
            throw;
        }
    }

    // Options every test starts from: archive into destino, work folder made under trabajo, due
    // date 15 May 2006, zip found by name.
    OpcionesGeneracion opciones()
    {
        OpcionesGeneracion op;
        op.destino = destino.path();
        op.vencimiento = QDate(2006, 5, 15);
        op.programaZip = QStringLiteral("zip");
        op.carpetaTrabajo = trabajo.path();
        return op;
    }

    // Reads the declaration's ddjj row afresh on each call, so tests see the marks a run left;
    // front assumes the row exists.
    Row declaracion()
    {
        const Condition c = condicionDeclaracion(key);
        return s().db.aplicacion.query(QStringLiteral("SELECT * FROM ddjj WHERE ") + c.sql, c.params).front();
    }

    // Unpacks the archive and its inner zip into a folder of the test.
    test::TestHost host;
    // Key of the fixture's declaration.
    DeclarationKey key;
    // Approval the check gave before sale 4 was added.
    std::optional<revision::Aprobada> aprobacion;
    // Where the archive is written.
    QTemporaryDir destino;
    // Where each run makes its work folder; the tests expect it empty after a run.
    QTemporaryDir trabajo;
    // Where archives are unpacked for reading.
    QTemporaryDir extraido;
};

TEST_F(Generacion, ArchivoCompletoYDeclaracionMarcada)
{
    std::vector<std::pair<int, int>> avances;
    OpcionesGeneracion op = opciones();
    // Each progress call is kept as a (done, total) pair.
    op.progreso = [&](int h, int t) { avances.emplace_back(h, t); };
    const ResultadoGeneracion r = generarPresentacion(s().db.aplicacion, s().agent, aprobada(key), op);

    // Only the final archive is left, named after its own MD5.
    const QByteArray zip = leo(r.archivo);
    // The archive's MD5 in uppercase hex is part of its own name: prefix, underscore, digest,
    // .zip.
    const QString md5 = QString::fromLatin1(QCryptographicHash::hash(zip, QCryptographicHash::Md5).toHex().toUpper());
    EXPECT_EQ(archivos(destino.path()), QStringList{kPrefijo + u'_' + md5 + QStringLiteral(".zip")});
    // The run's work folder is gone afterwards.
    EXPECT_TRUE(archivos(trabajo.path()).isEmpty());
    ASSERT_FALSE(avances.empty());
    // The last progress report is complete: done equals total.
    EXPECT_EQ(avances.back().first, avances.back().second);

    // Unpacks both levels into extraido and returns the main document's path; tamanioXml is the
    // size the run reported for it.
    const QString principal = abroPresentacion(r.archivo, r.tamanioXml, extraido.path());
    // The main document holds the company name uppercased, its accented letters as single Latin-1
    // bytes. The literal is split after \xD1 because a following A would be read as one more hex
    // digit of that escape.
    EXPECT_TRUE(leo(principal).contains("<C-RAZON-SOCIAL>CORRAL\xD3N \xD1"
                                        "AND\xDA S.A.</C-RAZON-SOCIAL>"));

    // XML_PARSE_NONET keeps libxml2 from fetching anything over the network; a null result means
    // the document did not parse.
    xmlDocPtr doc = xmlReadFile(QFile::encodeName(principal).constData(), nullptr, XML_PARSE_NONET);
    ASSERT_NE(doc, nullptr);
    // libxml2 reports the encoding the XML declaration names.
    EXPECT_STREQ(reinterpret_cast<const char*>(doc->encoding), "iso-8859-1");
    xmlNodePtr root = xmlDocGetRootElement(doc);
    EXPECT_STREQ(reinterpret_cast<const char*>(root->name), "DDJJ-VELDA");
    // xmlGetProp returns a copy the caller frees with xmlFree.
    xmlChar* tipoXml = xmlGetProp(root, reinterpret_cast<const xmlChar*>("TipoXml"));
    EXPECT_STREQ(reinterpret_cast<const char*>(tipoXml), "XML_");
    xmlFree(tipoXml);
    // Children are compared as name=text in document order; the control data carries empty number,
    // date and time and is not marked transferred.
    EXPECT_EQ(hijos(hijo(root, "DATOS-CONTROL")),
              (QStringList{"NUMERO-COMPROBANTE=", "FECHA-CARGA=", "HORA-CARGA=", "MARCA-TRANSFERIDO=NO", "FECHA-TRANSFERIDO=0"}));
    EXPECT_EQ(hijos(hijo(root, "DATOS-APLICATIVO")), (QStringList{"APLICATIVO=VELDA", "VERSION=1.0", "RELEASE=2"}));
    // In the main document the company name is uppercased, the amount has fifteen digits and
    // C-DESCRIP-PRESENT keeps no padding, as the alias rules give.
    EXPECT_EQ(
        hijos(hijo(root, "DATOS-WEB")),
        (QStringList{"N-CUIT=30712345671", "C-RAZON-SOCIAL=CORRALÓN ÑANDÚ S.A.", "ANIO=2006", "PERIODO=01", "N-RECTIF=00", "C-FORMUL=201B",
                     "C-CONCEP=001", "C-TIPO-MULTA=0", "C-DESCRIP-MULTA=", "I-A-PAGAR=000000000000000", "TIPO-REGIMEN=10",
                     "C-DESCRIP-REGIMEN=CORRALONES", "TIPO-PRESENTACION=1", "C-DESCRIP-PRESENT=CUATRIMESTRAL", "F-VENCIM=20060515"}));
    // Text of every DATOS child, in order.
    QStringList datos;
    for (const QString& h : hijos(root))
        if (h.startsWith(QStringLiteral("DATOS=")))
            datos << h.mid(6);
    // One header record, three sale records (sale 4's document type is missing, so it is left
    // out), two address records (sale 3's type keeps its sale but drops its address) and three
    // closing records.
    ASSERT_EQ(datos.size(), 1 + 3 + 2 + 3);
    // The header begins 01 and carries the CUIT and the company name uppercased; its full width is
    // 214 characters.
    EXPECT_EQ(datos[0].left(48).toStdString(),
              (QStringLiteral("01VELDA   00001002") + kCuit + QStringLiteral("CORRALÓN ÑANDÚ S.A.")).toStdString());
    EXPECT_EQ(datos[0].size(), 214);
    // Sale records begin 02 and a five-digit record number.
    EXPECT_EQ(datos[1].left(7), QStringLiteral("0200001"));
    EXPECT_EQ(datos[3].left(7), QStringLiteral("0200003"));
    // Address records begin 03 and the number of their sale: 1 and 2, none for sale 3.
    EXPECT_EQ(datos[4].left(8), QStringLiteral("03000011"));
    EXPECT_EQ(datos[5].left(8), QStringLiteral("03000021"));
    // Closing records 9001 to 9003 count, in seven digits, the records of each kind: 1 header, 3
    // sales, 2 addresses.
    EXPECT_EQ(datos.mid(6), (QStringList{"90010000001", "90020000003", "90030000002"}));
    xmlFreeDoc(doc);

    // Control.xml sits next to the main document once unpacked.
    const QString control = QFileInfo(principal).dir().filePath(QStringLiteral("Control.xml"));
    xmlDocPtr ctl = xmlReadFile(QFile::encodeName(control).constData(), nullptr, XML_PARSE_NONET);
    ASSERT_NE(ctl, nullptr);
    // Control.xml differs from the main document: the company name as typed, a sixteen-digit
    // amount, C-DESCRIP-PRESENT padded with blanks, and TAMANIO with the main document's size.
    EXPECT_EQ(
        hijos(hijo(xmlDocGetRootElement(ctl), "DATOS-WEB")),
        (QStringList{"N-CUIT=30712345671", "C-RAZON-SOCIAL=Corralón Ñandú S.A.", "ANIO=2006", "PERIODO=01", "N-RECTIF=00", "C-FORMUL=201B",
                     "C-CONCEP=001", "C-TIPO-MULTA=0", "C-DESCRIP-MULTA=", "I-A-PAGAR=0000000000000000", "TIPO-REGIMEN=10",
                     "C-DESCRIP-REGIMEN=CORRALONES", "TIPO-PRESENTACION=1", "C-DESCRIP-PRESENT=CUATRIMESTRAL                 ",
                     "F-VENCIM=20060515", QStringLiteral("TAMANIO=%1").arg(r.tamanioXml)}));
    xmlFreeDoc(ctl);

    // After success the declaration is marked: Dj_Generada Si, generation date today at midnight,
    // the time of day stored on dayZero(), and the due date used.
    const Row dj = declaracion();
    EXPECT_EQ(dj.text(u"Dj_Generada").toStdString(), "Si");
    EXPECT_EQ(dj.value(u"Dj_FechaGenerada").toDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
    EXPECT_EQ(dj.value(u"Dj_Hora").toDateTime().date(), dayZero());
    EXPECT_EQ(dj.value(u"Dj_FechaVencimiento").toDateTime(), QDateTime(QDate(2006, 5, 15), QTime(0, 0)));
}

// Three ways a run fails: no zip program, a zip that exits with an error, and a destination that
// is a file.
TEST_F(Generacion, UnaFallaNoDejaNadaYLaDeclaracionQuedaSinGenerar)
{
    struct Caso {
        const char* nombre;
        QString zip;
        bool destinoEsArchivo;
    };
    const Caso casos[] = {
        {"programa_zip_inexistente", QStringLiteral("/nonexistent"), false},
        {"programa_zip_falla", QStringLiteral("false"), false},
        {"destino_no_es_carpeta", QStringLiteral("zip"), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QTemporaryDir base;
        OpcionesGeneracion op = opciones();
        op.programaZip = c.zip;
        // A work folder per case, so what each failure leaves can be listed on its own.
        op.carpetaTrabajo = base.path();
        if (c.destinoEsArchivo) {
            QFile f(QDir(base.path()).filePath(QStringLiteral("archivo")));
            f.open(QIODevice::WriteOnly);
            op.destino = f.fileName();
        }
        // Each failure throws Error, leaves the declaration unmarked, writes nothing to destino
        // and leaves the work folder as it was.
        EXPECT_THROW(generarPresentacion(s().db.aplicacion, s().agent, aprobada(key), op), Error);
        EXPECT_EQ(declaracion().text(u"Dj_Generada").toStdString(), "No");
        EXPECT_TRUE(declaracion().isNull(u"Dj_FechaGenerada"));
        EXPECT_TRUE(archivos(destino.path()).isEmpty());
        EXPECT_EQ(archivos(base.path()), c.destinoEsArchivo ? QStringList{QStringLiteral("archivo")} : QStringList{});
    }
}

// A good archive first, then packers that each write a wrong archive while exiting normally; the
// check inside the run must refuse every one.
TEST_F(Generacion, UnEmpaquetadorQueMienteNoReemplazaNiMarca)
{
    const QString bueno = generarPresentacion(s().db.aplicacion, s().agent, aprobada(key), opciones()).archivo;
    const QByteArray antes = leo(bueno);
    // Dj_Hora from the good run, to show the failed runs leave the mark alone.
    const QVariant hora = declaracion().value(u"Dj_Hora");
    struct Caso {
        const char* nombre;
        QString cuerpo;
    };
    // In these scripts $2 is the archive to write and $3 the file to pack: junk after a header
    // signature, an empty but well-formed archive, a file of another name, and the same name with
    // other bytes.
    const Caso casos[] = {
        {"basura", QStringLiteral("printf 'PK\\003\\004basura' > \"$2\"")},
        {"zip_vacio_valido",
         QStringLiteral("rm -f \"$2\"; printf 'PK\\005\\006\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0' > \"$2\"")},
        {"otro_contenido", QStringLiteral("echo otro > \"${3%/*}/Control.xml.tmp\"; zip -q -j \"$2\" \"${3%/*}/Control.xml.tmp\"")},
        {"mismos_nombres_otros_bytes",
         QStringLiteral("d=$(mktemp -d); echo x > \"$d/${3##*/}\"; zip -q -j \"$2\" \"$d/${3##*/}\"; rm -r \"$d\"")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        OpcionesGeneracion op = opciones();
        // Replacement is allowed, yet the good archive must survive every refusal.
        op.sobreescribir = true;
        // empaquetador makes a script from the body, and its path is given as the zip program.
        op.programaZip = empaquetador(trabajo.path(), QString::fromLatin1(c.nombre), c.cuerpo);
        try {
            generarPresentacion(s().db.aplicacion, s().agent, aprobada(key), op);
            ADD_FAILURE() << "aceptó el archivo";
        } catch (const Error& e) {
            // The refusal names the inner DJVELDA.zip.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("El archivo comprimido DJVELDA.zip está dañado: ")))
                << e.message().toStdString();
        }
        EXPECT_EQ(archivos(destino.path()), QStringList{QFileInfo(bueno).fileName()});
        EXPECT_EQ(leo(bueno), antes);
        EXPECT_EQ(declaracion().value(u"Dj_Hora"), hora);
    }
}

TEST_F(Generacion, DatosQueElDocumentoNoAdmiteDetienenLaGeneracion)
{
    // Stored around the checks (by an older version, or by hand): the
    // generation must refuse them rather than write a shifted record.
    struct Caso {
        const char* nombre;
        const char* sql;
        QString mensaje;
    };
    // Prefix of every message but the record-count one, which follows with a period instead.
    const QString k = QStringLiteral("No se puede generar la presentación: ");
    // Widths traced: an amount of 100,000,000 with one decimal is 1000000000, ten characters for
    // nine places; -10 fills the same nine digits and adds a sign; the CUIT 20-1234 keeps six
    // digits of eleven; a control character is named by its code and € falls outside Latin-1; code
    // 100000 needs a six-digit record number where five fit.
    const Caso casos[] = {
        {"importe_de_cien_millones", "UPDATE DatosCorralones SET Com_Importe = 100000000 WHERE Com_Codigo = 2",
         k + QStringLiteral(
                 "en el registro 02 del detalle número 2, el campo Com_Importe ocupa 10 caracteres (\"1000000000\") y su lugar es de 9.")},
        {"importe_negativo", "UPDATE DatosCorralones SET Com_Importe = -10 WHERE Com_Codigo = 1",
         k + QStringLiteral(
                 "en el registro 02 del detalle número 1, el campo Com_Importe ocupa 10 caracteres (\"-000000100\") y su lugar es de 9.")},
        {"control_en_el_nombre", "UPDATE DatosCorralones SET Com_ApellidoNombre = 'A' || char(1) || 'B' WHERE Com_Codigo = 3",
         k + QStringLiteral("en el registro 02 del detalle número 3, el campo Com_ApellidoNombre contiene un caracter que el documento no "
                            "admite: 'código 1'.")},
        {"cuit_incompleto", "UPDATE DatosCorralones SET Com_CUIT = '20-1234' WHERE Com_Codigo = 1",
         k + QStringLiteral(
                 "en el registro 02 del detalle número 1, el campo Com_CUIT ocupa 6 caracteres (\"201234\") y su lugar es de 11.")},
        {"calle_fuera_de_latin1", "UPDATE Domicilio SET t_Calle = 'CALLE €' WHERE Com_Codigo = 2",
         k + QStringLiteral(
                 "en el registro 03 del detalle número 2, el campo t_Calle contiene un caracter que el documento no admite: '€'.")},
        {"numero_de_casa_excedido", "UPDATE Domicilio SET n_Numero = 123456 WHERE Com_Codigo = 1",
         k + QStringLiteral(
                 "en el registro 03 del detalle número 1, el campo n_Numero ocupa 6 caracteres (\"123456\") y su lugar es de 5.")},
        {"firmante_con_control", "UPDATE DatosFirmante SET Fir_ApelliyNombre = 'PEREZ' || char(7)",
         k + QStringLiteral("en el registro 01 (encabezado), el campo Fir_ApelliyNombre contiene un caracter que el documento no admite: "
                            "'código 7'.")},
        {"numero_de_registro_de_seis_cifras", "UPDATE DatosCorralones SET Com_Codigo = 100000 WHERE Com_Codigo = 4",
         QStringLiteral(
             "No se puede generar la presentación. Una declaración jurada admite hasta 99.999 registros. Esta tiene 4 registro(s), "
             "numerados hasta el 100.000.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Database& db = s().db.aplicacion;
        // Approved before the case breaks one thing, which the check would refuse: the generation still guards itself.
        const revision::Aprobada a = aprobada(key);
        Transaction tx(db); // rolled back after the case
        // The change lands after the approval, inside the transaction.
        db.execute(QString::fromUtf8(c.sql));
        try {
            generarPresentacion(db, s().agent, a, opciones());
            ADD_FAILURE() << "generó";
        } catch (const Error& e) {
            EXPECT_EQ(e.message().toStdString(), c.mensaje.toStdString());
        }
        // A refused run marks nothing and leaves both folders empty.
        EXPECT_EQ(declaracion().text(u"Dj_Generada").toStdString(), "No");
        EXPECT_TRUE(archivos(destino.path()).isEmpty());
        EXPECT_TRUE(archivos(trabajo.path()).isEmpty());
    }
}

// A failed replacement keeps the earlier archive byte for byte; a later good run replaces it,
// leaving only the new name.
TEST_F(Generacion, UnaFallaNoBorraElArchivoAnterior)
{
    const QString bueno = generarPresentacion(s().db.aplicacion, s().agent, aprobada(key), opciones()).archivo;
    const QByteArray antes = leo(bueno);
    OpcionesGeneracion op = opciones();
    op.sobreescribir = true;
    op.programaZip = QStringLiteral("/nonexistent");
    EXPECT_THROW(generarPresentacion(s().db.aplicacion, s().agent, aprobada(key), op), Error);
    EXPECT_EQ(archivos(destino.path()), QStringList{QFileInfo(bueno).fileName()});
    EXPECT_EQ(leo(bueno), antes);

    // With a working zip the new archive replaces the old one.
    op.programaZip = QStringLiteral("zip");
    const QString nuevo = generarPresentacion(s().db.aplicacion, s().agent, aprobada(key), op).archivo;
    EXPECT_EQ(archivos(destino.path()), QStringList{QFileInfo(nuevo).fileName()});
}

// entrego is the final placement step; the file it would place is named from the prefix and the
// digest of exterior, and an empty file of that name already sits in destino.
TEST_F(Generacion, ElMismoNombreYaEnLaCarpetaNoSeReemplazaSinPedirlo)
{
    const QString exterior = QDir(trabajo.path()).filePath(QStringLiteral("DJObra.zip"));
    QFile f(exterior);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("PK archivo");
    f.close();
    const QString nombre = nombreConDigesto(kPrefijo + QStringLiteral(".zip"), exterior);
    QFile previo(QDir(destino.path()).filePath(nombre));
    ASSERT_TRUE(previo.open(QIODevice::WriteOnly));
    previo.close();
    QStringList avisos;
    try {
        // Without sobreescribir the existing name is refused; the list passed names the previous
        // archives.
        entrego(s().db.aplicacion, key, opciones(), {nombre}, exterior, kPrefijo + QStringLiteral(".zip"), QDate(2006, 5, 15), avisos);
        ADD_FAILURE() << "reemplazó el archivo";
    } catch (const Error& e) {
        EXPECT_EQ(e.message().toStdString(), "Ya existe un archivo del contribuyente generado hoy en esta carpeta.");
    }
    // The earlier file is still the empty one, and nothing is marked.
    EXPECT_EQ(leo(previo.fileName()), QByteArray());
    EXPECT_EQ(declaracion().text(u"Dj_Generada").toStdString(), "No");
}

// The progress shares the run out as the work goes: the records take their
// share and no more, and while the main document is packed the progress follows
// what the packer has read of it.
TEST_F(Generacion, ElAvanceSigueAlTrabajo)
{
    // Without /proc/self/io the system does not report what a program has read, and the test is
    // skipped.
    if (!QFile::exists(QStringLiteral("/proc/self/io")))
        GTEST_SKIP() << "el sistema no dice cuánto leyó un programa";
    // 3000 extra sales give the records a real share of the run.
    agregoVentas(s().db.aplicacion, 3000);
    // marca is created by the script when it starts on DJVELDA.xml; sigue is created by the
    // progress callback to let it go on.
    const QString marca = QDir(trabajo.path()).filePath(QStringLiteral("empaquetando"));
    const QString sigue = QDir(trabajo.path()).filePath(QStringLiteral("sigue"));
    OpcionesGeneracion op = opciones();
    // Reads the main document whole, then waits before packing it until the progress has shown it
    // read: however the machine schedules the two, the progress is seen between them. A progress
    // that never shows it lets the packing go on after half a minute, and fails below.
    op.programaZip = empaquetador(trabajo.path(), QStringLiteral("zip-lento"),
                                  QStringLiteral("if [ \"${3##*/}\" = DJVELDA.xml ]; then touch '%1'; "
                                                 "dd if=\"$3\" of=/dev/null bs=65536 2>/dev/null; "
                                                 "i=0; while [ ! -e '%2' ] && [ $i -lt 300 ]; do sleep 0.1; i=$((i+1)); done; fi; "
                                                 "exec zip \"$@\"")
                                      .arg(marca, sigue));
    struct Paso {
        int hecho, total;
        bool empaquetando, principalEmpaquetado;
    };
    std::vector<Paso> pasos;
    // The packed main document appears in the run's own work folder.
    const auto principalEmpaquetado = [&] {
        // The run's work folder is the velda-* folder in trabajo; the inner DJVELDA.zip appearing
        // in it shows the main document is packed.
        const QStringList w = QDir(trabajo.path()).entryList({QStringLiteral("velda-*")}, QDir::Dirs);
        return !w.isEmpty() && QFileInfo::exists(QDir(trabajo.path()).filePath(w.front() + QStringLiteral("/DJVELDA.zip")));
    };
    // Fraction of the run done at a step.
    const auto parte = [](const Paso& p) { return double(p.hecho) / p.total; };
    bool siguio = false;
    op.progreso = [&](int hecho, int total) {
        pasos.push_back({hecho, total, QFileInfo::exists(marca), principalEmpaquetado()});
        const Paso& p = pasos.back();
        // Releases the script the first time progress passes 0.75 while the packer holds the main
        // document and before the inner zip exists; the records stop near 40/69 ≈ 0.58, so only
        // progress from the packer's reading can get there.
        if (!siguio && p.empaquetando && !p.principalEmpaquetado && parte(p) > 0.75) {
            siguio = true;
            QFile(sigue).open(QIODevice::WriteOnly);
        }
    };
    generarPresentacion(s().db.aplicacion, s().agent, aprobada(key), op);

    // At least a start, a middle and an end.
    ASSERT_GE(pasos.size(), 3u);
    EXPECT_EQ(pasos.front().hecho, 0);
    EXPECT_EQ(pasos.back().hecho, pasos.back().total);
    for (size_t i = 1; i < pasos.size(); ++i) {
        // The total is fixed for the whole run and done never goes back.
        EXPECT_EQ(pasos[i].total, pasos[0].total);
        EXPECT_GE(pasos[i].hecho, pasos[i - 1].hecho) << i;
    }
    // Both passes over the records are 40 of 69 parts of the run.
    double antes = 0;
    // Highest fraction reported before packing began.
    for (const Paso& p : pasos)
        if (!p.empaquetando)
            antes = std::max(antes, parte(p));
    EXPECT_GT(antes, 0.5);
    // The records reach over half the run but no more than 40/69 ≈ 0.58, with 0.01 of slack.
    EXPECT_LE(antes, 40.0 / 69 + 0.01);
    // The script was released by the progress, not by its own thirty-second limit.
    EXPECT_TRUE(siguio);
}

// Files named like the run's own, left in trabajo, must not end up in the archive, which holds
// exactly Control.xml and DJVELDA.zip.
TEST_F(Generacion, NoTomaArchivosDeUnaCorridaAnterior)
{
    // An earlier run's leftovers where the work folder is made are never packed.
    for (const char* n : {"DJObra.zip", "DJVELDA.zip"}) {
        QFile f(QDir(trabajo.path()).filePath(QString::fromLatin1(n)));
        f.open(QIODevice::WriteOnly);
        f.write("basura");
    }
    const QString archivo = generarPresentacion(s().db.aplicacion, s().agent, aprobada(key), opciones()).archivo;
    const CommandResult lista = ejecutarComando(QStringLiteral("unzip"), {QStringLiteral("-Z1"), archivo});
    EXPECT_EQ(QString::fromLatin1(lista.standardOutput).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("Control.xml"), QStringLiteral("DJVELDA.zip")}));
}

// An invalid due date stops the run with this message.
TEST_F(Generacion, FechaDeVencimientoInvalida)
{
    OpcionesGeneracion op = opciones();
    op.vencimiento = QDate();
    try {
        generarPresentacion(s().db.aplicacion, s().agent, aprobada(key), op);
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.message().toStdString(), "No es una fecha válida");
    }
}

// Earlier versions stored amounts with two decimals: the record carries them rounded to its one decimal.
TEST_F(Generacion, ImporteGuardadoConDosDecimales)
{
    // 1234.56 at one decimal is 12345.6, rounded to 12346 and written as nine digits.
    s().db.aplicacion.execute(QStringLiteral("UPDATE DatosCorralones SET Com_Importe = 1234.56 WHERE Com_Codigo = 1"));
    const ResultadoGeneracion r = generarPresentacion(s().db.aplicacion, s().agent, aprobada(key), opciones());
    const QString d = desempaqueto(r.archivo, extraido.path());
    const QString texto = QString::fromLatin1(leo(QDir(d).filePath(QStringLiteral("DJVELDA.xml"))));
    EXPECT_TRUE(texto.contains(QStringLiteral("000012346</DATOS>"))) << texto.toStdString();
}

// A fine-payment declaration holds fines only: no declaration archive, no due date of its own.
TEST_F(Generacion, DeclaracionDeMultasNoSeGenera)
{
    // A type-3 declaration for the same period, unmarked; the check approves it and the generation
    // refuses it.
    Database& db = s().db.aplicacion;
    DeclarationKey multas = key;
    multas.tipo = 3;
    db.execute(QStringLiteral("INSERT INTO ddjj (Cuit, Actividad, Dj_TipoDJ, Dj_NroRectif, Dj_Secuencia, Dj_Anio, Dj_Periodo, Dj_Generada) "
                              "VALUES (?, 'C', 3, 0, 0, 2006, 1, 'No')"),
               {kCuit});
    try {
        generarPresentacion(db, s().agent, aprobada(multas), opciones());
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Una declaración jurada de Pago de multas sólo admite multas."));
    }
    EXPECT_TRUE(archivos(destino.path()).isEmpty());
    const Condition c = condicionDeclaracion(multas);
    const Row dj = db.query(QStringLiteral("SELECT * FROM ddjj WHERE ") + c.sql, c.params).front();
    EXPECT_EQ(dj.text(u"Dj_Generada"), QStringLiteral("No"));
    // Its due date stays empty.
    EXPECT_TRUE(dj.isNull(u"Dj_FechaVencimiento"));
}

// Screen data for an unmarked declaration: today as generation date, no stored due date, and 15
// May 2006 as the system's due date.
TEST_F(Generacion, DatosDeLaPantalla)
{
    const DatosPresentacion d = cargoPresentacion(s().db.aplicacion, key);
    EXPECT_EQ(d.tipoTexto.toStdString(), "Original");
    EXPECT_FALSE(d.generada);
    EXPECT_EQ(d.fechaGeneracion, QDate::currentDate());
    EXPECT_FALSE(d.vencimiento.isValid());
    EXPECT_EQ(d.vencimientoSistema, QDate(2006, 5, 15));
}

// The command line, run as a separate process on the fixture's host.
class GeneracionCli : public Generacion {
protected:
    // Runs the command-line program from the host's folder with a two-minute limit, returning its
    // exit code and, when asked, its output and error text.
    int cli(const QStringList& args, QString* out = nullptr, QString* err = nullptr)
    {
        const test::Corrida r = test::corroCli(host.appDir(), args, {.milisegundos = 120000});
        if (out)
            *out = r.out;
        if (err)
            *err = r.err;
        return r.code;
    }
    // Arguments of the generate command for the fixture's declaration, writing to destino; --due
    // is added only when a date is given.
    QStringList generate(const QString& due = {})
    {
        QStringList a{QStringLiteral("generate"), QStringLiteral("--year"), QStringLiteral("2006"), QStringLiteral("--period"),
                      QStringLiteral("1"),        QStringLiteral("--type"), QStringLiteral("1"),    QStringLiteral("--rectif"),
                      QStringLiteral("0"),        QStringLiteral("--out"),  destino.path()};
        if (!due.isEmpty())
            a << QStringLiteral("--due") << due;
        return a;
    }
    // Reads Dj_Generada straight from the database file, opened with the test password, since the
    // host is stopped.
    QString generada()
    {
        Database db;
        OpenOptions o;
        o.password = test::kTestPassword;
        db.open(AppPaths(host.appDir()).velda(), o);
        return db.scalar(QStringLiteral("SELECT Dj_Generada FROM ddjj")).toString();
    }
    void SetUp() override
    {
        Generacion::SetUp();
        // The command runs the check itself: the sale it refuses goes.
        s().db.aplicacion.execute(QStringLiteral("DELETE FROM DatosCorralones WHERE Com_Codigo = 4"));
        s().db.aplicacion.execute(QStringLiteral("DELETE FROM Domicilio WHERE Com_Codigo = 4"));
        host.stop(); // the command opens the databases exclusively
    }
};

// Standard output is the archive's path, the only file in destino, and the declaration is marked.
TEST_F(GeneracionCli, ImprimeLaRutaDelArchivo)
{
    QString out, err;
    ASSERT_EQ(cli(generate(), &out, &err), 0) << err.toStdString();
    const QString ruta = out.trimmed();
    EXPECT_TRUE(QFileInfo(ruta).isFile());
    EXPECT_EQ(archivos(destino.path()), QStringList{QFileInfo(ruta).fileName()});
    EXPECT_EQ(generada().toStdString(), "Si");
}

TEST_F(GeneracionCli, Fallas)
{
    QString err;
    // 31 February is refused as an invalid date.
    EXPECT_NE(cli(generate(QStringLiteral("31/02/2006")), nullptr, &err), 0);
    EXPECT_TRUE(err.contains(QStringLiteral("No es una fecha válida"))) << err.toStdString();

    QFile ini(QDir(host.appDir()).filePath(QStringLiteral("velda.ini")));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    // An ini section pointing zip at a missing program; the error names it and nothing is written
    // or marked.
    ini.write("[programas]\nzip=/nonexistent\n");
    ini.close();
    EXPECT_NE(cli(generate(), nullptr, &err), 0);
    EXPECT_TRUE(err.contains(QStringLiteral("/nonexistent"))) << err.toStdString();
    EXPECT_TRUE(archivos(destino.path()).isEmpty());
    EXPECT_EQ(generada().toStdString(), "No");
}

TEST_F(GeneracionCli, ElErrorEmpiezaSuPropiaLinea)
{
    QFile ini(QDir(host.appDir()).filePath(QStringLiteral("velda.ini")));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write("[programas]\nzip=/nonexistent\n");
    ini.close();
    {
        // Enough sales for the progress line to show before the packing fails.
        Database db;
        OpenOptions o;
        o.password = test::kTestPassword;
        db.open(AppPaths(host.appDir()).velda(), o);
        // 1200 extra sales so the generation reports progress before the packing fails.
        agregoVentas(db, 1200);
    }
    // Not a terminal: the error alone, unless progress is asked for.
    QString err;
    // Without a terminal and without --progress, the error text is one line with no carriage
    // return.
    EXPECT_EQ(cli(generate(QStringLiteral("15/05/2006")), nullptr, &err), 1);
    EXPECT_FALSE(err.contains(u'\r')) << err.toStdString();
    EXPECT_EQ(err.count(u'\n'), 1) << err.toStdString();
    EXPECT_EQ(cli(QStringList{QStringLiteral("--progress")} + generate(QStringLiteral("15/05/2006")), nullptr, &err), 1);
    ASSERT_TRUE(err.contains(QStringLiteral("Generando... "))) << err.toStdString();
    ASSERT_TRUE(err.endsWith(u'\n')) << err.toStdString();
    // The check's progress line, the generation's, then the error on a line of its own.
    const QStringList lineas = err.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lineas.size(), 3) << err.toStdString();
    // Progress lines begin with a carriage return so each update overwrites the one before on a
    // terminal.
    EXPECT_TRUE(lineas[0].startsWith(QStringLiteral("\rRevisando... "))) << err.toStdString();
    EXPECT_TRUE(lineas[1].startsWith(QStringLiteral("\rGenerando... "))) << err.toStdString();
    EXPECT_FALSE(lineas[2].contains(QStringLiteral("Generando"))) << err.toStdString();
    EXPECT_TRUE(lineas.back().contains(QStringLiteral("/nonexistent"))) << err.toStdString();
}

// The fault this guards against: a small archive written into the buffer of a
// disk without room, put in place empty or cut, and the declaration marked.
TEST_F(GeneracionCli, DiscoCasiLlenoNoDejaArchivoNiMarca)
{
    // DiscoChico mounts a small disk; where it cannot, the test is skipped with the reason.
    DiscoChico disco;
    if (!disco.montado())
        GTEST_SKIP() << disco.motivo();
    {
        Database db;
        OpenOptions o;
        o.password = test::kTestPassword;
        db.open(AppPaths(host.appDir()).velda(), o);
        agregoVentas(db, 100);
    }
    const QString salida = disco.carpeta(QStringLiteral("salida"));
    // Leaves 4096 bytes of room, fewer than the archive needs, as the size checked at the end
    // shows.
    disco.lleno(4096);
    QStringList a = generate(QStringLiteral("15/05/2006"));
    // The --out value is swapped for the folder on the small disk.
    a[a.indexOf(destino.path())] = salida;
    QString out, err;
    EXPECT_EQ(cli(a, &out, &err), 1);
    // The full disk is named; nothing is printed, no file is left and the declaration is not
    // marked.
    EXPECT_TRUE(err.contains(QStringLiteral(": el disco está lleno. Libere espacio y vuelva a intentarlo.\n"))) << err.toStdString();
    EXPECT_TRUE(out.isEmpty()) << out.toStdString();
    EXPECT_EQ(archivos(salida), QStringList());
    EXPECT_EQ(generada().toStdString(), "No");

    // Where there is room the same declaration gives an archive larger than
    // the room there was.
    ASSERT_EQ(cli(generate(QStringLiteral("15/05/2006")), &out, &err), 0) << err.toStdString();
    EXPECT_GT(QFileInfo(out.trimmed()).size(), 4096);
    EXPECT_EQ(generada().toStdString(), "Si");
}

// The command files nothing the check refuses: the same list on the error stream,
// no file, nothing marked. Amounts to round go out only when the agent says so.
TEST_F(GeneracionCli, LoQueLaRevisionRechazaNoSePresenta)
{
    const struct {
        const char* nombre;
        const char* sql;
        const char* problema;
        bool redondeo;
    } casos[] = {
        {"sin_domicilio", "DELETE FROM Domicilio WHERE Com_Codigo = 2",
         "Registro 2 (Comprador 2): Falta ingresar el domicilio del comprador Comprador 2", false},
        {"nombre_con_signos", "UPDATE DatosCorralones SET Com_ApellidoNombre = 'PEREZ <X> = \"Y\"' WHERE Com_Codigo = 1",
         "Registro 1 (PEREZ <X> = \"Y\"): Apellido y Nombre / Razón Social: El campo Apellido y Nombre / Razón Social contiene un "
         "caracter no válido: '<'.",
         false},
        {"importe_con_milesimos", "UPDATE DatosCorralones SET Com_Importe = 1.045 WHERE Com_Codigo = 1",
         "Registro 1 (Comprador 1): Importe: El campo Importe total de la factura admite un solo decimal. Guardado: 1,045; se presenta "
         "redondeado: 1,0.",
         true},
    };
    // The database file, copied before each case and put back after it, so every case starts from
    // the fixture's data.
    const QString velda = AppPaths(host.appDir()).velda();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        QTemporaryDir copia;
        const QString guardada = QDir(copia.path()).filePath(QStringLiteral("VELDA.db"));
        ASSERT_TRUE(QFile::copy(velda, guardada));
        {
            Database db;
            OpenOptions o;
            o.password = test::kTestPassword;
            db.open(velda, o);
            db.execute(QString::fromUtf8(c.sql));
        }
        QString out, err;
        EXPECT_EQ(cli(generate(QStringLiteral("15/05/2006")), &out, &err), 1);
        // The problem line appears on the error stream exactly as the check words it.
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.problema) + u'\n')) << err.toStdString();
        // Only an amount with more decimals than allowed brings the --round-amounts hint.
        EXPECT_EQ(err.contains(QStringLiteral("use --round-amounts")), c.redondeo) << err.toStdString();
        EXPECT_TRUE(out.isEmpty()) << out.toStdString();
        EXPECT_TRUE(archivos(destino.path()).isEmpty());
        EXPECT_EQ(generada().toStdString(), "No");
        if (c.redondeo) {
            // With the flag 1.045 goes out as 1.0: ten tenths, 000000010.
            ASSERT_EQ(cli(generate(QStringLiteral("15/05/2006")) << QStringLiteral("--round-amounts"), &out, &err), 0) << err.toStdString();
            const QString xml =
                QString::fromLatin1(leo(QDir(desempaqueto(out.trimmed(), extraido.path())).filePath(QStringLiteral("DJVELDA.xml"))));
            EXPECT_TRUE(xml.contains(QStringLiteral("000000010</DATOS>"))) << xml.toStdString();
            EXPECT_EQ(generada().toStdString(), "Si");
            // The archive is removed so the next case finds destino empty.
            for (const QString& a : archivos(destino.path()))
                QFile::remove(QDir(destino.path()).filePath(a));
        }
        ASSERT_TRUE(QFile::remove(velda));
        ASSERT_TRUE(QFile::copy(guardada, velda));
    }
}

// A run cut short after its archive was placed leaves the declaration unmarked;
// the retry is told how to replace that archive, and replaces it when told.
TEST_F(GeneracionCli, ReintentoTrasUnaCorridaInterrumpida)
{
    QString out, err;
    ASSERT_EQ(cli(generate(QStringLiteral("15/05/2006")), &out, &err), 0) << err.toStdString();
    const QString anterior = QFileInfo(out.trimmed()).fileName();
    {
        Database db;
        OpenOptions o;
        o.password = test::kTestPassword;
        db.open(AppPaths(host.appDir()).velda(), o);
        // Clearing the three marks leaves an archive in destino with the declaration unmarked; the
        // retry is refused with the --overwrite hint and keeps the old file, then --overwrite
        // replaces it and marks the declaration.
        db.execute(QStringLiteral("UPDATE ddjj SET Dj_Generada = 'No', Dj_FechaGenerada = NULL, Dj_Hora = NULL"));
    }
    EXPECT_EQ(cli(generate(QStringLiteral("15/05/2006")), &out, &err), 1);
    EXPECT_EQ(err.toStdString(), "Ya se generó un archivo de salida para esta DDJJ. Para reemplazarlo use --overwrite.\n");
    EXPECT_EQ(archivos(destino.path()), QStringList{anterior});
    EXPECT_EQ(generada().toStdString(), "No");

    ASSERT_EQ(cli(generate(QStringLiteral("15/05/2006")) << QStringLiteral("--overwrite"), &out, &err), 0) << err.toStdString();
    EXPECT_EQ(archivos(destino.path()), QStringList{QFileInfo(out.trimmed()).fileName()});
    EXPECT_EQ(generada().toStdString(), "Si");
}

// A full disk is named as such, with the file, not as the file layer's vague text.
TEST(EscrituraFallida, DiscoLlenoLoDiceConElArchivo)
{
    // /dev/full refuses every write for lack of space; the test is skipped where it does not
    // exist.
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full here";
    // The error may come at any write or at cerrar; either way it must name the file and say the
    // disk is full.
    try {
        XmlWriter doc(QStringLiteral("/dev/full"));
        doc.inicio(QStringLiteral("DDJJ-VELDA"));
        doc.elemento(QStringLiteral("N-CUIT"), QStringLiteral("30712345671"));
        doc.fin();
        doc.cerrar();
        ADD_FAILURE() << "writing to a full disk reported success";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("No se pudo escribir el archivo /dev/full: el disco está lleno. Libere espacio y vuelva a "
                                              "intentarlo."));
    }
}

} // namespace
