// Backups that restore, and refusals that leave everything as it was.
#include "../common/Agente.h"
#include "../common/Danios.h"
#include "../common/DiscoChico.h"
#include "../common/TestHost.h"

#include "store/Compaction.h"
#include "store/Integridad.h"
#include "store/Respaldo.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velda;
using velda::test::TestHost;

namespace {

// A reference to the shared test password, which every backup, restore and read-only open in these
// tests uses.
const QString& kClave = test::kTestPassword;

QStringList archivosEn(const QString& carpeta)
{
    // Lists regular files only, hidden ones included, sorted by name. Comparing two lists is
    // therefore stable, and subfolders never count.
    return QDir(carpeta).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A started run of the yard agent with its declaration 2006-1 and `ventas` sales.
class Respaldo : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs before every test, including each RestauracionRechazada case, so each one starts
        // with a running host and a populated application database.
        test::inicioConDeclaracion(host, 1, QStringLiteral("Corralón Ñandú S.A."));
        test::agregoVentas(db(), 300);
    }
    Session& s() { return host.session(); }
    Database& db() { return s().db.aplicacion; }
    const AppPaths& paths() { return s().paths; }
    // The backup folder does not exist until respaldo creates it. The damaged-file test relies on
    // this to show that nothing was written.
    QString carpeta() const { return QDir(destino.path()).filePath(QStringLiteral("respaldos")); }
    // The folder's data as it is now, read through a connection of its own.
    QStringList filasDelArchivo(const QString& path)
    {
        Database d;
        // Read-only, non-exclusive and without create, so reading a restored file or the set-aside
        // copy never changes it or makes a new one.
        d.open(path, OpenOptions{.exclusive = false, .readOnly = true, .create = false, .password = kClave});
        return test::filas(d);
    }

    TestHost host;
    QTemporaryDir destino;
};

// Taken while the program holds the file, as the desktop program does; brought
// back over data changed since, row for row, with the data it replaced kept aside.
TEST_F(Respaldo, TomadoConElSistemaAbiertoSeRestauraFilaPorFila)
{
    const QStringList antes = test::filas(db());
    // The third argument is how many of its own backups the folder keeps, as the pruning test
    // shows with 3.
    const QString archivo = respaldo(db(), carpeta(), 10, kClave);
    EXPECT_TRUE(QFileInfo(archivo).fileName().startsWith(QStringLiteral("VELDA-respaldo-"))) << archivo.toStdString();
    EXPECT_EQ(QFileInfo(archivo).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    EXPECT_EQ(archivosEn(carpeta()), QStringList{QFileInfo(archivo).fileName()}); // nothing beside it

    // Changes the data after the backup so that the restored rows and the set-aside rows can be
    // told apart.
    db().execute(QStringLiteral("DELETE FROM DatosCorralones WHERE Com_Codigo > 100"));
    test::agregoVentas(db(), 5, 1000);
    const QStringList cambiadas = test::filas(db());
    // Stopped before restoring, so the restore is not run against a database the host still has
    // open.
    host.stop();

    // The run lock is handed to restauro and released before the host starts again on the restored
    // file.
    RunLock enUso;
    const ResultadoRestauracion r = restauro(AppPaths(host.appDir()), enUso, archivo, kClave);
    EXPECT_EQ(r.contenido.agentes, 1);
    EXPECT_EQ(r.contenido.declaraciones, 1);
    EXPECT_EQ(r.contenido.fecha.date(), QDate::currentDate());
    // The installation's file now holds exactly the rows captured before the backup, not the later
    // changes.
    EXPECT_EQ(filasDelArchivo(AppPaths(host.appDir()).velda()), antes);
    // The file the restore replaced is kept whole under copiaAnterior, with the changed rows.
    EXPECT_EQ(filasDelArchivo(r.copiaAnterior), cambiadas);
    EXPECT_TRUE(QFileInfo(r.copiaAnterior).fileName().startsWith(QStringLiteral("VELDA-antes-de-restaurar-")));
    EXPECT_EQ(mensajeRestaurado(r),
              QStringLiteral("Se restauró el respaldo del %1 (1 agente, 1 declaración jurada). Los datos que "
                             "reemplazó quedaron en %2.")
                  .arg(r.contenido.fecha.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), QDir::toNativeSeparators(r.copiaAnterior)));
    enUso.release();

    // The restored file is the application's own: it starts, and its backup's record is gone from it.
    Session& otra = host.start();
    EXPECT_EQ(otra.db.aplicacion.tables().filter(QStringLiteral("respaldo")), QStringList());
    EXPECT_NO_THROW(verificoIntegridad(otra.db.aplicacion, Verificacion::Completa));
}

// One refusal case: its name, how to build the file to restore, and the error kind and message
// expected. The message template takes the file's absolute native path as %1.
struct Rechazo {
    const char* nombre;
    // Receives the test's scratch folder, the path of a sound backup just taken, and the
    // application folder. It returns the path handed to restauro.
    std::function<QString(const QString& carpeta, const QString& respaldoSano, const QString& appDir)> preparo; // the file to restore
    err::Kind kind;
    const char* mensaje; // %1: the file
};
// Lets gtest show a failing case by its name.
void PrintTo(const Rechazo& r, std::ostream* os)
{
    *os << r.nombre;
}

// Returns the path it was given, so a case can write a file and return it in one expression.
QString escribo(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

class RestauracionRechazada : public Respaldo, public ::testing::WithParamInterface<Rechazo> {};

// Whatever is not a sound backup of this installation is refused before anything changes.
TEST_P(RestauracionRechazada, NoTocaNada)
{
    // A sound backup exists first, so that cases which corrupt or alter a real backup have one to
    // start from.
    const QString sano = respaldo(db(), carpeta(), 10, kClave);
    host.stop();
    // The scratch folder is passed as the case's folder, not the backups folder, so the files a
    // case makes sit outside both.
    const QString archivo = GetParam().preparo(destino.path(), sano, host.appDir());
    const AppPaths p(host.appDir());
    // The database's bytes and the application folder's file list are recorded before the attempt.
    // They must come out identical, which also proves no set-aside copy was left.
    const QByteArray antes = test::bytesDe(p.velda());
    const QStringList enLaCarpeta = archivosEn(host.appDir());

    RunLock enUso;
    try {
        restauro(p, enUso, archivo, kClave);
        ADD_FAILURE() << "restauró " << archivo.toStdString();
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), GetParam().kind);
        // Expects the message to name the file by its absolute path with native separators, even
        // where the case built it relative.
        EXPECT_EQ(e.message(), QString::fromUtf8(GetParam().mensaje).arg(QDir::toNativeSeparators(QFileInfo(archivo).absoluteFilePath())));
    }
    EXPECT_EQ(test::bytesDe(p.velda()), antes);
    EXPECT_EQ(archivosEn(host.appDir()), enLaCarpeta);
}

INSTANTIATE_TEST_SUITE_P(
    Respaldos, RestauracionRechazada,
    ::testing::Values(
        Rechazo{"texto",
                [](const QString& c, const QString&, const QString&) {
                    // 24 bytes of plain text repeated 500 times: 12000 bytes that are not a
                    // database.
                    return escribo(QDir(c).filePath(QStringLiteral("notas.txt")), QByteArray("Esto no es un respaldo.\n").repeated(500));
                },
                err::NotADatabase, "El archivo %1 no es un respaldo de VELDA: no se restauró nada."},
        Rechazo{"vacio",
                [](const QString& c, const QString&, const QString&) { return escribo(QDir(c).filePath(QStringLiteral("vacio.db")), {}); },
                err::NotADatabase, "El archivo %1 no es un respaldo de VELDA: no se restauró nada."},
        Rechazo{"cortado_a_la_mitad",
                [](const QString& c, const QString& sano, const QString&) {
                    const QByteArray b = test::bytesDe(sano);
                    // Keeps only the first half of the sound backup's bytes.
                    return escribo(QDir(c).filePath(QStringLiteral("cortado.db")), b.left(b.size() / 2));
                },
                err::Damaged, "El respaldo %1 está dañado o incompleto: no se puede restaurar. Elija otro respaldo."},
        Rechazo{"sin_su_ultima_pagina",
                [](const QString& c, const QString& sano, const QString&) {
                    const QByteArray b = test::bytesDe(sano);
                    // Drops the last 32768 bytes of the sound backup.
                    return escribo(QDir(c).filePath(QStringLiteral("corto.db")), b.left(b.size() - 32768));
                },
                err::Damaged, "El respaldo %1 está dañado o incompleto: no se puede restaurar. Elija otro respaldo."},
        Rechazo{"una_hoja_borrada",
                [](const QString& c, const QString& sano, const QString&) {
                    const QString copia = escribo(QDir(c).filePath(QStringLiteral("borrado.db")), test::bytesDe(sano));
                    // Damages part of the DatosCorralones data inside an otherwise complete copy.
                    test::borroParteDeUnaHoja(copia, "DatosCorralones");
                    return copia;
                },
                err::Damaged, "El respaldo %1 está dañado o incompleto: no se puede restaurar. Elija otro respaldo."},
        Rechazo{"base_ajena",
                [](const QString&, const QString&, const QString& appDir) {
                    // The host's reference file: a database of ours, with the same password, but not the application's data.
                    return AppPaths(appDir).sistema();
                },
                err::NotADatabase, "El archivo %1 no es un respaldo de VELDA: no se restauró nada."},
        Rechazo{"de_otra_instalacion",
                [](const QString& c, const QString& sano, const QString&) {
                    const QString copia = escribo(QDir(c).filePath(QStringLiteral("otra.db")), test::bytesDe(sano));
                    Database d;
                    d.open(copia, OpenOptions{.exclusive = false, .readOnly = false, .create = false, .password = test::kTestPassword});
                    // Re-keys the copy with another password, so the test password no longer opens
                    // it. The restore must report another installation.
                    d.protect(QStringLiteral("otraClave"));
                    return copia;
                },
                err::WrongPassword,
                "El respaldo %1 es de otra instalación: la contraseña de su base de datos no es la de esta. No se restauró nada."},
        Rechazo{"de_una_version_mas_nueva",
                [](const QString& c, const QString& sano, const QString&) {
                    const QString copia = escribo(QDir(c).filePath(QStringLiteral("nueva.db")), test::bytesDe(sano));
                    Database d;
                    d.open(copia, OpenOptions{.exclusive = false, .readOnly = false, .create = false, .password = test::kTestPassword});
                    // Marks the copy as one schema version past the one this code knows.
                    d.execute(QStringLiteral("PRAGMA user_version = %1").arg(kVersionEsquema + 1));
                    return copia;
                },
                err::Rule,
                "El respaldo %1 fue hecho con una versión más nueva del sistema: actualice el sistema para restaurarlo. No se restauró "
                "nada."},
        Rechazo{"inexistente",
                [](const QString& c, const QString&, const QString&) { return QDir(c).filePath(QStringLiteral("no-existe.db")); },
                err::FileNotFound, "No se encontró el archivo %1."},
        Rechazo{"una_carpeta", [](const QString& c, const QString&, const QString&) { return c; }, err::NotADatabase,
                "El archivo %1 no es un respaldo de VELDA: no se restauró nada."}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Respaldo, LaCarpetaConservaLosMasNuevosYNadaMas)
{
    // Sets up the folder by hand with four old backups named in the program's pattern, plus two
    // files that only look similar or are unrelated.
    QDir().mkpath(carpeta());
    const QStringList viejos = {QStringLiteral("VELDA-respaldo-20200101-080000.db"), QStringLiteral("VELDA-respaldo-20210101-080000.db"),
                                QStringLiteral("VELDA-respaldo-20220101-080000.db"), QStringLiteral("VELDA-respaldo-20220101-080000-2.db")};
    for (const QString& v : viejos)
        escribo(QDir(carpeta()).filePath(v), "viejo");
    // Not ours by name: never touched.
    escribo(QDir(carpeta()).filePath(QStringLiteral("VELDA-respaldo-copia.db")), "del usuario");
    escribo(QDir(carpeta()).filePath(QStringLiteral("notas.txt")), "del usuario");

    // Keeping 3 from five pattern-named backups, counting the new one, leaves the new one and the
    // two from 20220101. The 2020 and 2021 files are deleted.
    const QString nuevo = respaldo(db(), carpeta(), 3, kClave);

    QStringList quedan = archivosEn(carpeta());
    QStringList esperados = {QStringLiteral("VELDA-respaldo-20220101-080000-2.db"), QStringLiteral("VELDA-respaldo-20220101-080000.db"),
                             QStringLiteral("VELDA-respaldo-copia.db"), QFileInfo(nuevo).fileName(), QStringLiteral("notas.txt")};
    // Both lists are sorted because the new backup's name depends on the current time.
    quedan.sort();
    esperados.sort();
    EXPECT_EQ(quedan, esperados);
    // respaldosEn lists the newest first.
    EXPECT_EQ(respaldosEn(carpeta()).front(), nuevo);
    // Two in one second take a name each.
    const QString otro = respaldo(db(), carpeta(), 3, kClave);
    EXPECT_NE(otro, nuevo);
    EXPECT_TRUE(QFileInfo::exists(nuevo));
    EXPECT_TRUE(hayRespaldoDelDia(carpeta(), QDate::currentDate()));
    // False because the only backup from that day was pruned above.
    EXPECT_FALSE(hayRespaldoDelDia(carpeta(), QDate(2021, 1, 1)));
}

// The full check comes before the copy: damage that the quick check at opening
// misses is neither backed up nor compacted away.
TEST_F(Respaldo, UnArchivoDanadoNoSeRespaldaNiSeCompacta)
{
    // Stopped so the bit can be flipped in the file while no session holds it.
    host.stop();
    const AppPaths p(host.appDir());
    test::cambioUnBit(p.velda(), "DatosCorralones", "30712345671");
    // Confirms the full check really detects the damage before asserting that backup and
    // compaction refuse it.
    ASSERT_NE(test::chequeoCompleto(p.velda()), QStringLiteral("ok"));
    const QByteArray danado = test::bytesDe(p.velda());

    Session& otra = host.start(); // the quick check at opening passes
    try {
        // Must fail on the full check before creating anything, so the backups folder never
        // appears.
        respaldo(otra.db.aplicacion, carpeta(), 10, kClave);
        ADD_FAILURE() << "respaldó un archivo dañado";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), err::Damaged);
        EXPECT_EQ(e.message(), mensajeDanada(p.velda()));
    }
    EXPECT_FALSE(QFileInfo::exists(carpeta()));
    host.stop();

    try {
        // Compaction to the separate output path must also refuse, leaving the damaged original
        // byte for byte and no output file.
        compacto(p.velda(), p.veldaComp(), kClave);
        ADD_FAILURE() << "compactó un archivo dañado";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), err::Damaged);
    }
    EXPECT_EQ(test::bytesDe(p.velda()), danado);
    EXPECT_FALSE(QFileInfo::exists(p.veldaComp()));
}

// Checks the exact wording, including the menu path and the command-line alternative offered for
// restoring.
TEST(Integridad, ElMensajeNombraElArchivoYLaSalida)
{
    EXPECT_EQ(
        mensajeDanada(QStringLiteral("/datos/app/VELDA.db")),
        QStringLiteral("La base de datos /datos/app/VELDA.db está dañada: el sistema no la usará ni la modificará. Restaure el último "
                       "respaldo con Archivo → Restaurar respaldo… (o con la orden velda-cli restore)."));
}

// On a disk that fills up the backup says so, naming its file, and leaves nothing.
TEST_F(Respaldo, EnUnDiscoLlenoNoQuedaNadaYLoDice)
{
    test::DiscoChico disco("size=256k");
    // Skipped where a small disk cannot be mounted in this environment.
    if (!disco.montado())
        GTEST_SKIP() << disco.motivo();
    const QString enDisco = disco.carpeta(QStringLiteral("respaldos"));
    try {
        respaldo(db(), enDisco, 10, kClave);
        // If the backup fits, the failure reports the database's size.
        ADD_FAILURE() << "cupo en el disco chico: " << QFileInfo(paths().velda()).size();
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), err::DiskFull);
        // Only the start and end of the message are checked, because the file name in between
        // carries a timestamp.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("No se pudo escribir el archivo %1/VELDA-respaldo-").arg(enDisco)))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().endsWith(QStringLiteral(": el disco está lleno. Libere espacio y vuelva a intentarlo.")))
            << e.message().toStdString();
    }
    // A backup that failed for lack of space leaves no partial file in the folder.
    EXPECT_EQ(archivosEn(enDisco), QStringList());
}

} // namespace
