// velda-cli backup and restore as a user runs them, cut short too; and what the
// commands do with damaged data.
#include "../common/Agente.h"
#include "../common/Cli.h"
#include "../common/Danios.h"
#include "../common/TestHost.h"

#include "store/Integridad.h"
#include "store/Respaldo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

using namespace velda;
using velda::test::TestHost;

namespace {

QStringList ocultos(const QString& carpeta)
{
    return QDir(carpeta).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
}

QStringList filasDe(const QString& path)
{
    Database d;
    d.open(path, OpenOptions{.exclusive = false, .readOnly = true, .create = false, .password = test::kTestPassword});
    return test::filas(d);
}

// The yard agent's declaration with `ventas` sales, and the program closed.
class RespaldoCli : public ::testing::Test {
protected:
    void preparo(int ventas)
    {
        test::inicioConDeclaracion(host, 1, QStringLiteral("Corralón Ñandú S.A."));
        test::agregoVentas(host.session().db.aplicacion, ventas);
        host.stop();
    }
    test::Corrida cli(const QStringList& args) { return test::corroCli(host.appDir(), args); }
    QString velda() const { return AppPaths(host.appDir()).velda(); }
    QString carpeta() const { return QDir(destino.path()).filePath(QStringLiteral("respaldos")); }

    TestHost host;
    QTemporaryDir destino;
};

TEST_F(RespaldoCli, RespaldaYRestauraDiciendoQueHizo)
{
    preparo(50);
    const QStringList antes = filasDe(velda());
    const test::Corrida r = cli({QStringLiteral("backup"), QStringLiteral("--out"), carpeta()});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString archivo = r.out.trimmed();
    EXPECT_EQ(respaldosEn(carpeta()), QStringList{archivo});

    {
        Session& s = host.start();
        s.db.aplicacion.execute(QStringLiteral("DELETE FROM DatosCorralones"));
        host.stop();
    }
    const test::Corrida rest = cli({QStringLiteral("restore"), QStringLiteral("--file"), archivo});
    ASSERT_EQ(rest.code, 0) << rest.err.toStdString();
    EXPECT_TRUE(rest.out.startsWith(
        QStringLiteral("Se restauró el respaldo del %1 ").arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")))))
        << rest.out.toStdString();
    EXPECT_TRUE(rest.out.contains(
        QStringLiteral("(1 agente, 1 declaración jurada). Los datos que reemplazó quedaron en %1/VELDA-antes-de-restaurar-")
            .arg(QDir::toNativeSeparators(host.appDir()))))
        << rest.out.toStdString();
    EXPECT_EQ(filasDe(velda()), antes);
}

TEST_F(RespaldoCli, RechazosConSuMensajeYSuCodigo)
{
    preparo(5);
    const QByteArray antes = test::bytesDe(velda());
    const QString texto = QDir(destino.path()).filePath(QStringLiteral("notas.txt"));
    {
        QFile f(texto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no es un respaldo\n");
    }
    struct Caso {
        const char* nombre;
        QStringList args;
        int code;
        QString err;
    };
    const Caso casos[] = {
        {"texto",
         {QStringLiteral("restore"), QStringLiteral("--file"), texto},
         1,
         QStringLiteral("El archivo %1 no es un respaldo de VELDA: no se restauró nada.").arg(texto)},
        {"sin_carpeta", {QStringLiteral("backup")}, 2, QStringLiteral("Falta la opción --out")},
        {"conservar_cero",
         {QStringLiteral("backup"), QStringLiteral("--out"), carpeta(), QStringLiteral("--keep"), QStringLiteral("0")},
         2,
         QStringLiteral("El valor de --keep debe ser 1 o más.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const test::Corrida r = cli(c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_TRUE(r.err.split(u'\n').contains(c.err)) << r.err.toStdString(); // a line of its own, after any progress
    }
    EXPECT_EQ(test::bytesDe(velda()), antes);
    EXPECT_FALSE(QFileInfo::exists(carpeta()));
}

// While the program runs, neither takes the folder: the same code as any command then, unless told to wait.
TEST_F(RespaldoCli, ConElSistemaAbiertoNoSeHaceNiUnoNiOtro)
{
    preparo(5);
    const QString sano = cli({QStringLiteral("backup"), QStringLiteral("--out"), carpeta()}).out.trimmed();
    QLockFile programa(QDir(host.appDir()).filePath(QStringLiteral("velda.lock")));
    ASSERT_TRUE(programa.tryLock(0));
    const QByteArray antes = test::bytesDe(velda());
    const test::Corrida b = cli({QStringLiteral("backup"), QStringLiteral("--out"), carpeta()});
    EXPECT_EQ(b.code, 2);
    EXPECT_EQ(b.err.trimmed(), QStringLiteral("No se hizo el respaldo: el sistema está abierto. Ciérrelo y vuelva a intentarlo."));
    const test::Corrida r = cli({QStringLiteral("restore"), QStringLiteral("--file"), sano});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err.trimmed(), QStringLiteral("No se restauró el respaldo: el sistema está abierto. Ciérrelo y vuelva a intentarlo."));
    EXPECT_EQ(test::bytesDe(velda()), antes);
    EXPECT_EQ(respaldosEn(carpeta()).size(), 1);

    // With --wait the backup waits for the program to close, as a nightly script wants.
    QProcess espera;
    espera.start(QStringLiteral(VELDA_CLI), {QStringLiteral("--app-dir"), host.appDir(), QStringLiteral("--wait"), QStringLiteral("60"),
                                             QStringLiteral("backup"), QStringLiteral("--out"), carpeta()});
    ASSERT_TRUE(espera.waitForStarted());
    EXPECT_FALSE(espera.waitForFinished(1500)) << "no esperó";
    programa.unlock();
    ASSERT_TRUE(espera.waitForFinished(30000));
    EXPECT_EQ(espera.exitCode(), 0) << espera.readAllStandardError().toStdString();
    EXPECT_EQ(respaldosEn(carpeta()).size(), 2);
}

// How long after its first file a run is killed, in ms.
constexpr int kDemoras[] = {0, 5, 10, 20, 40, 80, 160};

// Starts the command and kills it (SIGKILL) once a file of its work shows up
// in `carpeta`, after `demora` ms more. False when it ended before.
bool matoA(QProcess& p, const QString& carpeta, int demora)
{
    QElapsedTimer t;
    t.start();
    while (ocultos(carpeta).isEmpty()) {
        if (p.state() == QProcess::NotRunning || t.elapsed() > 60000)
            return false;
        QThread::usleep(200);
    }
    if (demora > 0)
        QThread::msleep(demora);
    ::kill(pid_t(p.processId()), SIGKILL);
    p.waitForFinished(10000);
    return p.exitStatus() == QProcess::CrashExit;
}

void arranco(QProcess& p, const QString& appDir, const QStringList& args)
{
    p.setProgram(QStringLiteral(VELDA_CLI));
    p.setArguments(QStringList{QStringLiteral("--app-dir"), appDir} + args);
    p.start();
    ASSERT_TRUE(p.waitForStarted(10000));
}

// A backup killed at any point leaves either no backup or a whole one, and the
// data as they were; the next backup clears what the killed one left.
TEST_F(RespaldoCli, UnRespaldoCortadoNoDejaNadaAMedias)
{
    preparo(20000);
    const QStringList datos = filasDe(velda());
    int muertos = 0;
    // From the first file of its work to past its end: every step of the run is cut somewhere.
    for (int demora : kDemoras) {
        SCOPED_TRACE(demora);
        QDir().mkpath(carpeta());
        QProcess p;
        arranco(p, host.appDir(), {QStringLiteral("backup"), QStringLiteral("--out"), carpeta()});
        muertos += matoA(p, carpeta(), demora) ? 1 : 0;
        for (const QString& r : respaldosEn(carpeta()))
            EXPECT_NO_THROW(examinoRespaldo(r, test::kTestPassword)) << r.toStdString();
        EXPECT_EQ(test::chequeoCompleto(velda()), QStringLiteral("ok"));
    }
    EXPECT_GT(muertos, 0) << "ningún respaldo se cortó";
    const test::Corrida r = cli({QStringLiteral("backup"), QStringLiteral("--out"), carpeta()});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(ocultos(carpeta()), QStringList());
    EXPECT_EQ(filasDe(r.out.trimmed()), datos);
    EXPECT_EQ(filasDe(velda()), datos);
}

// A restore killed at any point leaves the old data or the backup's, whole,
// never a mix; the next start clears what it left.
TEST_F(RespaldoCli, UnaRestauracionCortadaDejaLoViejoOLoNuevoEntero)
{
    preparo(20000);
    const QString respaldoViejo = cli({QStringLiteral("backup"), QStringLiteral("--out"), carpeta()}).out.trimmed();
    const QStringList delRespaldo = filasDe(respaldoViejo);
    {
        Session& s = host.start();
        s.db.aplicacion.execute(QStringLiteral("DELETE FROM DatosCorralones WHERE Com_Codigo % 3 = 0"));
        host.stop();
    }
    int muertos = 0;
    // From the first file of its work to past its end: every step of the run is cut somewhere.
    for (int demora : kDemoras) {
        SCOPED_TRACE(demora);
        const QStringList actuales = filasDe(velda());
        QProcess p;
        arranco(p, host.appDir(), {QStringLiteral("restore"), QStringLiteral("--file"), respaldoViejo});
        muertos += matoA(p, host.appDir(), demora) ? 1 : 0;
        EXPECT_EQ(test::chequeoCompleto(velda()), QStringLiteral("ok"));
        const QStringList quedaron = filasDe(velda());
        EXPECT_TRUE(quedaron == actuales || quedaron == delRespaldo) << quedaron.size() << " filas";
        // Back to the changed data for the next round, if the restore got through.
        if (quedaron == delRespaldo) {
            Session& s = host.start();
            s.db.aplicacion.execute(QStringLiteral("DELETE FROM DatosCorralones WHERE Com_Codigo % 3 = 0"));
            host.stop();
        }
    }
    EXPECT_GT(muertos, 0) << "ninguna restauración se cortó";
    const test::Corrida r = cli({QStringLiteral("init")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(ocultos(host.appDir()), QStringList());
}

struct Danio {
    const char* nombre;
    std::function<void(const QString& velda)> hago;
    bool abre; // whether the quick check at opening lets the file through
};
void PrintTo(const Danio& d, std::ostream* os)
{
    *os << d.nombre;
}

class DatosDanados : public RespaldoCli, public ::testing::WithParamInterface<Danio> {};

// A damaged file is never compacted, backed up, checked or filed as if it were
// whole: each command refuses with the message that names it and the way out,
// and its bytes stay as they were.
TEST_P(DatosDanados, NingunaOrdenLoUsaNiLoToca)
{
    preparo(3000);
    GetParam().hago(velda());
    ASSERT_NE(test::chequeoCompleto(velda()), QStringLiteral("ok"));
    const QByteArray danado = test::bytesDe(velda());
    const QString mensaje = mensajeDanada(velda());

    EXPECT_EQ(cli({QStringLiteral("init")}).code, GetParam().abre ? 0 : 1);
    const QStringList declaracion = {QStringLiteral("--year"), QStringLiteral("2006"),   QStringLiteral("--period"),
                                     QStringLiteral("1"),      QStringLiteral("--type"), QStringLiteral("1")};
    const QString salida = QDir(destino.path()).filePath(QStringLiteral("salida"));
    QDir().mkpath(salida);
    const QList<QStringList> ordenes = {
        {QStringLiteral("compact")},
        {QStringLiteral("backup"), QStringLiteral("--out"), carpeta()},
        QStringList{QStringLiteral("check")} + declaracion,
        QStringList{QStringLiteral("generate")} + declaracion +
            QStringList{QStringLiteral("--out"), salida, QStringLiteral("--due"), QStringLiteral("15/05/2006")},
    };
    for (const QStringList& orden : ordenes) {
        SCOPED_TRACE(orden.join(u' ').toStdString());
        const test::Corrida r = cli(orden);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(mensaje)) << r.err.toStdString();
        EXPECT_EQ(r.out, QString());
        EXPECT_EQ(test::bytesDe(velda()), danado);
    }
    EXPECT_EQ(QDir(salida).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_FALSE(QFileInfo::exists(carpeta())); // refused before its folder is made
}

INSTANTIATE_TEST_SUITE_P(
    Respaldos, DatosDanados,
    ::testing::Values(Danio{"una_hoja_borrada", [](const QString& v) { test::borroParteDeUnaHoja(v, "DatosCorralones"); }, false},
                      Danio{"un_bit_cambiado", [](const QString& v) { test::cambioUnBit(v, "DatosCorralones", "30712345671"); }, true}),
    [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
