/*
 * Checks that SQL in the form of the stored queries runs through Database, and how dates are
 * stored and read back. JetExecution builds three small tables, a, b and c, where a's DATETIME
 * column holds text of the form 'yyyy-MM-dd HH:mm:ss'. The last test switches TZ to a zone where
 * one local midnight does not exist. It checks that dbDate and a bound QDate still give that
 * midnight, and restores the old zone at the end.
 */
#include "store/FormaAlmacenada.h"
#include "store/Database.h"

#include <QTemporaryDir>
#include <ctime>
#include <gtest/gtest.h>

using namespace velda;

namespace {

class JetExecution : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.open(dir.filePath("t.db"), OpenOptions{.exclusive = false, .readOnly = false, .create = true, .password = {}});
        db.execute(
            "CREATE TABLE a (k INTEGER, d DATETIME, t TEXT); CREATE TABLE b (k INTEGER, x TEXT); CREATE TABLE c (k INTEGER, y TEXT)");
        db.execute("INSERT INTO a VALUES (1, '2006-01-31 00:00:00', 'uno'), (2, '2006-05-01 00:00:00', 'dos')");
        db.execute("INSERT INTO b VALUES (1, 'b1'), (2, 'b2'); INSERT INTO c VALUES (1, 'c1')");
    }
    QTemporaryDir dir;
    Database db;
};

TEST_F(JetExecution, FormsOfTheStoredSqlRun)
{
    // The text form compares in date order: 31 January falls inside the range and 1 May outside,
    // so one row.
    EXPECT_EQ(db.query("select * from a where d Between '2006-01-01 00:00:00' And '2006-04-30 00:00:00'").size(), 1u);
    EXPECT_EQ(db.query("select * from a where False").size(), 0u);
    EXPECT_EQ(db.scalar("select iif(k=1, 'Si', 'No') from a where k = 2").toString(), "No");
    // Parenthesised joins, as the stored queries write them.
    EXPECT_EQ(db.query("SELECT a.t, b.x, c.y FROM (a INNER JOIN b ON a.k = b.k) INNER JOIN c ON b.k = c.k").size(), 1u);
    // The LEFT JOIN keeps k=2, which has no row in c, so both rows of a come back; the inner joins
    // above keep only k=1.
    EXPECT_EQ(db.query("SELECT a.t FROM a INNER JOIN (b LEFT JOIN c ON b.k = c.k) ON a.k = b.k").size(), 2u);
    // Column aliases with '-' and '/' come back exactly as written.
    const Rows r = db.query("SELECT t AS 'C-RAZON-SOCIAL/L50D0', d AS 'F-VENCIM/' FROM a WHERE k=1");
    EXPECT_EQ(r.front().columns().names(), (QStringList{"C-RAZON-SOCIAL/L50D0", "F-VENCIM/"}));
}

TEST_F(JetExecution, DatesReadBackAsDatesFromDateColumns)
{
    const QVariant v = db.scalar("select d from a where k = 1");
    EXPECT_EQ(v.typeId(), QMetaType::QDateTime);
    EXPECT_EQ(v.toDateTime(), QDateTime(QDate(2006, 1, 31), QTime(0, 0)));
    // Bound dates and times share the one storage form.
    db.execute("INSERT INTO a VALUES (3, ?, 'hora')", {QTime(14, 5, 9)});
    // A bound time alone is stored on dayZero().
    EXPECT_EQ(db.scalar("select d from a where k = 3").toDateTime(), QDateTime(dayZero(), QTime(14, 5, 9)));
    db.execute("INSERT INTO a VALUES (4, ?, 'fecha')", {QDate(2007, 2, 28)});
    EXPECT_EQ(db.query("select * from a where d = ?", {QDate(2007, 2, 28)}).size(), 1u);
}

} // namespace

TEST(StoredDates, MidnightEvenWhereSummerTimeStartsAtIt)
{
    // Clocks there jumped from 00:00 to 01:00 that day: a local midnight does not exist.
    const QByteArray tz = qgetenv("TZ");
    // tzset() is needed after changing TZ so the C library's local-time functions use the new
    // zone.
    qputenv("TZ", "America/Sao_Paulo");
    tzset();
    const struct {
        QDate date;
        const char* stored;
    } cases[] = {
        {QDate(2018, 11, 4), "2018-11-04 00:00:00"},
        {QDate(1899, 12, 30), "1899-12-30 00:00:00"},
        {QDate(2006, 2, 15), "2006-02-15 00:00:00"},
        {QDate(), ""},
    };
    Database db;
    QTemporaryDir dir;
    db.open(dir.filePath("f.db"), OpenOptions{.exclusive = false, .readOnly = false, .create = true, .password = {}});
    db.execute("CREATE TABLE f (d DATETIME)");
    for (const auto& c : cases) {
        // An invalid date turns into the empty text and is not inserted.
        EXPECT_EQ(dbDate(c.date), QString::fromLatin1(c.stored)) << c.stored;
        if (!c.date.isValid())
            continue;
        db.execute("DELETE FROM f");
        db.execute("INSERT INTO f VALUES (?)", {c.date});
        EXPECT_EQ(db.scalar("SELECT d FROM f").toDate(), c.date) << c.stored;
    }
    // TZ is restored, or unset if it was absent, so later tests run in the original zone.
    if (tz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", tz);
    tzset();
}
