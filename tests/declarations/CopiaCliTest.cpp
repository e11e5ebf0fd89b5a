/*
 * Checks the "ddjj copy" command of the command-line program. SetUp writes a complete signer and
 * three declarations: a 2006-3 type 1 with number 0, a 2006-3 type 2 rectification 4, and a 2007-1
 * type 3. One test copies two of them and checks the printed numbers and the list that results.
 * The other runs refusal cases and compares the list before and after each one.
 */
#include "common/Cli.h"
#include "common/TestHost.h"

#include <gtest/gtest.h>

using namespace velda;
using namespace velda::test;

namespace {

class CopiaCli : public ::testing::Test {
protected:
    Corrida cli(const QStringList& args) { return corroCli(host_.appDir(), args); }
    void SetUp() override
    {
        // A failed assertion in SetUp skips the test body.
        const Corrida r = cli({"agent", "--activity", "C", "--signer", "PEREZ", "--role", "2", "--doc-type", "1", "--doc", "20123456786"});
        ASSERT_EQ(0, r.code) << r.err.toStdString();
        // Rectification 4 already exists in 2006-3, so copies of that period start numbering at 5.
        for (const QStringList& add : {QStringList{"--year", "2006", "--period", "3", "--type", "1"},
                                       QStringList{"--year", "2006", "--period", "3", "--type", "2", "--rectif", "4"},
                                       QStringList{"--year", "2007", "--period", "1", "--type", "3"}})
            ASSERT_EQ(0, cli(QStringList{"ddjj", "add"} + add).code);
    }
    TestHost host_;
};

TEST_F(CopiaCli, PrintsTheNewRectificationNumber)
{
    // A copy of the type 1 declaration becomes a type 2 rectification and prints its number. That
    // number is 5, one above the existing 4.
    Corrida r = cli({"ddjj", "copy", "--year", "2006", "--period", "3", "--type", "1", "--rectif", "0"});
    ASSERT_EQ(0, r.code) << r.err.toStdString();
    EXPECT_EQ(QStringLiteral("5\n"), r.out);
    // Copying rectification 5 gives 6: the number is the period's next free one, not the origin's
    // number plus one.
    r = cli({"ddjj", "copy", "--year", "2006", "--period", "3", "--type", "2", "--rectif", "5"});
    EXPECT_EQ(QStringLiteral("6\n"), r.out);
    r = cli({"ddjj", "list"});
    // Both copies appear as type 2 next to the rectification 4 from SetUp.
    EXPECT_EQ(QStringLiteral("2006\t3\t1\t0\tNo\n2006\t3\t2\t4\tNo\n2006\t3\t2\t5\tNo\n2006\t3\t2\t6\tNo\n2007\t1\t3\t0\tNo\n"), r.out);
}

TEST_F(CopiaCli, RefusesWithMessageAndChangesNothing)
{
    // code defaults to 1. The usage-error case sets 2 and leaves message empty, which means any
    // non-empty error text is accepted.
    const struct {
        const char* name;
        QStringList args;
        QString message;
        // 1 for a refused copy, 2 for a malformed command line.
        int code = 1;
    } casos[] = {
        {"multas", {"--year", "2007", "--period", "1", "--type", "3", "--rectif", "0"}, QStringLiteral("No puede copiar MULTAS.")},
        {"inexistente",
         {"--year", "2008", "--period", "1", "--type", "1", "--rectif", "0"},
         QStringLiteral("La declaración jurada no existe.")},
        {"argumentoDeMas", {"--year", "2006", "--period", "3", "otra"}, QString(), 2}, // a usage error
    };
    // The baseline list that each refusal must leave unchanged.
    const QString antes = cli({"ddjj", "list"}).out;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        const Corrida r = cli(QStringList{"ddjj", "copy"} + c.args);
        EXPECT_EQ(c.code, r.code);
        // A refusal prints nothing on standard output, not even a partial number.
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        // An exact message is compared only when the case gives one.
        if (!c.message.isEmpty())
            EXPECT_EQ(c.message + u'\n', r.err);
        else
            EXPECT_FALSE(r.err.isEmpty());
        EXPECT_EQ(antes, cli({"ddjj", "list"}).out);
    }
    // The ddjj help must describe the copy subcommand and each of its key options.
    const Corrida help = cli({"ddjj", "--help"});
    for (const char* option : {"--year", "--period", "--type", "--rectif"})
        EXPECT_TRUE(help.out.contains(QStringLiteral("ddjj copy")) && help.out.contains(QLatin1String(option))) << option;
}

} // namespace
