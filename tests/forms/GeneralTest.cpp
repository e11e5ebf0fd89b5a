/*
 * Tests for helpers shared by the forms: digit filtering, the key filter and check for names, the
 * SQL condition that picks out a declaration's rows, and window centring. The database fixture
 * opens a throwaway file in a temporary directory before each test. It then creates a ddjj table
 * and fills it with three rows, so every test starts from the same data.
 */
#include "forms/General.h"
#include "store/Database.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace velda {
namespace {

TEST(SoloDigitos, Texts)
{
    EXPECT_EQ(soloDigitos(QStringLiteral("30-71234567-1")), QStringLiteral("30712345671"));
    EXPECT_EQ(soloDigitos(QStringLiteral("abc-/")), QString());
    EXPECT_EQ(soloDigitos(QString()), QString());
}

// filtroNombre gives the character a name field receives for a key. Lower-case letters, including
// ñ, á and ü, come back upper case, and the listed punctuation and digits pass unchanged. A result
// of 0 refuses the key, as for ß, ÿ, ç, š, control keys and -1.
TEST(FiltroNombre, Keys)
{
    struct Case {
        int key;
        int expected;
    };
    const std::vector<Case> cases = {
        {'a', 'A'},
        {'z', 'Z'},
        {'A', 'A'},
        {0xF1 /* ñ */, 0xD1 /* Ñ */},
        {0xE1 /* á */, 0xC1},
        {0xFC /* ü */, 0xDC},
        {'?', 0},
        {'!', 0},
        {'*', 0},
        {8 /* Backspace */, 0},
        {13, 0},
        {'"', 0},
        {' ', ' '},
        {'#', '#'},
        {'&', '&'},
        {'\'', '\''},
        {'(', '('},
        {')', ')'},
        {',', ','},
        {'-', '-'},
        {'.', '.'},
        {'/', '/'},
        {'0', '0'},
        {'9', '9'},
        {':', ':'},
        {';', ';'},
        {'@', '@'},
        {'\\', '\\'},
        {'_', '_'},
        {'<', 0},
        {'+', 0},
        {'%', 0},
        {0xDF /* ß */, 0},
        {0xFF /* ÿ */, 0},
        {0xE7 /* ç */, 0},
        {0x161 /* š */, 0},
        {-1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(filtroNombre(c.key), c.expected) << c.key;
}

// On failure, nombreValido reports the first refused character through the optional pointer.
TEST(NombreValido, FirstBadCharacter)
{
    QChar bad;
    EXPECT_TRUE(nombreValido(QStringLiteral("PÉREZ Y CÍA. S.R.L.")));
    EXPECT_FALSE(nombreValido(QStringLiteral("PEREZ * HNOS"), &bad));
    EXPECT_EQ(bad, QChar(u'*'));
}

class GeneralDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.open(QDir(dir.path()).filePath(QStringLiteral("a.db")), OpenOptions{false, false, true, {}});
        db.execute(QStringLiteral("CREATE TABLE ddjj (Cuit TEXT, Actividad TEXT, Dj_TipoDJ INTEGER, Dj_NroRectif INTEGER, Dj_Anio INTEGER, "
                                  "Dj_Periodo INTEGER, Dj_Generada TEXT, Dj_FechaGenerada DATETIME, Dj_FechaVencimiento DATETIME, "
                                  "Dj_Hora DATETIME, Importe DOUBLE, Nombre TEXT)"));
        const char* insert = "INSERT INTO ddjj VALUES (?,?,?,?,?,?,?,?,?,?,?,?)";
        // The first two rows differ only in period; the third repeats the first row's key with a
        // generated declaration, so the key for period 1 matches two rows.
        db.execute(QString::fromLatin1(insert),
                   {"30712345671", "C", 1, 0, 2006, 1, "No", QVariant(), QVariant(), QVariant(), 1500.5, "O'Brien"});
        db.execute(QString::fromLatin1(insert),
                   {"30712345671", "C", 1, 0, 2006, 2, "No", QVariant(), QVariant(), QVariant(), 1500.5, "O'Brien"});
        db.execute(QString::fromLatin1(insert), {"30712345671", "C", 1, 0, 2006, 1, "Si", QDate(2006, 5, 2), QDate(2006, 5, 15),
                                                 QDateTime(QDate(1899, 12, 30), QTime(10, 11, 12)), 1500.5, "O'Brien"});
    }
    QTemporaryDir dir;
    Database db;
};

TEST_F(GeneralDb, CondicionDeclaracionFindsTheDeclarationsRows)
{
    DeclarationKey k{QStringLiteral("30712345671"), QStringLiteral("C"), 1, 0, 2006, 1};
    // Runs the condition's SQL fragment with its bound parameters and counts the matching rows.
    const auto cuento = [&](const Condition& c) {
        return db.scalar(QStringLiteral("SELECT count(*) FROM ddjj WHERE ") + c.sql, c.params).toInt();
    };
    EXPECT_EQ(cuento(condicionDeclaracion(k)), 2);
    // Naming the table must select the same rows as the bare condition.
    EXPECT_EQ(cuento(condicionDeclaracion(k, QStringLiteral("ddjj"))), 2);
    k.periodo = 2;
    EXPECT_EQ(cuento(condicionDeclaracion(k)), 1);
    k.actividad = QStringLiteral("E");
    EXPECT_EQ(cuento(condicionDeclaracion(k)), 0);
}

// The free space (area minus window) is split by the two divisors and the area's origin is added:
// (1000-400)/2 = 300 and (700-100)/3 = 200, which shifted by (100, 50) gives (400, 250).
TEST(CentroVentana, Divisors)
{
    EXPECT_EQ(centroVentana(QRect(0, 0, 1000, 700), QSize(400, 100), 2, 2), QPoint(300, 300));
    EXPECT_EQ(centroVentana(QRect(0, 0, 1000, 700), QSize(400, 100), 2, 3), QPoint(300, 200));
    EXPECT_EQ(centroVentana(QRect(100, 50, 1000, 700), QSize(400, 100), 2, 3), QPoint(400, 250));
}

} // namespace
} // namespace velda
