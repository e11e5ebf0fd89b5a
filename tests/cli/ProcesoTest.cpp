// The runner every test starts programs with: a program that hangs or crashes
// fails the test that ran it, however the test reads its exit code.
#include "common/Proceso.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>

using namespace velda::test;

namespace {

const QString kSh = QStringLiteral("sh");

TEST(Corro, UnaSenalFallaLaPruebaYLaNombra)
{
    Corrida r;
    EXPECT_NONFATAL_FAILURE(r = corro(kSh, {QStringLiteral("-c"), QStringLiteral("kill -SEGV $$")}), "Terminó por la señal 11");
    EXPECT_EQ(r.code, -1);
}

TEST(Corro, LaEsperaVencidaMataElProgramaYFallaLaPrueba)
{
    Corrida r;
    QElapsedTimer reloj;
    reloj.start();
    EXPECT_NONFATAL_FAILURE(r = corro(QStringLiteral("sleep"), {QStringLiteral("30")}, {.milisegundos = 300}),
                            "No terminó en 300 ms y se lo mató: sleep 30");
    EXPECT_LT(reloj.elapsed(), 10000);
    EXPECT_EQ(r.code, -1);
}

TEST(Corro, UnProgramaQueNoExisteFallaLaPrueba)
{
    EXPECT_NONFATAL_FAILURE(corro(QStringLiteral("/nonexistent/velda-cli"), {}), "No arrancó");
}

// A plain non-zero exit is the program's answer, for the test to judge.
TEST(Corro, EntradaEntornoYCarpeta)
{
    const Corrida r = corro(kSh, {QStringLiteral("-c"), QStringLiteral("cat; echo \"$VELDA_X${HOME:-sinHome}\"; pwd >&2; exit 3")},
                            {.carpeta = QStringLiteral("/"),
                             .variables = {{QStringLiteral("VELDA_X"), QStringLiteral("valor ")}},
                             .sinVariables = {QStringLiteral("HOME")},
                             .entrada = "línea\n"});
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.out, QStringLiteral("línea\nvalor sinHome\n"));
    EXPECT_EQ(r.err, QStringLiteral("/\n"));
}

} // namespace
