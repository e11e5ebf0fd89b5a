// Where an installation keeps its data, and that what it writes there is its
// owner's alone whatever the umask.
#include "../common/Proceso.h"
#include "../common/TestHost.h"

#include "store/Compaction.h"
#include "store/Settings.h"
#include "store/WorkFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace velda;
using velda::test::TestHost;

namespace {

// Uses stat, which follows links, and keeps only the permission bits so results compare directly
// with 0600 or 0700. A missing path gives -1, which fails every such comparison.
int modo(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 0777);
}

// The usual umask, under which anything made without care is readable by all.
class UmaskAbierta : public ::testing::Test {
protected:
    // Under umask 022, files created with default modes come out 0644 and folders 0755. The 0600
    // and 0700 expected below therefore show that the code sets those modes itself.
    void SetUp() override { anterior_ = ::umask(022); }
    // Restores the caller's umask so later tests in the same process see it unchanged.
    void TearDown() override { ::umask(anterior_); }
    mode_t anterior_ = 0;
};

TEST_F(UmaskAbierta, LasBasesLaMarcaYLasCarpetasDeTrabajoSonDelDueno)
{
    TestHost host;
    const AppPaths paths(host.appDir());
    EXPECT_EQ(modo(paths.sistema()), 0600);
    EXPECT_EQ(modo(paths.meron()), 0600);
    // The database must exist before its mode can be checked, hence the ASSERT.
    ASSERT_TRUE(comprueboYCreoBase(paths, test::kTestPassword));
    EXPECT_EQ(modo(paths.velda()), 0600);
    // The compacted file takes the original's place, owner-only as well.
    compacto(paths.velda(), paths.veldaComp(), test::kTestPassword);
    EXPECT_EQ(modo(paths.velda()), 0600);

    QLockFile lock(archivoCandado(host.appDir()));
    ASSERT_TRUE(tomoCandado(lock));
    EXPECT_EQ(modo(archivoCandado(host.appDir())), 0600);

    // Folders need the execute bit to be entered, so owner-only here means 0700, not 0600.
    const WorkFolder trabajo(host.root());
    ASSERT_TRUE(trabajo.isValid());
    EXPECT_EQ(modo(trabajo.path()), 0700);
}

// demo-host as a user runs it: the host folders and the settings with the password.
TEST_F(UmaskAbierta, ElHostDeDemostracionEsDelDueno)
{
    QTemporaryDir raiz;
    const QString host = QDir(raiz.path()).filePath(QStringLiteral("nuevo/torsa"));
    const test::Corrida r = test::corro(QStringLiteral(VELDA_CLI),
                                        {QStringLiteral("demo-host"), host, QStringLiteral("--data"), QStringLiteral(VELDA_DATA_DIR)});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(modo(QDir(raiz.path()).filePath(QStringLiteral("nuevo"))), 0700);
    EXPECT_EQ(modo(host), 0700);
    EXPECT_EQ(modo(QDir(host).filePath(QStringLiteral("app"))), 0700);
    EXPECT_EQ(modo(QDir(host).filePath(QStringLiteral("app/velda.ini"))), 0600);
    EXPECT_EQ(modo(QDir(host).filePath(QStringLiteral("app/Sistema.db"))), 0600);
}

struct CasoCarpeta {
    const char* nombre;
    QString variable; // VELDA_APP_DIR
    QString programa; // relative to the test's folder
    bool instalado;   // share/velda beside the program's bin folder
    bool soloLectura; // the program's folder cannot be written
    QString esperada; // relative to the test's folder; "USUARIO": the per-user folder
};

// Makes gtest print a case by its name rather than by the raw bytes of the struct.
void PrintTo(const CasoCarpeta& c, std::ostream* os)
{
    *os << c.nombre;
}

// With no variable, usr/bin beside usr/share/velda counts as installed, so the folder is the
// per-user one, datos/velda/app under the test's folder. A set VELDA_APP_DIR wins even over an
// installation.
const CasoCarpeta kCarpetas[] = {
    {"variable", "otra/app", "opt/velda", false, false, "otra/app"},
    {"variableSobreInstalado", "otra/app", "usr/bin", true, false, "otra/app"},
    {"copiaSuelta", {}, "opt/velda", false, false, "opt/velda"},
    {"binSinShare", {}, "usr/bin", false, false, "usr/bin"},
    {"instalado", {}, "usr/bin", true, false, "USUARIO"},
    {"sinPermisoDeEscritura", {}, "opt/velda", false, true, "USUARIO"},
};

class Carpeta : public ::testing::TestWithParam<CasoCarpeta> {};

TEST_P(Carpeta, DeLaAplicacion)
{
    const CasoCarpeta& c = GetParam();
    // Root writes into any folder, so a read-only case cannot be tested as root.
    if (c.soloLectura && ::geteuid() == 0)
        GTEST_SKIP() << "root writes into any folder";
    QTemporaryDir raiz;
    const QDir r(raiz.path());
    r.mkpath(c.programa);
    if (c.instalado)
        r.mkpath(QStringLiteral("usr/share/velda"));
    if (c.soloLectura)
        QFile::setPermissions(r.filePath(c.programa), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // `isNull` tells an unset variable apart from one set to an empty value, so each is restored
    // exactly as it was.
    const QByteArray antesApp = qgetenv("VELDA_APP_DIR"), antesXdg = qgetenv("XDG_DATA_HOME");
    if (c.variable.isEmpty())
        qunsetenv("VELDA_APP_DIR");
    else
        qputenv("VELDA_APP_DIR", QFile::encodeName(r.filePath(c.variable)));
    // Points the per-user data folder into the temporary tree, so the expected USUARIO path is
    // known in advance.
    qputenv("XDG_DATA_HOME", QFile::encodeName(r.filePath(QStringLiteral("datos"))));

    const QString got = carpetaAplicacion(r.filePath(c.programa));
    EXPECT_EQ(got, c.esperada == u"USUARIO" ? r.filePath(QStringLiteral("datos/velda/app")) : r.filePath(c.esperada));

    // Gives write permission back so QTemporaryDir can remove the tree.
    QFile::setPermissions(r.filePath(c.programa), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    antesApp.isNull() ? qunsetenv("VELDA_APP_DIR") : qputenv("VELDA_APP_DIR", antesApp);
    antesXdg.isNull() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", antesXdg);
}

// Names each instance after its case, such as Instalacion/Carpeta.DeLaAplicacion/instalado.
INSTANTIATE_TEST_SUITE_P(Instalacion, Carpeta, ::testing::ValuesIn(kCarpetas),
                         [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
