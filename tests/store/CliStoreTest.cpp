// The store's commands of the headless tool as a user meets them: run as a
// separate process, from folders other than the sources.
#include "../common/Proceso.h"
#include "../common/TestHost.h"

#include "store/Lifecycle.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velda;
using velda::test::TestHost;

namespace {

using test::Corrida;

// Runs a program in cwd with VELDA_DB_PASSWORD removed from the inherited environment, then sets
// it only when password is non-empty, so an empty password means the variable is absent. Each run
// may take up to 120000 ms.
Corrida run(const QString& program, const QStringList& args, const QString& cwd, const QString& password = test::kTestPassword)
{
    test::ComoCorro como{.carpeta = cwd, .sinVariables = {QStringLiteral("VELDA_DB_PASSWORD")}, .milisegundos = 120000};
    if (!password.isEmpty())
        como.variables.insert(QStringLiteral("VELDA_DB_PASSWORD"), password);
    return test::corro(program, args, como);
}

// An installed copy: the programs' install rules laid out under a fresh prefix.
TEST(DemoHost, InstalledCopyWorksFromAnyFolder)
{
    QTemporaryDir prefix, cwd, host;
    // Only the cli and datos components are installed from the build folder, as a user installing
    // the tool would get them.
    for (const char* component : {"cli", "datos"}) {
        const Corrida r = run(QStringLiteral("cmake"),
                              {QStringLiteral("--install"), QStringLiteral(VELDA_BUILD_DIR), QStringLiteral("--prefix"), prefix.path(),
                               QStringLiteral("--component"), QString::fromLatin1(component)},
                              cwd.path());
        // Both streams are printed on failure, since cmake may report on either.
        ASSERT_EQ(r.code, 0) << r.err.toStdString() << r.out.toStdString();
    }
    const QString cli = QDir(prefix.path()).filePath(QStringLiteral("bin/velda-cli"));
    ASSERT_TRUE(QFileInfo(cli).isExecutable());
    for (const char* f : {"meron.sql", "sistema.sql", "velda.ini"})
        EXPECT_TRUE(QFileInfo::exists(QDir(prefix.path()).filePath(QStringLiteral("share/velda/data/") + QString::fromLatin1(f)))) << f;
    // The user guide with its pictures.
    for (const char* f : {"ayuda.html", "img/lista.png"})
        EXPECT_TRUE(QFileInfo::exists(QDir(prefix.path()).filePath(QStringLiteral("share/velda/help/") + QString::fromLatin1(f)))) << f;

    const QString destino = QDir(host.path()).filePath(QStringLiteral("torsa"));
    // An empty password leaves VELDA_DB_PASSWORD unset, as for a user who never set it.
    Corrida r = run(cli, {QStringLiteral("demo-host"), destino}, cwd.path(), {});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The host made under destino keeps its application folder in destino/app.
    const AppPaths paths(QDir(destino).filePath(QStringLiteral("app")));
    // On success the command prints only that folder, with native separators.
    EXPECT_EQ(r.out.trimmed(), QDir::toNativeSeparators(paths.appDir));
    EXPECT_TRUE(QFileInfo::exists(paths.meron()));
    EXPECT_TRUE(QFileInfo::exists(paths.sistema()));
    EXPECT_TRUE(QFileInfo::exists(QDir(paths.appDir).filePath(QStringLiteral("velda.ini"))));
    // The host it made starts: the agent of the demo data is found.
    r = run(cli,
            {QStringLiteral("--app-dir"), paths.appDir, QStringLiteral("--cuit"), QStringLiteral("30712345671"), QStringLiteral("init")},
            cwd.path(), {});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_FALSE(r.out.trimmed().isEmpty());
}

TEST(DemoHost, MissingDataNamedAndNothingLeftBehind)
{
    QTemporaryDir cwd, datos, host;
    // The data folder holds only velda.ini, so both SQL files are missing and are named in this
    // order.
    QFile ini(QDir(datos.path()).filePath(QStringLiteral("velda.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[base]\nclave=x\n");
    ini.close();
    // Neither nuevo nor torsa exists yet; the check below shows that not even the parent is
    // created when data is missing.
    const QString destino = QDir(host.path()).filePath(QStringLiteral("nuevo/torsa"));
    const Corrida r =
        run(QStringLiteral(VELDA_CLI), {QStringLiteral("demo-host"), destino, QStringLiteral("--data"), datos.path()}, cwd.path());
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err.trimmed(), QStringLiteral("Faltan datos de referencia en '%1': meron.sql, sistema.sql.").arg(datos.path()));
    EXPECT_FALSE(QFileInfo::exists(QDir(host.path()).filePath(QStringLiteral("nuevo"))));
}

TEST(DemoHost, FailureAfterStartingRemovesTheFoldersItMade)
{
    QTemporaryDir cwd, datos, host;
    // All three files exist, so the command starts, but the SQL files hold invalid statements and
    // it fails partway.
    for (const char* f : {"meron.sql", "sistema.sql", "velda.ini"}) {
        QFile file(QDir(datos.path()).filePath(QString::fromLatin1(f)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(f) == "velda.ini" ? "[base]\nclave=x\n" : "esto no es SQL;");
    }
    const QString destino = QDir(host.path()).filePath(QStringLiteral("torsa"));
    const Corrida r =
        run(QStringLiteral(VELDA_CLI), {QStringLiteral("demo-host"), destino, QStringLiteral("--data"), datos.path()}, cwd.path());
    EXPECT_NE(r.code, 0);
    EXPECT_FALSE(r.err.trimmed().isEmpty());
    // The folder the command had created is removed again after that later failure.
    EXPECT_FALSE(QFileInfo::exists(destino));
}

// Each test gets a host that was initialised for the demo CUIT through the CLI itself.
class Compact : public ::testing::Test {
protected:
    void SetUp() override
    {
        const Corrida r = cli({QStringLiteral("--cuit"), QStringLiteral("30712345671"), QStringLiteral("init")});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }
    // Every call gets --app-dir for the fixture's host and runs from the host root, not from the
    // sources.
    Corrida cli(const QStringList& args, const QString& password = test::kTestPassword)
    {
        return run(QStringLiteral(VELDA_CLI), QStringList{QStringLiteral("--app-dir"), host.appDir()} + args, host.root(), password);
    }
    TestHost host;
};

TEST_F(Compact, SaysWhyItCouldNot)
{
    // A first compact on an unused host succeeds.
    EXPECT_EQ(cli({QStringLiteral("compact")}).code, 0);

    // A wrong password ends with code 1 and names the reason after the general message.
    Corrida r = cli({QStringLiteral("compact")}, QStringLiteral("otraClaveMal"));
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("No se pudo compactar la base: la contraseña de la base de datos no es válida")))
        << r.err.toStdString();

    {
        // The desktop program running holds its lock.
        QLockFile lock(QDir(host.appDir()).filePath(QStringLiteral("velda.lock")));
        // tryLock(0) does not wait; the lock is released when this block ends.
        ASSERT_TRUE(lock.tryLock(0));
        r = cli({QStringLiteral("compact")});
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err.trimmed(),
                  QStringLiteral("No se pudo compactar la base: el sistema está abierto. Ciérrelo y vuelva a intentarlo."));
    }
    {
        // Or any other program has the database open.
        Database db;
        // Here the database itself is opened exclusively by this process; compact must give the
        // same code and text as with the lock.
        db.open(AppPaths(host.appDir()).velda(),
                OpenOptions{.exclusive = true, .readOnly = false, .create = false, .password = test::kTestPassword});
        r = cli({QStringLiteral("compact")});
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err.trimmed(),
                  QStringLiteral("No se pudo compactar la base: el sistema está abierto. Ciérrelo y vuelva a intentarlo."));
    }
    // With both released, compact succeeds again.
    EXPECT_EQ(cli({QStringLiteral("compact")}).code, 0);
}

// Another run holding the application folder ends every command that needs it
// with the same code, 2, as a second copy of the desktop program.
TEST_F(Compact, EveryCommandSaysTheFolderIsInUseWithCode2)
{
    RunLock otraCorrida;
    // Holding the run lock stands for another run of the tool on the same application folder.
    otraCorrida.acquire(host.appDir());
    const QStringList declaracion = {"--year", "2006", "--period", "1", "--type", "1"};
    // Every command gets the arguments it needs, so a refusal can only come from the held folder.
    const QStringList ordenes[] = {
        {"init"},
        {"agent"},
        {"ddjj", "list"},
        QStringList{"ddjj", "add"} + declaracion,
        QStringList{"sale", "list"} + declaracion,
        QStringList{"work", "list"} + declaracion,
        QStringList{"generate", "--out", host.root()} + declaracion,
        QStringList{"import", "--file", AppPaths(host.appDir()).sistema()} + declaracion,
        {"fine", "list", "--year", "2006", "--period", "1"},
        {"report", "datformd", "--pdf", QDir(host.root()).filePath(QStringLiteral("x.pdf"))},
        {"compact"},
        {"backup", "--out", host.root()},
        {"restore", "--file", AppPaths(host.appDir()).velda()},
    };
    for (const QStringList& orden : ordenes) {
        const Corrida r = cli(QStringList{QStringLiteral("--cuit"), QStringLiteral("30712345671")} + orden);
        EXPECT_EQ(r.code, 2) << orden.join(u' ').toStdString() << ": " << r.err.toStdString();
        // Either wording is accepted, since a command may stop at the lock or at the database.
        EXPECT_TRUE(r.err.contains(QStringLiteral("otro usuario está utilizando la base de datos")) ||
                    r.err.contains(QStringLiteral("el sistema está abierto")))
            << orden.join(u' ').toStdString() << ": " << r.err.toStdString();
    }
}

} // namespace
