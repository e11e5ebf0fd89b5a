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

TEST(NombreValido, FirstBadCharacter)
{
    QChar bad;
    EXPECT_TRUE(nombreValido(QStringLiteral("PÉREZ Y CÍA. S.R.L.")));
    EXPECT_FALSE(nombreValido(QStringLiteral("PEREZ * HNOS"), &bad));
    EXPECT_EQ(bad, QChar(u'*'));
}

DeclarationKey sampleKey()
{
    DeclarationKey k;
    k.cuit = QStringLiteral("30712345671");
    k.actividad = QStringLiteral("C");
    k.tipo = 1;
    k.rectif = 0;
    k.anio = 2006;
    k.periodo = 1;
    return k;
}

TEST(ArmoCondicion, ExactText)
{
    EXPECT_EQ(
        armoCondicion(sampleKey()),
        QStringLiteral("cuit='30712345671' and Actividad='C' and Dj_Anio=2006 and Dj_Periodo=1 and Dj_TipoDj= 1 and Dj_NroRectif = 0"));
    EXPECT_EQ(armoCondicion(sampleKey(), QStringLiteral("DatosCorralones")),
              QStringLiteral("DatosCorralones.cuit='30712345671' and DatosCorralones.Actividad='C' and DatosCorralones.Dj_Anio=2006 and "
                             "DatosCorralones.Dj_Periodo=1 and DatosCorralones.Dj_TipoDj= 1 and DatosCorralones.Dj_NroRectif = 0"));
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

TEST_F(GeneralDb, CondicionRegistroFindsTheSameRowAgain)
{
    const Rows rows = db.query(QStringLiteral("SELECT * FROM ddjj ORDER BY rowid"));
    ASSERT_EQ(rows.size(), 3u);
    for (size_t i = 0; i < rows.size(); ++i) {
        const Condition c = condicionRegistro(rows[i]);
        const Rows found = db.query(QStringLiteral("SELECT rowid FROM ddjj WHERE ") + c.sql, c.params);
        ASSERT_EQ(found.size(), 1u) << c.sql.toStdString();
        EXPECT_EQ(found.front().value(0).toLongLong(), qlonglong(i + 1));
    }
    const Condition first = condicionRegistro(rows[0]);
    EXPECT_TRUE(first.sql.contains(QStringLiteral("\"Dj_FechaGenerada\" Is Null")));
    EXPECT_FALSE(first.sql.contains(QStringLiteral("O'Brien")));
}

TEST_F(GeneralDb, CondicionRegistroOfAnEmptyRowIsEmpty)
{
    const Condition c = condicionRegistro(Row());
    EXPECT_EQ(c.sql, QString());
    EXPECT_TRUE(c.params.isEmpty());
}

TEST_F(GeneralDb, EscriboClaveStoresZeroForANegativeRectification)
{
    db.execute(QStringLiteral(
        "CREATE TABLE t (cuit TEXT, Actividad TEXT, Dj_TipoDj INTEGER, Dj_NroRectif INTEGER, Dj_Anio INTEGER, Dj_Periodo INTEGER)"));
    Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM t"));
    DeclarationKey k = sampleKey();
    k.rectif = -1;
    rs.addNew();
    escriboClave(rs, k);
    rs.update();
    const Rows rows = db.query(QStringLiteral("SELECT * FROM t"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text(u"cuit"), QStringLiteral("30712345671"));
    EXPECT_EQ(rows[0].integer(u"Dj_NroRectif"), 0);
    EXPECT_EQ(rows[0].integer(u"Dj_Anio"), 2006);
}

TEST(CentroVentana, Divisors)
{
    EXPECT_EQ(centroVentana(QRect(0, 0, 1000, 700), QSize(400, 100), 2, 2), QPoint(300, 300));
    EXPECT_EQ(centroVentana(QRect(0, 0, 1000, 700), QSize(400, 100), 2, 3), QPoint(300, 200));
    EXPECT_EQ(centroVentana(QRect(100, 50, 1000, 700), QSize(400, 100), 2, 3), QPoint(400, 250));
}

TEST(CarpetaWindows, EndsWithOneSeparator)
{
    const QString dir = carpetaWindows();
    ASSERT_FALSE(dir.isEmpty());
    EXPECT_TRUE(dir.endsWith(u'/'));
    EXPECT_FALSE(dir.endsWith(QStringLiteral("//")));
    EXPECT_TRUE(QDir(dir).exists());
}

} // namespace
} // namespace velda
