// Odd files and states of the file being read: empty, blank lines and ^Z at the end,
// a folder or an unreadable file, a file that shrinks while read, one without breaks.
#include "Fixture.h"

#include "common/Cli.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velda::test {
namespace {

using namespace importacion;

// Builds one valid delimited sale line for buyer index comprador, with its first field replaced by
// nombre, encoded in CP1252 like a real input file.
QByteArray linea(const QString& nombre, int comprador)
{
    QStringList v = ventaValida(comprador);
    v[0] = nombre;
    return aCp1252(delimitada(v));
}

// Truncates the file to half of its size when the reading reaches its first line.
class AchicaAlLeer : public Progreso {
public:
    explicit AchicaAlLeer(QString ruta) : ruta_(std::move(ruta)) {}
    // hecho_ turns true only when the resize succeeds, so a failed cut is tried again on the next
    // call. Returning false means the reading is never cancelled.
    bool cancelar() override
    {
        if (!hecho_) {
            QFile f(ruta_);
            hecho_ = f.resize(f.size() / 2);
        }
        return false;
    }
    void error(const QString& m) override { errores << m; }
    QStringList errores;

private:
    QString ruta_;
    bool hecho_ = false;
};

// Keeps warnings and errors in separate lists, so each test can check which channel a message went
// through.
class Avisos : public Progreso {
public:
    void aviso(const QString& m) override { avisos << m; }
    void error(const QString& m) override { errores << m; }
    QStringList avisos, errores;
};

class ArchivoTest : public ImportTest {
protected:
    // The closing text of a refused file's log: the path sits on its own line and kFin ends it.
    QString fracaso(const QString& ruta) const
    {
        return QStringLiteral(" - RESULTADO: La Verificación del archivo\n") + ruta +
               QStringLiteral("\n ha fracasado, ningún Registro se Importará.\r\n") + kFin;
    }
};

TEST_F(ArchivoTest, FinalesEnBlancoYControlZ)
{
    const QByteArray a = linea(QStringLiteral("A"), 0), b = linea(QStringLiteral("B"), 1);
    const struct {
        const char* nombre;
        QByteArray contenido;
        qint64 registros; // -1: refused
        QString errores;  // the log lines of the refusal
    } casos[] = {
        {"LineaEnBlancoAlFinal", a + "\r\n" + b + "\r\n\r\n", 2, {}},
        {"VariasEnBlancoYEspacios", a + "\r\n" + b + "\r\n  \r\n\t\n\r\n", 2, {}},
        {"ControlZFinal", a + "\r\n" + b + "\r\n\x1a", 2, {}},
        {"ControlZPegadoALaUltima", a + "\r\n" + b + "\x1a", 2, {}},
        {"BlancoYControlZ", a + "\r\n" + b + "\r\n\r\n\x1a", 2, {}},
        {"BlancoEnElMedio", a + "\r\n\r\n" + b + "\r\n", -1, QStringLiteral("Error en Registro 2: la línea está en blanco.\r\n")},
        {"DosEnElMedioYUnaAlFinal", a + "\r\n \r\n\r\n" + b + "\r\n\r\n", -1,
         QStringLiteral("Error en Registro 2: la línea está en blanco.\r\nError en Registro 3: la línea está en blanco.\r\n")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString ruta = archivo(QStringLiteral("v.txt"), c.contenido);
        auto imp = importador(1);
        const FinLectura fin = imp->leo(ruta, TipoArchivo::Delimitado, u';');
        // A refusal log is the header, then the error lines, one blank line and the failure text.
        if (c.registros >= 0) {
            EXPECT_EQ(fin, FinLectura::Verificado) << imp->log().toStdString();
            EXPECT_EQ(imp->registrosLeidos(), c.registros);
        } else {
            EXPECT_EQ(fin, FinLectura::Fallido);
            EXPECT_EQ(imp->log(), kCabecera + c.errores + QStringLiteral("\r\n") + fracaso(ruta)) << imp->log().toStdString();
        }
    }
}

TEST_F(ArchivoTest, ArchivoSinRegistros)
{
    // An empty file, a lone line break, a lone ^Z and a file of only blanks all count as having no
    // records, for both file kinds. Each ends Fallido with one warning and nothing left pending.
    for (const QByteArray& contenido : {QByteArray(), QByteArray("\r\n"), QByteArray("\x1a"), QByteArray("  \r\n\r\n")}) {
        SCOPED_TRACE(contenido.toStdString());
        const QString ruta = archivo(QStringLiteral("vacio.txt"), contenido);
        for (const TipoArchivo tipo : {TipoArchivo::Delimitado, TipoArchivo::AnchoFijo}) {
            auto imp = importador(1);
            Avisos p;
            EXPECT_EQ(imp->leo(ruta, tipo, u';', &p), FinLectura::Fallido);
            EXPECT_EQ(p.avisos, QStringList{QStringLiteral("El archivo no contiene registros.")});
            EXPECT_TRUE(
                imp->log().startsWith(kCabecera + QStringLiteral("Error: El archivo no contiene registros.\r\n\r\n") + fracaso(ruta)))
                << imp->log().toStdString();
            EXPECT_FALSE(imp->pendiente());
        }
    }
}

TEST_F(ArchivoTest, ArchivoQueSeAchicaMientrasSeLee)
{
    // Larger than one block of the reading, so that the rest is read after the cut.
    QByteArray contenido;
    // The loop stops once the content reaches 1 << 20 = 1,048,576 bytes, so the last line may push
    // it slightly past that.
    for (int i = 0; contenido.size() < (1 << 20); ++i)
        contenido += linea(QStringLiteral("CLIENTE %1").arg(i), i) + "\r\n";
    const QString ruta = archivo(QStringLiteral("grande.txt"), contenido);
    auto imp = importador(1);
    AchicaAlLeer p(ruta);
    EXPECT_EQ(imp->leo(ruta, TipoArchivo::Delimitado, u';', &p), FinLectura::ErrorArchivo);
    // The reported count of bytes read is the integer half of the size, the same size / 2 that
    // AchicaAlLeer cuts the file to, formatted with no decimals.
    const QString m = QStringLiteral("El archivo %1 se achicó mientras se leía: tenía %2 bytes al abrirlo y se leyeron %3.")
                          .arg(ruta, formatNumero(double(contenido.size()), 0), formatNumero(double(contenido.size() / 2), 0));
    EXPECT_EQ(p.errores, QStringList{m});
    EXPECT_TRUE(imp->log().endsWith(QStringLiteral("Error: ") + m + QStringLiteral("\r\n\r\n") + fracaso(ruta)))
        << imp->log().right(600).toStdString();
    EXPECT_FALSE(imp->pendiente());
    // The temporary table stays empty, so rows read before the cut are not kept.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM Tmp_DatosCorralones")), 0);
}

TEST_F(ArchivoTest, CarpetaOArchivoQueFalta)
{
    const QString carpeta = QDir(dir_.path()).filePath(QStringLiteral("carpeta"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const struct {
        QString ruta;
        QString mensaje;
    } casos[] = {
        {carpeta, carpeta + QStringLiteral(" es una carpeta, no un archivo.")},
        {QDir(dir_.path()).filePath(QStringLiteral("falta.txt")), QStringLiteral("No se pudo localizar el archivo especificado.")},
    };
    for (const auto& c : casos) {
        // problemaArchivo tells a folder apart from a missing path. leo then ends with
        // ErrorArchivo, passes the same message to error() and writes it into the log before the
        // failure text.
        EXPECT_EQ(problemaArchivo(c.ruta), c.mensaje);
        auto imp = importador(1);
        Avisos p;
        EXPECT_EQ(imp->leo(c.ruta, TipoArchivo::Delimitado, u';', &p), FinLectura::ErrorArchivo);
        EXPECT_EQ(p.errores, QStringList{c.mensaje});
        EXPECT_TRUE(imp->log().startsWith(kCabecera + QStringLiteral("Error: ") + c.mensaje + QStringLiteral("\r\n\r\n") + fracaso(c.ruta)))
            << imp->log().toStdString();
    }
    // A readable file yields no problem at all.
    EXPECT_EQ(problemaArchivo(archivo(QStringLiteral("bien.txt"), QByteArray("x"))), std::nullopt);
}

TEST_F(ArchivoTest, ArchivoSinPermisoDeLectura)
{
    const QString ruta = archivo(QStringLiteral("ajeno.txt"), linea(QStringLiteral("A"), 0));
    // Mode 0 removes every permission, the owner's read permission included.
    ASSERT_EQ(::chmod(QFile::encodeName(ruta).constData(), 0), 0);
    QString visto;
    // A user other than root meets the refusal directly in this process.
    if (::geteuid() != 0) {
        visto = problemaArchivo(ruta).value_or(QString());
    } else {
        // Root reads any file: the check runs in a child that gave root up.
        ASSERT_EQ(::chmod(QFile::encodeName(dir_.path()).constData(), 0755), 0);
        // The folder was opened to others just above so that the child can still reach the file
        // after dropping privileges. The pipe carries the child's message back to the parent.
        int tubo[2];
        ASSERT_EQ(::pipe(tubo), 0);
        const pid_t hijo = ::fork();
        ASSERT_GE(hijo, 0);
        if (hijo == 0) {
            ::close(tubo[0]);
            // The group is dropped before the user, because after setuid the process can no longer
            // change its group. Either call failing ends the child with status 1.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(1);
            // The child sends the message through the pipe, then leaves with _exit, which skips
            // the exit handlers and static destructors copied from the parent. Status 0 means
            // every byte was written.
            const QByteArray m = problemaArchivo(ruta).value_or(QString()).toUtf8();
            ::_exit(::write(tubo[1], m.constData(), size_t(m.size())) == m.size() ? 0 : 1);
        }
        ::close(tubo[1]);
        // The parent closed its write end first, so this read loop sees end-of-file once the child
        // exits rather than waiting on the parent's own copy.
        QByteArray m;
        char b[512];
        for (ssize_t r; (r = ::read(tubo[0], b, sizeof b)) > 0;)
            m.append(b, r);
        ::close(tubo[0]);
        int estado = 0;
        ::waitpid(hijo, &estado, 0);
        // Any failure in the child, whether dropping privileges or writing, shows up here as a
        // nonzero exit status.
        ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
        visto = QString::fromUtf8(m);
    }
    EXPECT_EQ(visto, QStringLiteral("No tiene permiso para leer el archivo %1.").arg(ruta));
}

TEST_F(ArchivoTest, LineaSinFinNoSeLeeEntera)
{
    // d.size() delimiters keep the line well formed for the delimited case. The 4 << 20 =
    // 4,194,304 X characters put it far past the 65,536-character limit named in the messages.
    const Diseno d = cargoDiseno(sistema(), 1);
    // Every delimiter the layout asks for, then far more text than any layout allows.
    const QByteArray sinFin = QByteArray(int(d.size()), ';') + QByteArray(4 << 20, 'X');
    const struct {
        TipoArchivo tipo;
        QString aviso;
    } casos[] = {
        {TipoArchivo::AnchoFijo,
         QStringLiteral("La Longitud de Registro de este Archivo No se Corresponde con la indicada,\nVerifique el archivo de entrada!\n"
                        "Error en Registro 2: tiene más de 65.536 caracteres y el registro %1.")
             .arg(largoDeDiseno(d))},
        {TipoArchivo::Delimitado, QStringLiteral("La línea es más larga de lo que admite el diseño,\nVerifique el archivo de entrada!\n"
                                                 "Error en Registro 2: tiene más de 65.536 caracteres.")},
    };
    for (const auto& c : casos) {
        const bool fijo = c.tipo == TipoArchivo::AnchoFijo;
        // A valid first line comes before the oversized one, so the error names Registro 2. That
        // first record still reaches the temporary table, as the count of 1 shows.
        const QByteArray primera = fijo ? aCp1252(anchoFijo(d, ventaValida(0))) : linea(QStringLiteral("A"), 0);
        const QString ruta = archivo(QStringLiteral("sinfin.txt"), primera + "\r\n" + sinFin);
        auto imp = importador(1);
        Avisos p;
        EXPECT_EQ(imp->leo(ruta, c.tipo, u';', &p), FinLectura::Fallido);
        EXPECT_EQ(p.avisos, QStringList{c.aviso});
        EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM Tmp_DatosCorralones")), 1);
    }
}

TEST_F(ArchivoTest, LaLineaDeComandosLoDiceYSaleConDos)
{
    const QString carpeta = QDir(dir_.path()).filePath(QStringLiteral("carpeta"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    // The command-line import reports the same folder message on stderr and exits with status 2.
    const Corrida r =
        corroCli(host_.appDir(), {"import", "--year", "2006", "--period", "1", "--type", "1", "--file", carpeta, "--delimiter", ";"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, carpeta + QStringLiteral(" es una carpeta, no un archivo.\n"));
}

} // namespace
} // namespace velda::test
