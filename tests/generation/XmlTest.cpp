// The streamed document: its exact bytes, and what a real parser reads back.
#include "generation/GeneradorXML.h"
#include "generation/XmlWriter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <gtest/gtest.h>

using namespace velda;

namespace {

// Reads the whole file back as raw bytes, so each test compares exactly what the writer left on
// disk.
QByteArray leo(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

class XmlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only create is set and the other options keep their defaults, so each test starts from a
        // new database file in the temporary folder.
        OpenOptions o;
        o.create = true;
        db.open(dir.filePath(QStringLiteral("x.db")), o);
    }
    QString ruta() const { return dir.filePath(QStringLiteral("doc.xml")); }
    QTemporaryDir dir;
    Database db;
};

// The column aliases shape the output. A name starting with att becomes an attribute, and 'abc '
// keeps its trailing blank there. A suffix like L02D0 pads to that length with zeros, so 5 gives
// 05 and NULL with L03D0 gives 000. An empty value gives an empty element, and the date parameter
// comes out as 20060515. Element text is uppercased, trimmed and escaped, as the expected bytes
// show.
TEST_F(XmlTest, ConsultaComoElementosYAtributos)
{
    const GeneradorXML gen(db);
    XmlWriter doc(ruta());
    doc.inicio(QStringLiteral("R"));
    gen.agregarConsulta(doc, QStringLiteral("Q"),
                        QStringLiteral("SELECT 'x & y' AS 'NOMBRE', 'abc ' AS 'attTIPO', ' ñandú "
                                       "' AS 'C/X', 5 AS 'N/L02D0', "
                                       "'' AS 'VACIO/L20D0', ? AS 'F/', NULL AS 'I/L03D0'"),
                        {QDate(2006, 5, 15)});
    // A query of only blanks still writes its element, left empty.
    gen.agregarConsulta(doc, QStringLiteral("VACIA"), QStringLiteral("   "));
    doc.fin();
    // cerrar returns the byte count of the finished file, which is checked below against what is
    // actually on disk.
    const qint64 size = doc.cerrar();

    const QByteArray esperado = QByteArray("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n") +
                                "<R><Q TIPO=\"ABC \"><NOMBRE>X &amp; Y</NOMBRE><C><![CDATA[\xD1"
                                "AND\xDA]]></C><N>05</N><VACIO/>"
                                "<F>20060515</F><I>000</I></Q><VACIA/></R>\n";
    const QByteArray got = leo(ruta());
    EXPECT_EQ(got.toStdString(), esperado.toStdString());
    EXPECT_EQ(size, got.size());
}

// Characters that ISO-8859-1 lacks are written as numeric references. Reading the file back with
// libxml2 then proves that all three texts come back unchanged, including the CDATA that holds its
// own ]]> terminator.
TEST_F(XmlTest, CaracteresFueraDeLatin1ComoReferencias)
{
    {
        XmlWriter doc(ruta());
        doc.inicio(QStringLiteral("R"));
        doc.elemento(QStringLiteral("T"), QStringLiteral("Ñ€"));
        doc.elementoSimple(QByteArray("S"), QStringLiteral("a<b>&Ñ€"));
        doc.inicio(QStringLiteral("C"));
        doc.cdata(QStringLiteral("a€b]]>c"));
        doc.fin();
        doc.fin();
        doc.cerrar();
    }
    const QByteArray bytes = leo(ruta());
    // The euro sign becomes a decimal character reference, while the markup characters become
    // entity references.
    EXPECT_TRUE(bytes.contains("<T>\xD1&#8364;</T><S>a&lt;b&gt;&amp;\xD1&#8364;</S>")) << bytes.toStdString();

    // XML_PARSE_NONET keeps libxml2 from fetching anything over the network while it loads the
    // file.
    xmlDocPtr d = xmlReadFile(QFile::encodeName(ruta()).constData(), nullptr, XML_PARSE_NONET);
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(d->encoding), "iso-8859-1");
    xmlNodePtr root = xmlDocGetRootElement(d);
    QStringList textos;
    // The root's children are T, S and C in the order they were written, and each is read back as
    // its full text content.
    for (xmlNodePtr n = root->children; n; n = n->next) {
        xmlChar* c = xmlNodeGetContent(n);
        textos << QString::fromUtf8(reinterpret_cast<const char*>(c));
        xmlFree(c);
    }
    xmlFreeDoc(d);
    EXPECT_EQ(textos, (QStringList{QStringLiteral("Ñ€"), QStringLiteral("a<b>&Ñ€"), QStringLiteral("a€b]]>c")}));
}

TEST_F(XmlTest, NombreConDigestoEsElMd5DelArchivo)
{
    const QString zip = dir.filePath(QStringLiteral("a.zip"));
    QFile f(zip);
    f.open(QIODevice::WriteOnly);
    // The explicit length of 12 (three leading bytes plus the nine of contenido) is needed because
    // the data holds a NUL byte, which would cut a plain C string short.
    f.write(QByteArray("\x00\x01\xFF"
                       "contenido",
                       12));
    f.close();
    const QString md5 = QString::fromLatin1(QCryptographicHash::hash(leo(zip), QCryptographicHash::Md5).toHex().toUpper());
    // The digest goes in uppercase hex after an underscore just before .zip, and the name's own
    // spaces and dashes stay as given. A path that does not exist throws Error.
    EXPECT_EQ(nombreConDigesto(QStringLiteral("CUIT 1 - PERIODO 200601 - TIPODJ Original -  .zip"), zip).toStdString(),
              (QStringLiteral("CUIT 1 - PERIODO 200601 - TIPODJ Original -  _") + md5 + QStringLiteral(".zip")).toStdString());
    EXPECT_THROW(nombreConDigesto(QStringLiteral("x.zip"), dir.filePath(QStringLiteral("falta.zip"))), Error);
}

} // namespace

// Records written from UTF-8 bytes (most of them past the library) must land
// where and as the QString form puts them, whatever their characters.
TEST(XmlBytes, ElementoSimpleDeBytesIgualAlDeTexto)
{
    // The texts cover plain ASCII, markup characters with a carriage return, accented Latin-1
    // letters, characters outside Latin-1, and one character outside the Basic Multilingual Plane,
    // which QString holds as a surrogate pair.
    const QString textos[] = {QStringLiteral("02PLAIN 123"), QStringLiteral("A & B <C> D\rE"), QStringLiteral("ÑANDÚ ÁÉÍÓÚ ×÷ÿ"),
                              QStringLiteral("EURO € Ÿ Œ"),  QStringLiteral("\U0001D11E FIN"), QStringLiteral("SOLO ASCII")};
    QTemporaryDir dir;
    auto escribo = [&](const QString& nombre, bool bytes) {
        const QString path = dir.filePath(nombre);
        XmlWriter doc(path);
        doc.inicio(QStringLiteral("R"));
        doc.atributo(QStringLiteral("A"), QStringLiteral("1"));
        for (const QString& t : textos) {
            const QByteArray u = t.toUtf8();
            if (bytes)
                doc.elementoSimple(QByteArray("DATOS"), QByteArrayView(u));
            else
                doc.elementoSimple(QByteArray("DATOS"), t);
            // Only SOLO ASCII starts with S, so exactly one X element is mixed in among the DATOS
            // records.
            if (t.startsWith(u'S'))
                doc.elemento(QStringLiteral("X"), QStringLiteral("y"));
        }
        doc.inicio(QStringLiteral("H"));
        // A nested parent checks that a record written from bytes closes inside the right element.
        doc.elementoSimple(QByteArray("DATOS"), QByteArrayView("z"));
        doc.fin();
        doc.fin();
        doc.cerrar();
        return leo(path);
    };
    const QByteArray texto = escribo(QStringLiteral("t.xml"), false);
    const QByteArray bytes = escribo(QStringLiteral("b.xml"), true);
    EXPECT_EQ(bytes.toStdString(), texto.toStdString());
    // The carriage return is written as a reference, since a parser would otherwise turn a raw one
    // into a line feed.
    EXPECT_TRUE(texto.contains("<DATOS>A &amp; B &lt;C&gt; D&#13;E</DATOS>"));
    EXPECT_TRUE(texto.contains("<H><DATOS>z</DATOS></H>"));
}
