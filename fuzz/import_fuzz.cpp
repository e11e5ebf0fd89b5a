// libFuzzer target over the import's line reading and record checks: the first
// byte picks the record type, the file kind and the delimiter; the rest is the
// file, in code page 1252, one record per line.
#include "import/ChequeoRegistro.h"
#include "import/Diseno.h"
#include "import/Importacion.h"

#include "store/Lifecycle.h"
#include "store/Schema.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using namespace velda;
using namespace velda::importacion;

namespace {

// State built once and shared by every input: the system database made from SQL text in a
// temporary folder, the two record designs and the references read from it.
struct Bases {
    QTemporaryDir dir;
    Database sistema;
    Diseno disenos[2];
    Referencias ref;

    Bases()
    {
        QFile f(QStringLiteral(VELDA_DATA_DIR "/sistema.sql"));
        // Aborts when the SQL file cannot be read, which stops the fuzzer instead of letting it
        // run without designs.
        if (!f.open(QIODevice::ReadOnly))
            std::abort();
        const QString sis = dir.filePath(QStringLiteral("Sistema.db"));
        buildDatabaseFromSql(sis, QString::fromUtf8(f.readAll()), {});
        sistema.open(sis, OpenOptions{});
        // disenos[tipoReg - 1] picks the design below, so record type 1 is at index 0 and type 2
        // at index 1.
        disenos[0] = cargoDiseno(sistema, 1);
        disenos[1] = cargoDiseno(sistema, 2);
        ref = Referencias(sistema);
    }
};

Bases& bases()
{
    static Bases b;
    return b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // data[0] is the selector, so an empty input is skipped.
    if (size < 1)
        return 0;
    Bases& b = bases();
    // Bit 0 chooses record type 1 or 2, bit 1 delimited or fixed width, bits 2–3 the delimiter
    // index, and bits 4–5 the period. For sel = 0x27: type 2, delimited, delimiter 1, period 2.
    const uint8_t sel = data[0];
    const int tipoReg = (sel & 1) + 1;
    const TipoArchivo tipo = (sel & 2) ? TipoArchivo::Delimitado : TipoArchivo::AnchoFijo;
    const QChar delim = delimitadores()[(sel >> 2) & 3];
    const Diseno& d = b.disenos[tipoReg - 1];

    Contexto c;
    c.sistema = &b.sistema;
    c.key =
        DeclarationKey{QStringLiteral("30712345671"), tipoReg == 1 ? QStringLiteral("C") : QStringLiteral("E"), 1, 0, 2006, (sel >> 4) % 4};
    c.ref = b.ref;

    // The lambda maps 1–8 to true for 1–3 and false for 4–8, and maps any other value to nullopt.
    LectorLineas lector(d, tipo, delim, [](qint64 t) { return t >= 1 && t <= 8 ? std::optional<bool>(t <= 3) : std::nullopt; });
    const QString texto = deCp1252(QByteArrayView(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)));
    qint64 n = 0;
    // Splits on any of the three line endings.
    for (const QString& linea : texto.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        // A true result from aceptoLinea ends the loop before that line is read.
        if (aceptoLinea(linea, tipo, delim, largoDeDiseno(d), int(d.size()), n + 1))
            break;
        const auto r = lector.leo(linea, ++n);
        // The invariants checked are: the values count equals min(design size, kMaxCampos), and a
        // record is valid exactly when it has no errors. Any break aborts so that the fuzzer
        // records the input.
        if (r.valores.size() != qsizetype(std::min<size_t>(d.size(), kMaxCampos)))
            std::abort();
        if (r.valido != r.errores.isEmpty())
            std::abort();
        (void)(tipoReg == 1 ? datosCorralonCorrectos(c, r.valores) : datosEmpConstructorasCorrectos(c, r.valores));
    }

    // The position editor over the same text, three cells a line.
    std::vector<CeldaPosicion> filas;
    // This pass splits on '\n' only and takes at most 60 lines; value() gives an empty string for
    // a missing cell.
    for (const QString& linea : texto.split(u'\n').mid(0, 60)) {
        const QStringList p = linea.split(u',');
        filas.push_back({p.value(0), p.value(1), p.value(2), p.value(3)});
    }
    int largo = 0;
    (void)chequeoPosiciones(filas, &largo);
    (void)aCp1252(texto);
    return 0;
}
