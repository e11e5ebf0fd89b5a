#include "generation/Tuberia.h"
#include "store/Database.h"
#include "store/Error.h"

#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <gtest/gtest.h>
#include <thread>

using namespace velda;

namespace {

class TuberiaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.open(dir.filePath("t.db"), OpenOptions{.exclusive = false, .readOnly = false, .create = true, .password = {}});
        db.execute("CREATE TABLE t (n INTEGER, texto TEXT, r DOUBLE, nada TEXT)");
        Transaction tx(db);
        // Texts of growing length, so that lotes fill unevenly and their bytes move while filling.
        for (int i = 0; i < 3000; ++i)
            db.execute("INSERT INTO t VALUES (?, ?, ?, NULL)", {i, QString(i % 300, QChar(u'a' + i % 26)), i / 4.0});
        tx.commit();
    }
    QTemporaryDir dir;
    Database db;
};

TEST_F(TuberiaTest, EveryRowReachesTheWriterInOrderWithItsValues)
{
    std::vector<QString> vistos;
    {
        Cursor c = db.cursor("SELECT n, texto, r, nada FROM t ORDER BY n");
        Tuberia t(4, [&](const ValorCrudo* v) {
            ASSERT_EQ(v[0].tipo, Cursor::Kind::Integer);
            ASSERT_EQ(v[3].tipo, Cursor::Kind::Null);
            vistos.push_back(QString::number(v[0].entero) + u'|' + QString::fromUtf8(v[1].texto) + u'|' + QString::number(v[2].real));
        });
        while (c.next())
            ASSERT_TRUE(t.agrego(c));
        t.termino();
    }
    ASSERT_EQ(vistos.size(), 3000u);
    for (int i = 0; i < 3000; ++i)
        EXPECT_EQ(vistos[size_t(i)], QString::number(i) + u'|' + QString(i % 300, QChar(u'a' + i % 26)) + u'|' + QString::number(i / 4.0))
            << i;
}

TEST_F(TuberiaTest, AWriterOfRowsGetsEachRowAsTheCursorGivesIt)
{
    int vistas = 0;
    {
        Cursor c = db.cursor("SELECT n, texto, r, nada FROM t ORDER BY n");
        Tuberia t(4, [&](const ValorCrudo* v, const Row& f) {
            ASSERT_EQ(f.columns().names(), (QStringList{"n", "texto", "r", "nada"}));
            for (int i = 0; i < 4; ++i)
                ASSERT_EQ(f.value(i), v[i].variante()) << v[0].entero << " " << i;
            ASSERT_EQ(v[0].entero, vistas++);
        });
        while (c.next())
            ASSERT_TRUE(t.agrego(c));
        t.termino();
    }
    EXPECT_EQ(vistas, 3000);
}

TEST_F(TuberiaTest, AWriterFailureStopsTheReadingAndIsRethrown)
{
    // Far more rows than the lotes in flight hold, so the reader must notice the
    // failure before the end however the two threads are scheduled.
    Cursor c = db.cursor("WITH RECURSIVE s(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM s WHERE n < 19999) "
                         "SELECT n, 'x', 0.5, NULL FROM s");
    int escritas = 0;
    Tuberia t(4, [&](const ValorCrudo* v) {
        if (v[0].entero == 700)
            throw Error(err::Io, QStringLiteral("disco lleno"));
        ++escritas;
    });
    int leidas = 0;
    while (c.next() && t.agrego(c))
        ++leidas;
    EXPECT_LT(leidas, 10000);
    try {
        t.termino();
        ADD_FAILURE() << "no relanzó la falla";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("disco lleno"));
    }
    EXPECT_EQ(escritas, 700);
}

TEST_F(TuberiaTest, LeftWithoutFinishingStopsTheWriter)
{
    // A failure on the reading side unwinds through the destructor, which must stop the
    // writer and return. Run on a thread of its own, so that a hang fails here in seconds.
    std::atomic<bool> destruida = false;
    std::atomic<int> despues = 0;
    std::promise<void> fin;
    std::thread lector([&] {
        {
            Cursor c = db.cursor("SELECT n, texto, r, nada FROM t ORDER BY n");
            Tuberia t(4, [&](const ValorCrudo*) {
                if (destruida)
                    ++despues;
            });
            for (int i = 0; i < 2000 && c.next(); ++i)
                t.agrego(c);
        }
        destruida = true;
        fin.set_value();
    });
    if (fin.get_future().wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // The thread still uses the fixture: nothing can be cleaned up, so end the run here.
        std::fprintf(stderr, "La tuberia no termino en 10 s al destruirse sin termino().\n");
        std::_Exit(1);
    }
    lector.join();
    // The writer ended with the destructor: nothing it did came after.
    EXPECT_EQ(despues.load(), 0);
}

} // namespace
