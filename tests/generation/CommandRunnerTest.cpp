// The external command runner: arguments reach the program word for word, and
// failures are errors.
#include "shell/CommandRunner.h"
#include "generation/Presentacion.h"
#include "store/Error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velda;

namespace {

TEST(CommandRunner, CarpetaConBlancosComillasYPuntoYComa)
{
    QTemporaryDir tmp;
    const QString carpeta = QDir(tmp.path()).filePath(QStringLiteral("a b 'c' \"d\"; e $(x)"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QString archivo = QDir(carpeta).filePath(QStringLiteral("f;1 'x'.txt"));
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("hola");
    f.close();
    const QString zip = QDir(carpeta).filePath(QStringLiteral("sal ida;.zip"));

    const CommandResult r = ejecutarComando(QStringLiteral("zip"), {QStringLiteral("-j"), zip, archivo});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(QFileInfo(zip).isFile());
    // Nothing was interpreted by a shell: no stray files next to the folder.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);

    const CommandResult l = ejecutarComando(QStringLiteral("unzip"), {QStringLiteral("-Z1"), zip});
    EXPECT_EQ(l.standardOutput.trimmed().toStdString(), "f;1 'x'.txt");
}

TEST(CommandRunner, Fallas)
{
    struct Caso {
        const char* nombre;
        QString programa;
        QStringList args;
        QString enMensaje;
    };
    const Caso casos[] = {
        {"no_existe", QStringLiteral("/nonexistent/zip"), {}, QStringLiteral("No se pudo ejecutar el programa \"/nonexistent/zip\"")},
        {"codigo_distinto_de_cero",
         QStringLiteral("sh"),
         {QStringLiteral("-c"), QStringLiteral("echo 'sin espacio' >&2; exit 3")},
         QStringLiteral("terminó con el código de error 3.\nsin espacio")},
        {"termina_anormalmente",
         QStringLiteral("sh"),
         {QStringLiteral("-c"), QStringLiteral("kill -9 $$")},
         QStringLiteral("terminó en forma anormal")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        try {
            ejecutarComando(c.programa, c.args);
            ADD_FAILURE() << "sin error";
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), err::External);
            EXPECT_TRUE(e.message().contains(c.enMensaje)) << e.message().toStdString();
        }
    }
}

// The zip program's own exit codes come out in words; a code it does not name keeps its number alone.
TEST(CommandRunner, LosCodigosDelZipSeDicenEnPalabras)
{
    const auto comoZip = [](int codigo) { return motivoZip(codigo, QStringLiteral("/no/existe/DJObra.zip")); };
    const struct {
        int codigo;
        QString mensaje;
    } casos[] = {
        {12, QStringLiteral("El programa \"sh\" falló: no encontró nada que comprimir (código de error 12).")},
        {14, QStringLiteral("El programa \"sh\" falló: no pudo escribir el archivo comprimido DJObra.zip (código de error 14).")},
        {18, QStringLiteral("El programa \"sh\" falló: no pudo leer un archivo a comprimir (código de error 18).")},
        {77, QStringLiteral("El programa \"sh\" terminó con el código de error 77.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        try {
            ejecutarComando(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exit %1").arg(c.codigo)}, {}, {}, {}, comoZip);
            ADD_FAILURE() << "sin error";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), c.mensaje);
        }
    }
}

TEST(CommandRunner, SalidaEntregadaEnTrozos)
{
    // Far more than a pipe holds, so it has to come in several pieces, in order.
    QByteArray junto;
    int trozos = 0;
    const CommandResult r =
        ejecutarComando(QStringLiteral("seq"), {QStringLiteral("1"), QStringLiteral("200000")}, {}, [&](QByteArrayView b) {
            junto += b;
            ++trozos;
        });
    QByteArray esperado;
    for (int i = 1; i <= 200000; ++i)
        esperado += QByteArray::number(i) + '\n';
    EXPECT_EQ(junto, esperado);
    EXPECT_GT(trozos, 1);
    EXPECT_TRUE(r.standardOutput.isEmpty());

    // A program that closes its output and goes on still ends the wait when it ends.
    junto.clear();
    ejecutarComando(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo a; exec >&-; sleep 0.3")}, {},
                    [&](QByteArrayView b) { junto += b; });
    EXPECT_EQ(junto, QByteArray("a\n"));
}

} // namespace
