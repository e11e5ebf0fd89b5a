#include "../common/TestHost.h"

#include "store/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

using namespace velda;
using velda::test::TestHost;

namespace {

struct CliResult {
    int exitCode;
    QString out;
    QString err;
};

CliResult runCli(const QString& appDir, const QStringList& args, const QString& password = test::kTestPassword)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VELDA_DB_PASSWORD", password);
    p.setProcessEnvironment(env);
    p.start(VELDA_CLI, QStringList{"--app-dir", appDir} + args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
            QString::fromUtf8(p.readAllStandardError()).trimmed()};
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
    for (const QString& f : {paths.veldaComp(), paths.sistemaComp(), paths.velda() + ".nuevo"}) {
        QFile junk(f);
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write("basura");
    }
    Session& s = host.start();
    EXPECT_EQ(s.db.aplicacion.scalar("SELECT Actividad FROM DatosFormales").toString(), "E");
    EXPECT_FALSE(QFileInfo::exists(paths.veldaComp()));
    EXPECT_FALSE(QFileInfo::exists(paths.sistemaComp()));
    EXPECT_FALSE(QFileInfo::exists(paths.velda() + ".nuevo"));
}

TEST(Lifecycle, ReportQueryShowsOnlyRecordsWithTheirAddress)
{
    TestHost host;
    Database& db = host.start().db.aplicacion;
    const int docType = db.scalar("SELECT IdTipoDoc FROM TipoDocumento WHERE idTipoClaveDoc = 1 ORDER BY IdTipoDoc").toInt();
    const int partido = db.scalar("SELECT Partido FROM Partido ORDER BY Partido").toInt();
    const int provincia = db.scalar("SELECT Codigo FROM Provincias WHERE Codigo = 2").toInt();
    ASSERT_EQ(provincia, 2);
    const QString key = "'30712345671', 'C', 1, 0, 0, 2006, 1";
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
    EXPECT_EQ(db.cursor("SELECT * FROM vw_EmpConst").columns().names().last(), "idTipoClaveDoc");
}

TEST(Lifecycle, ShutdownCompactsBothFilesAndLeavesNoTemporaryFile)
{
    TestHost host;
    Session& s = host.start();
    s.db.aplicacion.execute("INSERT INTO DatosFormales VALUES ('30712345671', 'C')");
    const AppPaths paths = s.paths;
    cierroYCompacto(s.db, paths, test::kTestPassword);
    EXPECT_FALSE(QFileInfo::exists(paths.veldaComp()));
    EXPECT_FALSE(QFileInfo::exists(paths.sistemaComp()));
    host.stop();
    Session& again = host.start();
    EXPECT_EQ(again.db.aplicacion.scalar("SELECT count(*) FROM DatosFormales").toInt(), 1);
    EXPECT_GT(again.db.aplicacion.scalar("SELECT count(*) FROM Provincias").toInt(), 1);
}

TEST(LifecycleCli, InitPrintsTheAgentAndIsRepeatable)
{
    TestHost host;
    const CliResult first = runCli(host.appDir(), {"--cuit", "30712345671", "init"});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_FALSE(first.out.isEmpty());
    const CliResult second = runCli(host.appDir(), {"--cuit", "30712345671", "init"});
    EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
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
        const CliResult r = runCli(host.appDir(), c.args, c.password);
        EXPECT_EQ(r.exitCode, 1) << c.name;
        EXPECT_EQ(r.err.toStdString(), c.message.toStdString()) << c.name;
    }
    EXPECT_EQ(listing(host.appDir()), before);
    // The taxpayer table is intact after the hostile line.
    EXPECT_EQ(runCli(host.appDir(), {"--cuit", "30712345671", "init"}).exitCode, 0);
}

TEST(LifecycleCli, WrongPasswordIsRefusedClearly)
{
    TestHost host;
    ASSERT_EQ(runCli(host.appDir(), {"--cuit", "30712345671", "init"}).exitCode, 0);
    const CliResult r = runCli(host.appDir(), {"--cuit", "30712345671", "init"}, "otraClave");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("contraseña")) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("otraClave"));
    EXPECT_FALSE(r.err.contains(test::kTestPassword));
}

TEST(LifecycleCli, ASecondProcessIsRefusedWhileTheDatabasesAreHeld)
{
    TestHost host;
    host.start();
    const QStringList before = listing(host.appDir());
    const CliResult r = runCli(host.appDir(), {"--cuit", "30712345671", "init"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.toStdString(), msg::kInUse.toStdString());
    EXPECT_EQ(listing(host.appDir()), before);
}

TEST(LifecycleCli, MissingHostFilesEndWithoutCreatingAnything)
{
    TestHost host;
    const AppPaths paths(host.appDir());
    QFile::rename(paths.sistema(), paths.sistema() + ".aparte");
    const QStringList before = listing(host.appDir());
    CliResult r = runCli(host.appDir(), {"--cuit", "30712345671", "init"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.toStdString(), msg::kCannotOpen.toStdString());
    EXPECT_EQ(listing(host.appDir()), before);
    QFile::rename(paths.sistema() + ".aparte", paths.sistema());
    QFile::remove(paths.meron());
    r = runCli(host.appDir(), {"--cuit", "30712345671", "init"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(QFileInfo::exists(paths.velda()));
    EXPECT_FALSE(QFileInfo::exists(paths.meron()));
}

} // namespace
