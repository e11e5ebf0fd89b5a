#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <vector>

class QIODevice;

namespace velda {

// One entry of a zip archive as its central directory describes it.
struct EntradaZip {
    QString nombre;
    int metodo = 0; // 0 stored, 8 deflated: the only two a packer of ours writes
    quint32 crc = 0;
    quint64 comprimido = 0;
    quint64 tamanio = 0;
    quint64 cabecera = 0; // where its local header starts
};

// Reads the packed archives back in-process, so that checking one costs a
// single pass of inflating and no extra program. Anything that does not add
// up (a short file, a header that disagrees with the directory, data that does
// not inflate to the recorded size and CRC-32) throws Error(err::External)
// with a Spanish description of the fault, which the caller prefixes.
std::vector<EntradaZip> leoDirectorioZip(QIODevice& zip);

// Unpacks one entry, handing the bytes over piece by piece; checks its local
// header against the directory and its bytes against the recorded size and
// CRC-32 before returning.
void desempaquetoEntrada(QIODevice& zip, const EntradaZip& entrada, const std::function<void(QByteArrayView)>& salida);

} // namespace velda
