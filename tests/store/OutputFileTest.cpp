// Output files end complete on disk or not at all, whatever the disk or the
// kind of file the user names.
#include "store/OutputFile.h"

#include "../common/DiscoChico.h"
#include "store/Archivos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>

using namespace velda;
using namespace velda::test;

namespace {

// Reads the whole file. If it cannot be opened, `readAll` on the closed device gives an empty
// array, so a missing file shows up as a content mismatch and not as a crash.
QByteArray leo(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Lists every entry, hidden and system ones included, so a temporary file left beside the output
// would show up in the comparisons. Only the name .relleno is dropped, so that it never enters the
// lists the tests compare.
QStringList entradas(const QString& dir)
{
    QStringList l = QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    l.removeAll(QStringLiteral(".relleno"));
    return l;
}

// Uses lstat, not stat, so a symbolic link reports its own mode and not its target's. It returns 0
// when the path does not exist.
mode_t modo(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}
// Keeps only the file-type bits. For a missing path the result is 0, which matches no S_IF type,
// so the skip checks below treat absence like a wrong kind of file.
mode_t tipo(const QString& path)
{
    return modo(path) & S_IFMT;
}

// Only the tail of the disk-full message. The whole text the tests expect is "No se pudo escribir
// el archivo " + path + ": " + this.
const QString kLleno = QStringLiteral("el disco está lleno. Libere espacio y vuelva a intentarlo.");

TEST(OutputFile, UnArchivoNuevoQuedaEnteroYSolo)
{
    QTemporaryDir dir;
    const QString ruta = QDir(dir.path()).filePath(QStringLiteral("salida.txt"));
    // The bytes go through untouched: the \r\n must come back as is, and the folder must hold
    // nothing but the one file.
    writeOutputFile(ruta, "hola\r\n");
    EXPECT_EQ(leo(ruta), QByteArray("hola\r\n"));
    EXPECT_EQ(entradas(dir.path()), QStringList{QStringLiteral("salida.txt")});
}

// What is written holds buyers' data: a new file is its owner's only, whatever
// the umask; a file replaced keeps the permissions its owner gave it.
TEST(OutputFile, UnArchivoNuevoEsDelDuenoYUnoReemplazadoConservaSusPermisos)
{
    QTemporaryDir dir;
    // With umask 022, a file created with the default 0666 would come out 0644. Expecting 0600
    // shows the writer sets the mode itself rather than relying on the umask.
    const mode_t anterior = ::umask(022);
    const QString nuevo = QDir(dir.path()).filePath(QStringLiteral("presentacion.zip"));
    writeOutputFile(nuevo, "datos");
    const QString compartido = QDir(dir.path()).filePath(QStringLiteral("compartido.pdf"));
    writeOutputFile(compartido, "antes");
    // Owner read and write plus group read is 0640, the mode the replacing write at the next line
    // must carry over to the new content.
    ASSERT_TRUE(QFile::setPermissions(compartido, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    writeOutputFile(compartido, "después");
    ::umask(anterior);
    EXPECT_EQ(modo(nuevo) & 0777, mode_t(0600));
    EXPECT_EQ(modo(compartido) & 0777, mode_t(0640));
}

// What a killed run left beside its file goes at the next write in that folder;
// a file being written by a live writer, and anything not of that form, stay.
TEST(OutputFile, LoQueDejoUnaCorridaMuertaSeQuitaAlEscribirEnLaCarpeta)
{
    QTemporaryDir dir;
    const QDir d(dir.path());
    // Leftovers have the form dot, target name, dot, eight hex digits. Each entry in `ajenos`
    // breaks one part of that: no suffix, a non-hex suffix, only seven hex digits, or no leading
    // dot.
    const QStringList restos = {QStringLiteral(".CUIT 30712345671 - PERIODO 200601 - TIPODJ Original.zip.0a1b2c3d"),
                                QStringLiteral(".form.pdf.deadbeef")};
    const QStringList ajenos = {QStringLiteral(".config"), QStringLiteral(".notas.txt.swp"), QStringLiteral(".x.zip.1234567"),
                                QStringLiteral("visible.zip.0a1b2c3d")};
    for (const QString& n : restos + ajenos) {
        QFile f(d.filePath(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("parcial");
    }
    Aparte vivo(d.filePath(QStringLiteral("otra.zip"))); // another writer, still at work

    // A write to an unrelated name is enough to trigger the cleanup of the whole folder.
    writeOutputFile(d.filePath(QStringLiteral("salida.txt")), "hola");

    for (const QString& n : restos)
        EXPECT_FALSE(QFileInfo::exists(d.filePath(n))) << n.toStdString();
    for (const QString& n : ajenos)
        EXPECT_TRUE(QFileInfo::exists(d.filePath(n))) << n.toStdString();
    EXPECT_TRUE(QFileInfo::exists(vivo.path()));
}

TEST(OutputFile, SinConfirmarNoQuedaNadaYElAnteriorSigueIgual)
{
    QTemporaryDir dir;
    const QString nuevo = QDir(dir.path()).filePath(QStringLiteral("nuevo.txt"));
    const QString viejo = QDir(dir.path()).filePath(QStringLiteral("viejo.txt"));
    writeOutputFile(viejo, "antes");
    // The mode is set by hand so the last check can show that a later replacement keeps it.
    ASSERT_EQ(::chmod(QFile::encodeName(viejo).constData(), 0640), 0);
    // Each OutputFile goes out of scope after `write` with no confirming call. For the new path
    // nothing may appear, and the old file must keep its bytes.
    for (const QString& ruta : {nuevo, viejo}) {
        OutputFile f(ruta);
        f.write("a medias");
    }
    EXPECT_EQ(entradas(dir.path()), QStringList{QStringLiteral("viejo.txt")});
    EXPECT_EQ(leo(viejo), QByteArray("antes"));

    // Replaced, it keeps its permissions.
    writeOutputFile(viejo, "después");
    EXPECT_EQ(leo(viejo), QByteArray("después"));
    // The 07777 mask also covers the setuid, setgid and sticky bits, so those must match as well,
    // not only 0640.
    EXPECT_EQ(modo(viejo) & 07777, mode_t(0640));
}

TEST(OutputFile, UnEnlaceSeEscribeEnSuDestino)
{
    QTemporaryDir dir;
    const QString destino = QDir(dir.path()).filePath(QStringLiteral("real.txt"));
    const QString enlace = QDir(dir.path()).filePath(QStringLiteral("enlace.txt"));
    ASSERT_TRUE(QFile::link(QStringLiteral("real.txt"), enlace));
    writeOutputFile(enlace, "por el enlace");
    EXPECT_EQ(tipo(enlace), mode_t(S_IFLNK));
    EXPECT_EQ(leo(destino), QByteArray("por el enlace"));
    EXPECT_EQ(entradas(dir.path()), (QStringList{QStringLiteral("enlace.txt"), QStringLiteral("real.txt")}));
}

TEST(OutputFile, UnDispositivoSeEscribeEnSuLugar)
{
    // Only root may create a character device with mknod, so the test skips otherwise.
    if (::geteuid() != 0)
        GTEST_SKIP() << "crear un dispositivo con mknod requiere root";
    QTemporaryDir dir;
    const QString nulo = QDir(dir.path()).filePath(QStringLiteral("nulo"));
    ASSERT_EQ(::mknod(QFile::encodeName(nulo).constData(), S_IFCHR | 0666, makedev(1, 3)), 0) << std::strerror(errno);
    writeOutputFile(nulo, "se pierde");
    // The node must stay a character device, with nothing created beside it: the data is written
    // into the device in place, not through a file renamed over it.
    EXPECT_EQ(tipo(nulo), mode_t(S_IFCHR));
    EXPECT_EQ(entradas(dir.path()), QStringList{QStringLiteral("nulo")});
}

// A write that fails (a device that is always full) is said, and the device stays what it was.
TEST(OutputFile, UnaEscrituraFallidaLoDice)
{
    const QString lleno = QStringLiteral("/dev/full");
    // The test skips where /dev/full is absent or is not a character device; tipo gives 0 when it
    // is missing.
    if (tipo(lleno) != S_IFCHR)
        GTEST_SKIP() << "no hay /dev/full";
    try {
        writeOutputFile(lleno, "x");
        // This is reached only when no exception was thrown.
        ADD_FAILURE() << "escribió en un disco lleno";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), err::DiskFull);
        EXPECT_EQ(e.message(), QStringLiteral("No se pudo escribir el archivo ") + lleno + QStringLiteral(": ") + kLleno);
    }
    EXPECT_EQ(tipo(lleno), mode_t(S_IFCHR));
}

TEST(OutputFile, UnaTuberiaSeEscribeEnSuLugar)
{
    QTemporaryDir dir;
    const QString fifo = QDir(dir.path()).filePath(QStringLiteral("tubo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QByteArray recibido;
    // Opening a FIFO blocks until the other end is opened too, so the reader runs on its own
    // thread. Its `readAll` ends when the writer closes, and `join` waits for that.
    std::thread lector([&] {
        QFile f(fifo);
        if (f.open(QIODevice::ReadOnly))
            recibido = f.readAll();
    });
    writeOutputFile(fifo, "por el tubo");
    lector.join();
    EXPECT_EQ(recibido, QByteArray("por el tubo"));
    EXPECT_EQ(tipo(fifo), mode_t(S_IFIFO));
}

TEST(OutputFile, LoQueNoSePuedeEscribirLoDiceEnCastellano)
{
    QTemporaryDir dir;
    struct Caso {
        const char* nombre;
        QString ruta;
        QString mensaje;
    };
    // The subfolder "no" is never created, so the parent folder of this path is missing.
    const QString falta = QDir(dir.path()).filePath(QStringLiteral("no/existe.txt"));
    const Caso casos[] = {
        {"carpeta", dir.path(), QStringLiteral("No se pudo escribir el archivo %1: es una carpeta, no un archivo.").arg(dir.path())},
        {"carpeta_inexistente", falta, QStringLiteral("No se pudo escribir el archivo %1: la carpeta no existe.").arg(falta)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        try {
            writeOutputFile(c.ruta, "x");
            ADD_FAILURE() << "escribió";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), c.mensaje);
        }
    }

    // A file the user may not write is not replaced (root may write any).
    if (::geteuid() != 0) {
        const QString soloLectura = QDir(dir.path()).filePath(QStringLiteral("protegido.txt"));
        writeOutputFile(soloLectura, "antes");
        ASSERT_EQ(::chmod(QFile::encodeName(soloLectura).constData(), 0444), 0);
        // The folder stays writable, so a new file could still be renamed over the 0444 one. The
        // expected throw and the unchanged bytes show that a file the user may not write is not
        // replaced.
        EXPECT_THROW(writeOutputFile(soloLectura, "después"), Error);
        EXPECT_EQ(leo(soloLectura), QByteArray("antes"));
    }
}

// The fault this guards against: a few KB written into the buffer, put in
// place whole although the disk had no room for them.
TEST(OutputFile, EnUnDiscoLlenoNoQuedaNada)
{
    DiscoChico disco;
    if (!disco.montado())
        GTEST_SKIP() << disco.motivo();
    const QString carpeta = disco.carpeta(QStringLiteral("salida"));
    const QString viejo = QDir(carpeta).filePath(QStringLiteral("viejo.txt"));
    writeOutputFile(viejo, "antes");
    disco.lleno(4096);
    struct Caso {
        const char* nombre;
        QString ruta;
        qsizetype bytes;
    };
    const Caso casos[] = {
        {"nuevo_chico_en_disco_casi_lleno", QDir(carpeta).filePath(QStringLiteral("nuevo.zip")), 9000},
        {"reemplazo_de_uno_existente", viejo, 9000},
        {"nuevo_grande", QDir(carpeta).filePath(QStringLiteral("grande.pdf")), 200000},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        try {
            writeOutputFile(c.ruta, QByteArray(c.bytes, 'z'));
            ADD_FAILURE() << "escribió " << c.bytes << " bytes en un disco con 4 KB libres";
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), err::DiskFull);
            EXPECT_EQ(e.message(), QStringLiteral("No se pudo escribir el archivo ") + c.ruta + QStringLiteral(": ") + kLleno);
        }
        // After each refused write the folder must hold only viejo.txt, with no partial or
        // temporary file, and its content must still be "antes".
        EXPECT_EQ(entradas(carpeta), QStringList{QStringLiteral("viejo.txt")});
        EXPECT_EQ(leo(viejo), QByteArray("antes"));
    }

    // With no room at all, even a single short line must be reported as DiskFull and leave no
    // file.
    disco.lleno();
    try {
        writeOutputFile(QDir(carpeta).filePath(QStringLiteral("log.txt")), "una línea");
        ADD_FAILURE() << "escribió en un disco sin lugar";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), err::DiskFull);
    }
    EXPECT_EQ(entradas(carpeta), QStringList{QStringLiteral("viejo.txt")});
}

} // namespace
