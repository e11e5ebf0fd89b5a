// The manual page says what --help says: every command, subcommand and option
// of velda-cli is in it.
#include "Cli.h"
#include "common/Proceso.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velda;
using namespace velda::cli;

namespace {

// The page as text: roff's escaped minus signs and font changes taken out.
QString manual()
{
    // VELDA_MANUAL is a path the build defines; an unreadable file gives an empty string, which
    // the first test rejects with the path in its message.
    QFile f(QStringLiteral(VELDA_MANUAL));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString t = QString::fromUtf8(f.readAll());
    // roff writes a literal minus as "\-" and changes fonts with \fB, \fI, \fR, \fP, so
    // "\fB\-\-year\fR" in the page becomes "--year" and plain contains() checks can find option
    // names.
    t.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    t.remove(QRegularExpression(QStringLiteral(R"(\\f[BIRP])")));
    return t;
}

TEST(Manual, NombraCadaOrdenSubordenYOpcion)
{
    const QString texto = manual();
    ASSERT_FALSE(texto.isEmpty()) << VELDA_MANUAL;
    Commands commands;
    registerAllCommands(commands);
    ASSERT_FALSE(commands.empty());
    // The global options come before any command, so they are checked once rather than in each
    // command's subsection.
    for (const QString& global : {QStringLiteral("app-dir"), QStringLiteral("cuit")})
        EXPECT_TRUE(texto.contains(QStringLiteral("--") + global)) << global.toStdString();
    for (const auto& [name, command] : commands) {
        SCOPED_TRACE(name.toStdString());
        // Each command has its own subsection.
        const QRegularExpression seccion(QStringLiteral("\\n\\.SS \"?%1[ \"\\n]").arg(QRegularExpression::escape(name)));
        EXPECT_TRUE(seccion.match(texto).hasMatch());
        // The usage string is read into its valued options, flags and subcommands, the same
        // reading the program applies, so the page is held to what the command actually accepts.
        const Sintaxis s = sintaxisDelUso(name, command.usage);
        for (const QString& sub : s.subordenes)
            EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("%1 [a-z|]*\\b%2\\b").arg(name, sub)))) << sub.toStdString();
        for (const QString& opcion : s.conValor + s.marcas)
            EXPECT_TRUE(texto.contains(QStringLiteral("--") + opcion)) << opcion.toStdString();
    }
}

// The examples, typed as written into a shell whose home is new: each line works.
TEST(Manual, LosEjemplosCorrenComoEstan)
{
    const QString texto = manual();
    // The examples are the first no-fill block (".nf" … ".fi") after the ".SH EJEMPLOS" heading; 5
    // is the length of "\n.nf\n", so the text starts just past that marker and stops before the
    // next "\n.fi\n".
    const qsizetype desde = texto.indexOf(QStringLiteral("\n.nf\n"), texto.indexOf(QStringLiteral(".SH EJEMPLOS")));
    ASSERT_GT(desde, 0);
    const QString ejemplos = texto.mid(desde + 5, texto.indexOf(QStringLiteral("\n.fi\n"), desde) - desde - 5)
                                 .replace(QStringLiteral("\\e"), QStringLiteral("\\"));
    ASSERT_TRUE(ejemplos.contains(QStringLiteral("velda-cli"))) << ejemplos.toStdString();
    // A fresh temporary home, also used as working folder and under VELDA_APP_DIR, so the examples
    // run as on a new installation.
    QTemporaryDir casa;
    const test::Corrida r = test::corro(
        QStringLiteral("bash"), {QStringLiteral("-e"), QStringLiteral("-c"), ejemplos},
        {.carpeta = casa.path(),
         .variables = {{QStringLiteral("HOME"), casa.path()},
                       {QStringLiteral("PATH"), QFileInfo(QStringLiteral(VELDA_CLI)).absolutePath() + u':' + qEnvironmentVariable("PATH")},
                       {QStringLiteral("VELDA_APP_DIR"), casa.path() + QStringLiteral("/.local/share/velda/app")}},
         .sinVariables = {QStringLiteral("VELDA_DB_PASSWORD")},
         .milisegundos = 120000});
    // bash -e stops at the first failing line, so a zero exit means every example line succeeded;
    // the output must also name a .zip file.
    EXPECT_EQ(r.code, 0) << ejemplos.toStdString() << "\n" << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral(".zip\n"))) << r.out.toStdString();
}

// The list of --help reads as one text: each command said in a sentence.
TEST(Ayuda, CadaOrdenSeDescribeConUnaOracion)
{
    Commands commands;
    registerAllCommands(commands);
    for (const auto& [name, command] : commands) {
        // Each summary must start with a capital and end with a period so the --help list reads as
        // sentences.
        EXPECT_TRUE(command.summary.front().isUpper()) << name.toStdString() << ": " << command.summary.toStdString();
        EXPECT_TRUE(command.summary.endsWith(u'.')) << name.toStdString() << ": " << command.summary.toStdString();
    }
}

} // namespace
