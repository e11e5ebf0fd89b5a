// velda-cli import writing its log where the user says: onto a device, onto a
// full disk, where it cannot be made; what is stored is reported as stored.
#include "Fixture.h"

#include "common/Cli.h"
#include "common/DiscoChico.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace velda::test {
namespace {

class ImportCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        Corrida r = cli({"agent", "--activity", "C", "--signer", "PEREZ JUAN", "--role", "2", "--doc-type", "1", "--doc", "20123456786"});
        ASSERT_EQ(0, r.code) << r.err.toStdString();
        r = cli({"ddjj", "add", "--year", "2006", "--period", "1", "--type", "1"});
        ASSERT_EQ(0, r.code) << r.err.toStdString();
        QStringList otra = ventaValida(1);
        otra[0] = QStringLiteral("GOMEZ");
        archivo_ = QDir(dir_.path()).filePath(QStringLiteral("ventas.txt"));
        QFile f(archivo_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(importacion::aCp1252(delimitada(ventaValida(0)) + QStringLiteral("\r\n") + delimitada(otra) + QStringLiteral("\r\n")));
    }
    Corrida cli(const QStringList& args) { return corroCli(host_.appDir(), args); }
    Corrida importo(const QString& log, bool confirmo = false)
    {
        QStringList args = {"import", "--year", "2006",        "--period", "1",     "--type", "1",
                            "--file", archivo_, "--delimiter", ";",        "--log", log};
        if (confirmo)
            args << QStringLiteral("--commit");
        return cli(args);
    }
    int ventasGuardadas()
    {
        Database db;
        db.open(AppPaths(host_.appDir()).velda(),
                OpenOptions{.exclusive = false, .readOnly = true, .create = false, .password = kTestPassword});
        return db.scalar(QStringLiteral("SELECT count(*) FROM DatosCorralones")).toInt();
    }

    TestHost host_;
    QTemporaryDir dir_;
    QString archivo_;
};

TEST_F(ImportCli, ElLogEnUnDispositivoLoDejaComoEra)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "crear un dispositivo con mknod requiere root";
    const QString nulo = QDir(dir_.path()).filePath(QStringLiteral("nulo"));
    ASSERT_EQ(::mknod(QFile::encodeName(nulo).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
    const Corrida r = importo(nulo);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    struct stat st;
    ASSERT_EQ(::lstat(QFile::encodeName(nulo).constData(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// The log is made before anything is stored: one that cannot be made stops the
// import with nothing stored.
TEST_F(ImportCli, UnLogQueNoSePuedeCrearNoDejaImportarNada)
{
    const QString log = QDir(dir_.path()).filePath(QStringLiteral("no-existe/resultado.txt"));
    const Corrida r = importo(log, true);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err.toStdString(), ("No se pudo escribir el archivo " + log + ": la carpeta no existe.\n").toStdString());
    EXPECT_EQ(ventasGuardadas(), 0);
}

// On a full disk no log is left half-written, and what was stored is reported
// so: a dry run ends with status 2; an import whose records were stored ends
// with status 0 and a warning that the log could not be written.
TEST_F(ImportCli, ElLogEnUnDiscoLlenoNoQuedaYLoGuardadoSeDice)
{
    DiscoChico disco;
    if (!disco.montado())
        GTEST_SKIP() << disco.motivo();
    const QString salida = disco.carpeta(QStringLiteral("salida"));
    disco.lleno();
    const QString log = QDir(salida).filePath(QStringLiteral("resultado.txt"));
    const std::string lleno =
        "No se pudo escribir el archivo " + log.toStdString() + ": el disco está lleno. Libere espacio y vuelva a intentarlo.\n";
    const struct {
        bool confirmo;
        int code;
        std::string err;
        int guardadas;
    } casos[] = {
        {false, 2, lleno, 0},
        {true, 0, "Aviso: los registros se importaron, pero no se pudo escribir el resultado. " + lleno, 2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.confirmo);
        const Corrida r = importo(log, c.confirmo);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.err.toStdString(), c.err);
        EXPECT_EQ(ventasGuardadas(), c.guardadas);
        EXPECT_EQ(QDir(salida).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }
}

} // namespace
} // namespace velda::test
