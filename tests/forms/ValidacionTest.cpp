/*
 * Tests for form validation helpers: the CUIT check digit and its written form, the key filter for
 * numeric fields, and loading document types from the two document tables. They also cover stored
 * yes/no flags, the characters documents may carry, e-mail addresses and the range message. The
 * document type test builds both tables in a temporary database, then checks lookup by id, refusal
 * of a non-numeric id and the lists in description order.
 */
#include "forms/Validacion.h"
#include "forms/TiposDocumento.h"
#include "store/Database.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace velda {
namespace {

struct CuitCase {
    const char* text;
    bool valid;
};

// A CUIT must be eleven digits after trimming, ending in a check digit that fits the weighted sum.
// Here the prefixes 20, 23, 24, 27, 30, 33 and 34 pass, while 21, 22 and 31 are refused even with
// a matching check digit.
TEST(ValidarCuit, Table)
{
    const std::vector<CuitCase> cases = {
        {"20123456786", true},
        {"23123456785", true},
        {"24123456781", true},
        {"27123456780", true},
        {"30712345671", true},
        {"33123456780", true},
        {"34123456787", true},
        {" 30712345671 ", true},
        // Right weighted sum, refused only by the prefix.
        {"21123456782", false},
        {"22123456789", false},
        {"31123456789", false},
        {"20123456785", false},
        {"30712345672", false},
        // Body with remainder 1: no check digit fits.
        {"23401234560", false},
        {"23401234561", false},
        {"23401234565", false},
        {"23401234569", false},
        // Body with remainder 0: only check digit 0.
        {"20401234560", true},
        {"20401234561", false},
        {"20401234569", false},
        // "0" as the whole body is refused although 2·5 + 3·4 is a multiple of 11.
        {"230", false},
        {"", false},
        {"20", false},
        {"2012345678", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(validarCuit(QString::fromUtf8(c.text)), c.valid) << c.text;
}

TEST(FormatCuit, Forms)
{
    // Eleven digits are written as 2-8-1 with hyphens; any other digit count comes back trimmed
    // but otherwise unchanged.
    EXPECT_EQ(formatCuit(QStringLiteral("30712345671")), QStringLiteral("30-71234567-1"));
    EXPECT_EQ(formatCuit(QStringLiteral("30-71234567-1")), QStringLiteral("30-71234567-1"));
    EXPECT_EQ(formatCuit(QStringLiteral(" 3071234567 ")), QStringLiteral("3071234567"));
    EXPECT_EQ(formatCuit(QString()), QString());
    // Whatever lies between the eleven digits goes; digits of other scripts are not digits.
    EXPECT_EQ(formatCuit(QStringLiteral("x20.123/45678 6\u0661")), QStringLiteral("20-12345678-6"));
}

// One key press on a numeric field: the text and selection before it, the key, the limits on
// integer and decimal digits, and, when accepted, the resulting text and caret.
struct TeclaCase {
    const char* name;
    const char* text;
    int selStart;
    int selLength;
    int key;
    int maxInt;
    int maxDec;
    bool accepted;
    const char* newText;
    int caret;
};

// teclaNumerica returns the text after the key, or nothing when the key is refused. A typed key
// replaces the selection. The comma is the only separator and needs maxDec above zero. Integer and
// decimal digits are counted apart. Backspace removes the character before the caret: "2006" with
// the caret at 2 becomes "206" with the caret at 1.
TEST(TeclaNumerica, Table)
{
    const std::vector<TeclaCase> cases = {
        {"fourth digit", "200", 3, 0, '6', 4, 0, true, "2006", 4},
        {"fifth digit", "2006", 4, 0, '7', 4, 0, false, "", 0},
        {"letter", "200", 3, 0, 'a', 4, 0, false, "", 0},
        {"separator without decimals", "200", 3, 0, ',', 4, 0, false, "", 0},
        {"point is not the separator", "12", 2, 0, '.', 4, 2, false, "", 0},
        {"separator with decimals", "12", 2, 0, ',', 4, 2, true, "12,", 3},
        {"decimal digit", "12,", 3, 0, '5', 4, 2, true, "12,5", 4},
        {"too many decimals", "12,5", 4, 0, '5', 4, 1, false, "", 0},
        {"second separator", "12,5", 4, 0, ',', 4, 2, false, "", 0},
        {"replace full selection", "2006", 0, 4, '1', 4, 0, true, "1", 1},
        {"first key in empty text", "", 0, 0, '5', 4, 0, true, "5", 1},
        {"backspace in the middle", "2006", 2, 0, kBackspace, 4, 0, true, "206", 1},
        {"backspace at the end", "2006", 4, 0, kBackspace, 4, 0, true, "200", 3},
        {"backspace on one character", "2", 1, 0, kBackspace, 4, 0, true, "", 0},
        {"backspace on full selection", "2006", 0, 4, kBackspace, 4, 0, false, "", 0},
        {"key replaces inner selection", "2006", 1, 2, '9', 4, 0, true, "296", 2},
        {"key at the start", "206", 0, 0, '1', 4, 0, true, "1206", 1},
        {"key at the start over the limit", "2006", 0, 0, '1', 4, 0, false, "", 0},
        {"decimals do not count as integers", "1234,5", 6, 0, '6', 4, 2, true, "1234,56", 7},
    };
    for (const auto& c : cases) {
        const auto r = teclaNumerica(QString::fromUtf8(c.text), c.selStart, c.selLength, c.key, c.maxInt, c.maxDec);
        ASSERT_EQ(r.has_value(), c.accepted) << c.name;
        if (r) {
            EXPECT_EQ(r->text, QString::fromUtf8(c.newText)) << c.name;
            EXPECT_EQ(r->caret, c.caret) << c.name;
        }
    }
}

TEST(DocumentTypes, LoadedByBoundId)
{
    QTemporaryDir dir;
    Database db;
    db.open(QDir(dir.path()).filePath(QStringLiteral("s.db")), OpenOptions{false, false, true, {}});
    for (const char* table : {"TipoDocumento", "DocumentoFirmante"}) {
        db.execute(
            QStringLiteral("CREATE TABLE %1 (idTipoDoc INTEGER, descrip TEXT, controlCUIT INTEGER, extPF INTEGER, extPJ INTEGER, "
                           "nacPJ INTEGER, nacPF INTEGER, soloNumeros INTEGER, largoMaximo INTEGER, mascara TEXT, idTipoClaveDoc INTEGER)")
                .arg(QString::fromLatin1(table)));
    }
    // Flags are stored as -1 for true and 0 for false, and the loaded type reads them back as
    // bools.
    db.execute(QStringLiteral("INSERT INTO TipoDocumento VALUES (80, 'CUIT', -1, 0, -1, -1, 0, 0, 11, '', 1)"));
    db.execute(QStringLiteral("INSERT INTO TipoDocumento VALUES (96, 'DNI', 0, 0, 0, 0, 0, 1, 8, '########', 2)"));
    db.execute(QStringLiteral("INSERT INTO DocumentoFirmante VALUES (1, 'Pasaporte', 0, 0, 0, 0, 0, 0, 9, '', 2)"));

    const auto cuit = loadDocumentType(db, TablaDocumentos::Registros, 80);
    ASSERT_TRUE(cuit.has_value());
    EXPECT_EQ(cuit->descrip, QStringLiteral("CUIT"));
    EXPECT_TRUE(cuit->controlCUIT);
    EXPECT_FALSE(cuit->extPF);
    EXPECT_TRUE(cuit->extPJ);
    EXPECT_TRUE(cuit->nacPJ);
    EXPECT_FALSE(cuit->nacPF);
    EXPECT_EQ(cuit->idTipoClaveDoc, 1);

    // The id may come as text, and "96" finds the same row the number would.
    const auto dni = loadDocumentType(db, TablaDocumentos::Registros, QStringLiteral("96"));
    ASSERT_TRUE(dni.has_value());
    EXPECT_FALSE(dni->controlCUIT);
    EXPECT_TRUE(dni->soloNumeros);
    EXPECT_EQ(dni->largoMaximo, 8);
    EXPECT_EQ(dni->mascara, QStringLiteral("########"));

    // Each table is searched on its own: id 80 exists only in TipoDocumento.
    EXPECT_EQ(loadDocumentType(db, TablaDocumentos::Firmante, 1)->descrip, QStringLiteral("Pasaporte"));
    EXPECT_FALSE(loadDocumentType(db, TablaDocumentos::Firmante, 80).has_value());
    // An id that is text from outside never becomes SQL.
    EXPECT_FALSE(loadDocumentType(db, TablaDocumentos::Registros, QStringLiteral("80 or 1=1")).has_value());
    EXPECT_FALSE(loadDocumentType(db, TablaDocumentos::Registros, QVariant()).has_value());

    // The lists, by description in Spanish order.
    db.execute(QStringLiteral("INSERT INTO TipoDocumento VALUES (7, 'Cédula', 0, 0, 0, 0, 0, 0, 9, '', 2)"));
    // Cédula before CUIT shows the order is not by code point, where 'U' comes before 'é'.
    QStringList descrips;
    for (const DocumentType& t : loadDocumentTypes(db, TablaDocumentos::Registros))
        descrips << t.descrip;
    EXPECT_EQ(descrips, (QStringList{QStringLiteral("Cédula"), QStringLiteral("CUIT"), QStringLiteral("DNI")}));
    ASSERT_EQ(loadDocumentTypes(db, TablaDocumentos::Firmante).size(), 1u);
}

TEST(FlagValue, StoredForms)
{
    // -1, 1, "True" and "-1" count as set; 0, null, "False" and "0" do not.
    EXPECT_TRUE(flagValue(-1));
    EXPECT_TRUE(flagValue(1));
    EXPECT_FALSE(flagValue(0));
    EXPECT_FALSE(flagValue(QVariant()));
    EXPECT_TRUE(flagValue(QStringLiteral("True")));
    EXPECT_TRUE(flagValue(QStringLiteral("-1")));
    EXPECT_FALSE(flagValue(QStringLiteral("False")));
    EXPECT_FALSE(flagValue(QStringLiteral("0")));
}

// primerCaracterNoAdmitido gives the index of the first refused character, or -1. Printable
// Latin-1 passes. A refused printable character, even a whole surrogate pair, is shown as itself,
// while control characters and a lone surrogate half are shown by their code.
TEST(CaracterAdmitido, SoloLoQueLosDocumentosLlevan)
{
    struct C {
        const char* nombre;
        QString texto;
        qsizetype posicion; // of the first refused character, -1 none
        QString mostrado;
    };
    const C casos[] = {
        {"latin1Imprimible", QStringLiteral("ÑANDÚ & CÍA. #12 ¿ü? ÿ"), -1, {}},
        {"control", QStringLiteral("AB\x01"), 2, QStringLiteral("código 1")},
        {"tabulador", QStringLiteral("A\tB"), 1, QStringLiteral("código 9")},
        {"borrar", QStringLiteral("A\x7f"), 1, QStringLiteral("código 127")},
        {"controlC1", QStringLiteral("A\u0085"), 1, QStringLiteral("código 133")},
        {"euro", QStringLiteral("10 €"), 3, QStringLiteral("€")},
        {"emojiEntero", QStringLiteral("A\U0001F600B"), 1, QStringLiteral("\U0001F600")},
        {"mitadSuelta", QStringLiteral("A") + QChar(0xD83D), 1, QStringLiteral("código 55357")},
    };
    for (const C& c : casos) {
        // Names the case in every failure below it.
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(primerCaracterNoAdmitido(c.texto), c.posicion);
        if (c.posicion >= 0) {
            EXPECT_EQ(muestroCaracter(c.texto, c.posicion), c.mostrado);
        }
    }
}

TEST(EmailValido, FormasDeLaDireccion)
{
    // An empty address passes, so the field may stay blank, and outer blanks are allowed.
    for (const char* bueno : {"", "juan@x.com", "  mlgomez@ejemplo.com.ar "})
        EXPECT_TRUE(emailValido(QString::fromUtf8(bueno))) << bueno;
    for (const char* malo : {"juan@", "@x.com", "juan@x", "juan@@x.com", "juan perez@x.com", "juan@x..com"})
        EXPECT_FALSE(emailValido(QString::fromUtf8(malo))) << malo;
}

// Bounds are written with a comma as decimal mark, the given number of decimals and no thousands
// dots, so 0.1 with 2 decimals becomes 0,10. Without a lower bound the message states only the
// upper one.
TEST(MensajeRango, ComoLoDicenLasEntradas)
{
    EXPECT_EQ(mensajeRango(1, 9999999), QStringLiteral("El valor debe estar entre 1 y 9999999."));
    EXPECT_EQ(mensajeRango(std::nullopt, 9999), QStringLiteral("El valor no puede ser mayor que 9999."));
    EXPECT_EQ(mensajeRango(0.1, 99999999.9, 2), QStringLiteral("El valor debe estar entre 0,10 y 99999999,90."));
}

} // namespace
} // namespace velda
