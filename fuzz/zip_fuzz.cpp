// libFuzzer target over the archive reader that checks every packed
// presentation: whatever the bytes, it reads inside them and ends in an Error.
#include "generation/LectorZip.h"
#include "store/Error.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer zip(&bytes);
    zip.open(QIODevice::ReadOnly);
    try {
        for (const velda::EntradaZip& e : velda::leoDirectorioZip(zip))
            velda::desempaquetoEntrada(zip, e, [](QByteArrayView) {});
    } catch (const velda::Error&) {
    }
    return 0;
}
