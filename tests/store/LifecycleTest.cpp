/*
 * Tests whole runs of the program on a folder made by TestHost. Starting a Session opens or
 * creates VELDA.db, links the host's tables and holds the folder until stopped. CLI tests run the
 * program named by VELDA_CLI as a child process. They compare exit codes, trimmed stderr, and a
 * listing of the folder's file names, sizes and times, which shows that a refusal wrote nothing.
 * outsideSql acts as another program with a plain SQLite connection, and digest fingerprints a
 * file's bytes.
 */
#include "../common/Proceso.h"
#include "../common/TestHost.h"

#include "shell/MsgIni.h"
#include "store/Schema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace velda;
using velda::test::TestHost;

namespace {

// Its messages trimmed, as the checks below compare whole lines.
test::Corrida runCli(const QString& appDir, const QStringList& args, const QString& password = test::kTestPassword)
{
    // The password travels in the VELDA_DB_PASSWORD environment variable, not in the arguments, so
    // tests can check that no message shows it.
    test::Corrida r = test::corro(QStringLiteral(VELDA_CLI), QStringList{QStringLiteral("--app-dir"), appDir} + args,
                                  {.variables = {{QStringLiteral("VELDA_DB_PASSWORD"), password}}});
    r.out = r.out.trimmed();
    r.err = r.err.trimmed();
    return r;
}

QByteArray digest(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "(ausente)";
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
}

// What another program sees of a file: a plain engine connection, no lock of ours.
int outsideSql(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    // SQLITE_OPEN_CREATE lets this also make a foreign database at a path that was removed.
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    // Closed even when opening failed, since the engine can hand back a handle along with its
    // error.
    sqlite3_close_v2(db);
    return rc;
}

QStringList listing(const QString& dir)
{
    QStringList out;
    for (const QFileInfo& f : QDir(dir).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
        out << f.fileName() + "@" + QString::number(f.size()) + "@" + f.lastModified().toString(Qt::ISODateWithMs);
    return out;
}

TEST(Lifecycle, FirstRunCreatesTheDatabaseLaterRunsKeepIt)
{
    TestHost host;
    Session* s = &host.start();
    EXPECT_TRUE(QFileInfo::exists(s->paths.velda()));
    EXPECT_EQ(s->agent.razonSocial.isEmpty(), false);
    EXPECT_EQ(s->agent.cuit, "30712345671");
    QStringList tables = s->db.aplicacion.tables();
    for (const TableDef& t : applicationSchema())
        EXPECT_TRUE(tables.contains(t.name)) << t.name;
    for (const QString& l : linkedTables())
        EXPECT_TRUE(tables.contains(l)) << l.toStdString();
    // Exactly the schema's tables plus the links, nothing more.
    EXPECT_EQ(tables.size(), int(applicationSchema().size() + linkedTables().size()));
    EXPECT_TRUE(s->db.aplicacion.queryExists("vw_Corralones"));
    s->db.aplicacion.execute("INSERT INTO DatosFormales VALUES (?, 'C')", {s->agent.cuit});
    host.stop();

    Session& again = host.start();
    EXPECT_EQ(again.db.aplicacion.scalar("SELECT Actividad FROM DatosFormales").toString(), "C");
    // The report queries exist at every start, not only the first.
    EXPECT_TRUE(again.db.aplicacion.queryExists("vw_Corralones"));
    EXPECT_TRUE(again.db.aplicacion.queryExists("vw_EmpConst"));
}

TEST(Lifecycle, LeftoversOfAnInterruptedRunNeverReplaceTheDatabase)
{
    TestHost host;
    host.start().db.aplicacion.execute("INSERT INTO DatosFormales VALUES ('30712345671', 'E')");
    host.stop();
    const AppPaths paths(host.appDir());
    // A killed compaction leaves its copies and their journals, a killed restore its copy beside VELDA.db.
    const QStringList restos = {paths.veldaComp(),
                                paths.sistemaComp(),
                                paths.velda() + ".nuevo",
                                paths.veldaComp() + "-journal",
                                paths.sistemaComp() + "-journal",
                                QDir(host.appDir()).filePath(".VELDA.db.0badf00d")};
    for (const QString& f : restos) {
        QFile junk(f);
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write("basura");
    }
    Session& s = host.start();
    EXPECT_EQ(s.db.aplicacion.scalar("SELECT Actividad FROM DatosFormales").toString(), "E");
    // The start removed every leftover, and the data saved before was kept.
    for (const QString& f : restos)
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
}

TEST(Lifecycle, ReportQueryShowsOnlyRecordsWithTheirAddress)
{
    TestHost host;
    Database& db = host.start().db.aplicacion;
    // Real codes from the reference tables are looked up, so the rows below join in the view.
    const int docType = db.scalar("SELECT IdTipoDoc FROM TipoDocumento WHERE idTipoClaveDoc = 1 ORDER BY IdTipoDoc").toInt();
    const int partido = db.scalar("SELECT Partido FROM Partido ORDER BY Partido").toInt();
    const int provincia = db.scalar("SELECT Codigo FROM Provincias WHERE Codigo = 2").toInt();
    ASSERT_EQ(provincia, 2);
    const QString key = "'30712345671', 'C', 1, 0, 0, 2006, 1";
    // Two buyers, codes 1 and 2; only code 1 gets an address below, so the view must show exactly
    // one row.
    for (int codigo : {1, 2})
        db.execute(QString("INSERT INTO DatosCorralones (Cuit, Actividad, Dj_TipoDJ, Dj_NroRectif, Dj_Secuencia, Dj_Anio, Dj_Periodo, "
                           "Com_Codigo, Com_ApellidoNombre, Com_TipoDocume) VALUES (%1, ?, 'Comprador', ?)")
                       .arg(key),
                   {codigo, docType});
    db.execute(QString("INSERT INTO Domicilio (Cuit, Actividad, Dj_TipoDJ, Dj_NroRectif, Dj_Secuencia, Dj_Anio, Dj_Periodo, Com_Codigo, "
                       "Djd_TipoDomicilio, t_Calle, n_Provincia, n_Partido) VALUES (%1, 1, 1, 'San Martín', 2, ?)")
                   .arg(key),
               {partido});
    const Rows rows = db.query("SELECT * FROM vw_Corralones");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().integer(u"Com_Codigo"), 1);
    EXPECT_EQ(rows.front().text(u"t_Calle"), "San Martín");
    QStringList names = rows.front().columns().names();
    EXPECT_EQ(names.size(), 16 + 22 + 3);
    EXPECT_EQ(names.last(), "Partido_Descrip");
    EXPECT_EQ(db.query("SELECT * FROM vw_EmpConst WHERE 0").size(), 0u);
    // A cursor gives the view's column names without fetching any rows.
    EXPECT_EQ(db.cursor("SELECT * FROM vw_EmpConst").columns().names().last(), "idTipoClaveDoc");
}

TEST(Lifecycle, ShutdownCompactsBothFilesAndLeavesNoTemporaryFile)
{
    TestHost host;
    Session& s = host.start();
    s.db.aplicacion.execute("INSERT INTO DatosFormales VALUES ('30712345671', 'C')");
    const AppPaths paths = s.paths;
    // Closing with compaction removes both temporary copies.
    cierroYCompacto(s.db, paths, test::kTestPassword);
    EXPECT_FALSE(QFileInfo::exists(paths.veldaComp()));
    EXPECT_FALSE(QFileInfo::exists(paths.sistemaComp()));
    host.stop();
    Session& again = host.start();
    EXPECT_EQ(again.db.aplicacion.scalar("SELECT count(*) FROM DatosFormales").toInt(), 1);
    // The host's table is still seen through its link after the compaction.
    EXPECT_GT(again.db.aplicacion.scalar("SELECT count(*) FROM Provincias").toInt(), 1);
}

TEST(LifecycleCli, InitPrintsTheAgentAndIsRepeatable)
{
    TestHost host;
    const test::Corrida first = runCli(host.appDir(), {"--cuit", "30712345671", "init"});
    ASSERT_EQ(first.code, 0) << first.err.toStdString();
    EXPECT_FALSE(first.out.isEmpty());
    const test::Corrida second = runCli(host.appDir(), {"--cuit", "30712345671", "init"});
    EXPECT_EQ(second.code, 0) << second.err.toStdString();
    // A second init on the existing file prints the same agent.
    EXPECT_EQ(second.out, first.out);
}

TEST(LifecycleCli, RefusalsGiveTheSystemsMessageAndTouchNothing)
{
    TestHost host;
    const QStringList before = listing(host.appDir());
    struct Case {
        const char* name;
        QStringList args;
        QString password;
        QString message;
    } cases[] = {
        {"no command line", {"init"}, test::kTestPassword, "El ingreso al sistema se debe realizar por medio del módulo TORSA"},
        {"unknown taxpayer",
         {"--cuit", "20000000001", "init"},
         test::kTestPassword,
         "Imposible localizar los datos del contribuyente 20000000001"},
        {"hostile command line",
         {"--cuit", "'; DROP TABLE contribs; --", "init"},
         test::kTestPassword,
         "Imposible localizar los datos del contribuyente '; DROP TABLE contribs; --"},
    };
    for (const auto& c : cases) {
        const test::Corrida r = runCli(host.appDir(), c.args, c.password);
        EXPECT_EQ(r.code, 1) << c.name;
        EXPECT_EQ(r.err.toStdString(), c.message.toStdString()) << c.name;
    }
    // No refusal created or changed any file in the folder.
    EXPECT_EQ(listing(host.appDir()), before);
    // The taxpayer table is intact after the hostile line.
    EXPECT_EQ(runCli(host.appDir(), {"--cuit", "30712345671", "init"}).code, 0);
}

TEST(LifecycleCli, WrongPasswordIsRefusedClearly)
{
    TestHost host;
    ASSERT_EQ(runCli(host.appDir(), {"--cuit", "30712345671", "init"}).code, 0);
    const test::Corrida r = runCli(host.appDir(), {"--cuit", "30712345671", "init"}, "otraClave");
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("contraseña")) << r.err.toStdString();
    // Neither the wrong password nor the right one appears in the message.
    EXPECT_FALSE(r.err.contains("otraClave"));
    EXPECT_FALSE(r.err.contains(test::kTestPassword));
}

TEST(LifecycleCli, ASecondProcessIsRefusedWhileTheDatabasesAreHeld)
{
    TestHost host;
    host.start();
    const QStringList before = listing(host.appDir());
    const test::Corrida r = runCli(host.appDir(), {"--cuit", "30712345671", "init"});
    // A held folder gives exit code 2, apart from the 1 of the other refusals.
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err.toStdString(), std::string("No se pudo iniciar el sistema porque otro usuario está utilizando la base de datos. "
                                               "Posiblemente el sistema ya esté ejecutándose."));
    EXPECT_EQ(listing(host.appDir()), before);
}

TEST(LifecycleCli, MissingHostFilesEndWithoutCreatingAnything)
{
    TestHost host;
    const AppPaths paths(host.appDir());
    // The host's system file is moved aside, so the run has no host to open.
    QFile::rename(paths.sistema(), paths.sistema() + ".aparte");
    const QStringList before = listing(host.appDir());
    test::Corrida r = runCli(host.appDir(), {"--cuit", "30712345671", "init"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err.toStdString(), std::string("No se pudo abrir la base de datos del sistema.\r\nLa aplicación se cerrará."));
    EXPECT_EQ(listing(host.appDir()), before);
    QFile::rename(paths.sistema() + ".aparte", paths.sistema());
    // With meron.db missing, no VELDA.db is made and meron.db is not recreated.
    QFile::remove(paths.meron());
    r = runCli(host.appDir(), {"--cuit", "30712345671", "init"});
    EXPECT_EQ(r.code, 1);
    EXPECT_FALSE(QFileInfo::exists(paths.velda()));
    EXPECT_FALSE(QFileInfo::exists(paths.meron()));
}

// A new folder without either host file (the user's folder of an installed copy
// on its first start) is told how to make them, and is left as it was.
TEST(LifecycleCli, AFolderWithoutTheHostFilesSaysHowToMakeThem)
{
    QTemporaryDir root;
    // app and its parent velda do not exist yet.
    const QString app = QDir(root.path()).filePath("velda/app");
    // No password either: a new folder has no settings, and that is not the news.
    test::Corrida r = runCli(app, {"--cuit", "30712345671", "init"}, QString());
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, sinArchivosDelHost(AppPaths(app)));
    // The hint names the folder above app, where the host files belong.
    EXPECT_TRUE(r.err.endsWith("velda-cli demo-host " + QDir(root.path()).filePath("velda"))) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(app));
    // Any other folder name gets no command that would make "app" beside it.
    const QString otra = QDir(root.path()).filePath("otra");
    QDir().mkpath(otra);
    r = runCli(otra, {"--cuit", "30712345671", "init"}, QString());
    EXPECT_EQ(r.code, 1);
    EXPECT_FALSE(r.err.contains("demo-host")) << r.err.toStdString();
    // The other folder is left empty, with nothing created in it.
    EXPECT_EQ(QDir(otra).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

TEST(LifecycleCli, AWrongPasswordOnTheFirstRunCreatesNothing)
{
    TestHost host;
    const QStringList before = listing(host.appDir());
    const test::Corrida r = runCli(host.appDir(), {"--cuit", "30712345671", "init"}, "otraClave");
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("contraseña")) << r.err.toStdString();
    EXPECT_EQ(listing(host.appDir()), before);
    // The right password then makes the file as on any first run.
    const test::Corrida ok = runCli(host.appDir(), {"--cuit", "30712345671", "init"});
    EXPECT_EQ(ok.code, 0) << ok.err.toStdString();
}

// A run keeps the folder from the start until its compaction has ended: the
// compaction's own files are not another run's leftovers.
TEST(LifecycleCli, AStartDuringAnotherRunsCompactionTouchesNothing)
{
    TestHost host;
    Session& s = host.start();
    const AppPaths paths = s.paths;
    // Where the compaction at exit stands: connections closed, the copy being written.
    s.db.aplicacion.close();
    s.db.sistema.close();
    s.db.contribuyentes.close();
    QFile copy(paths.veldaComp());
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write("copia en curso");
    copy.close();
    const QStringList before = listing(host.appDir());
    const struct {
        QStringList args;
        QString err;
    } refused[] = {
        {{"--cuit", "30712345671", "init"},
         QStringLiteral("No se pudo iniciar el sistema porque otro usuario está utilizando la base de datos. Posiblemente el sistema ya "
                        "esté ejecutándose.")},
        {{"compact"}, QStringLiteral("No se pudo compactar la base: el sistema está abierto. Ciérrelo y vuelva a intentarlo.")},
    };
    for (const auto& c : refused) {
        const test::Corrida r = runCli(host.appDir(), c.args);
        EXPECT_EQ(r.code, 2) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.err.trimmed().toStdString(), c.err.toStdString());
        EXPECT_EQ(listing(host.appDir()), before);
    }
    // Making the demo host with --force is also refused while the folder is held.
    const test::Corrida demo = runCli(host.appDir(), {"demo-host", host.root(), "--force"});
    EXPECT_NE(demo.code, 0);
    EXPECT_TRUE(demo.err.contains("en uso")) << demo.err.toStdString();
    EXPECT_EQ(listing(host.appDir()), before);
    host.stop();
    // Once the run has ended the leftover goes at the next start.
    EXPECT_EQ(runCli(host.appDir(), {"--cuit", "30712345671", "init"}).code, 0);
    // Once the holding run has ended, the next start removes the copy as a leftover.
    EXPECT_FALSE(QFileInfo::exists(paths.veldaComp()));
}

TEST(Lifecycle, TheFolderIsHeldByOneRunAtATime)
{
    TestHost host;
    RunLock first;
    first.acquire(host.appDir());
    // Acquiring again in the same run is accepted and changes nothing.
    first.acquire(host.appDir()); // again in the same run: nothing changes
    RunLock second;
    try {
        second.acquire(host.appDir());
        ADD_FAILURE() << "a second run took the folder";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), err::InUse);
        EXPECT_EQ(e.message(), QStringLiteral("No se pudo iniciar el sistema porque otro usuario está utilizando la base de datos. "
                                              "Posiblemente el sistema ya esté ejecutándose."));
    }
    first.release();
    // After release, the second lock takes the folder.
    second.acquire(host.appDir());
    EXPECT_TRUE(second.held());
}

// Files that exist but hold no system database are refused untouched: never
// opened for writing, never compacted into an empty database.
TEST(LifecycleCli, FilesWithoutTheirTablesAreRefusedAndLeftAsTheyAre)
{
    struct Case {
        const char* name;
        const char* file; // which file of the installation is spoiled
        bool empty;       // zero length, or a database with some other table
        const char* shown;
    } cases[] = {
        {"empty VELDA.db", "velda", true, "VELDA.db"},
        {"VELDA.db of another program", "velda", false, "VELDA.db"},
        {"empty meron.db", "meron", true, "meron.db"},
        {"meron.db of another program", "meron", false, "meron.db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost host;
        const AppPaths paths(host.appDir());
        ASSERT_EQ(runCli(host.appDir(), {"--cuit", "30712345671", "init"}).code, 0);
        const QString target = QString::fromLatin1(c.file) == "velda" ? paths.velda() : paths.meron();
        QFile::remove(target);
        // Either a file of zero length, or a database made by outsideSql with an unrelated table.
        if (c.empty) {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        } else {
            ASSERT_EQ(outsideSql(target, "CREATE TABLE notas (texto TEXT); INSERT INTO notas VALUES ('x')"), SQLITE_OK);
        }
        const QByteArray before = digest(target);
        const QStringList files = listing(host.appDir());
        const test::Corrida r = runCli(host.appDir(), {"--cuit", "30712345671", "init"});
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.shown))) << r.err.toStdString();
        // The refusal must not pass on the engine's raw missing-table message.
        EXPECT_FALSE(r.err.contains("no such table")) << r.err.toStdString();
        // Compaction is tried only on a spoiled VELDA.db, and must refuse it as well.
        if (QString::fromLatin1(c.file) == "velda") {
            const test::Corrida compact = runCli(host.appDir(), {"compact"});
            EXPECT_EQ(compact.code, 1);
            EXPECT_TRUE(compact.err.contains("VELDA.db")) << compact.err.toStdString();
        }
        // Neither run changed the spoiled file's bytes, and the folder listing is the same.
        EXPECT_EQ(digest(target), before);
        EXPECT_EQ(listing(host.appDir()), files);
    }
}

// While a run holds VELDA.db, another program can neither read nor write it.
TEST(Lifecycle, AnOutsideProgramCannotUseTheDatabaseDuringARun)
{
    TestHost host;
    Session& s = host.start();
    // & 0xff keeps the primary result code, since an extended code may come back.
    EXPECT_EQ(outsideSql(s.paths.velda(), "INSERT INTO DatosFormales VALUES ('20000000001', 'C')") & 0xff, SQLITE_BUSY);
    EXPECT_EQ(outsideSql(s.paths.velda(), "SELECT count(*) FROM DatosFormales") & 0xff, SQLITE_BUSY);
    // The run itself goes on writing, its own host file included.
    s.db.aplicacion.execute("INSERT INTO DatosFormales VALUES ('30712345671', 'C')");
    // The run itself still writes through the host's connection.
    grabaBienvenida(s.db.sistema, false);
    host.stop();
    // Once the run has stopped, the outside connection reads normally.
    EXPECT_EQ(outsideSql(AppPaths(host.appDir()).velda(), "SELECT count(*) FROM DatosFormales"), SQLITE_OK);
}

// A save writes VELDA.db alone: it never takes the host's file for writing, whose
// own connection keeps writing the welcome switch.
TEST(Lifecycle, ASaveTakesOnlyTheApplicationFile)
{
    TestHost host;
    Session& s = host.start();
    {
        Transaction tx(s.db.aplicacion);
        s.db.aplicacion.execute("INSERT INTO DatosFormales VALUES ('30712345671', 'C')");
        // While the save's transaction is open, the host's connection can still begin its own.
        EXPECT_NO_THROW(Transaction hostTx(s.db.sistema));
        tx.commit();
    }
    grabaBienvenida(s.db.sistema, false);
    EXPECT_FALSE(leoBienvenida(s.db.sistema));
    // The welcome switch written through the host's connection is seen through the link in
    // VELDA.db.
    EXPECT_EQ(s.db.aplicacion.scalar("SELECT Activo FROM MsgConfig").toInt(), 0);
    // The linked MsgConfig refuses writes through the application's connection.
    EXPECT_THROW(s.db.aplicacion.execute("UPDATE MsgConfig SET Activo = -1"), Error);
    EXPECT_EQ(s.db.aplicacion.scalar("SELECT count(*) FROM DatosFormales").toInt(), 1);
}

} // namespace
