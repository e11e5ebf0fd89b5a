/*
 * Reads a zip archive's central directory, including its zip64 records, into a list of EntradaZip.
 * It then streams one entry's stored or deflated bytes to a callback, checking them against that
 * directory. leoDirectorioZip runs first, and an entry it returns is all desempaquetoEntrada needs
 * besides the device. Every inconsistency found throws Error with err::External.
 */
#include "LectorZip.h"

#include "store/Error.h"

#include <QIODevice>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <memory>

namespace velda {

namespace {
constexpr quint32 kFirmaFinal = 0x06054b50;
constexpr quint32 kFirmaFinal64 = 0x06064b50;
constexpr quint32 kFirmaLocalizador64 = 0x07064b50;
constexpr quint32 kFirmaDirectorio = 0x02014b50;
constexpr quint32 kFirmaLocal = 0x04034b50;
// Fixed sizes, before any variable-length parts, of the end record, the zip64 locator, the zip64
// end record, a directory entry and a local header.
constexpr qsizetype kFinal = 22;
constexpr qsizetype kLocalizador64 = 20;
constexpr qsizetype kFinal64 = 56;
constexpr qsizetype kDirectorio = 46;
constexpr qsizetype kLocal = 30;
constexpr quint32 kEn64 = 0xFFFFFFFF; // the 32-bit field's value when the real one is in the zip64 extra
// Chunk size for each read of compressed data and for each inflate output buffer: 262 144 bytes.
constexpr qint64 kTrozo = 256 * 1024;

Error falla(const QString& detalle)
{
    return Error(err::External, detalle);
}

// Little-endian reads with no bounds check; each caller first makes sure the bytes are there.
quint16 u16(const QByteArray& b, qsizetype en)
{
    return qFromLittleEndian<quint16>(b.constData() + en);
}
quint32 u32(const QByteArray& b, qsizetype en)
{
    return qFromLittleEndian<quint32>(b.constData() + en);
}
quint64 u64(const QByteArray& b, qsizetype en)
{
    return qFromLittleEndian<quint64>(b.constData() + en);
}

QByteArray leoEn(QIODevice& f, quint64 desde, qint64 largo, const QString& siFalta)
{
    // Comparing the start with the size before seeking keeps a huge 64-bit offset from wrapping
    // when cast. A short read means the data is not in the file.
    if (desde > quint64(f.size()) || !f.seek(qint64(desde)))
        throw falla(siFalta);
    QByteArray b = f.read(largo);
    if (b.size() != largo)
        throw falla(siFalta);
    return b;
}

// The zip64 extra field (id 1) holds, in this order, only those of the three
// values whose 32-bit field says so.
void leoExtra64(const QByteArray& extra, EntradaZip& e, bool tamanio, bool comprimido, bool cabecera)
{
    // Walks the (id, length, data) records. A record that overruns the field ends the walk as if
    // it were absent.
    for (qsizetype p = 0; p + 4 <= extra.size();) {
        const quint16 id = u16(extra, p);
        const quint16 largo = u16(extra, p + 2);
        p += 4;
        if (p + largo > extra.size())
            break;
        if (id == 1) {
            qsizetype q = p;
            const auto siguiente = [&](quint64& v) {
                if (q + 8 > p + largo)
                    throw falla(QStringLiteral("el directorio de %1 está incompleto.").arg(e.nombre));
                v = u64(extra, q);
                q += 8;
            };
            // The format fixes this order: uncompressed size, compressed size, local header
            // offset, each present only when flagged.
            if (tamanio)
                siguiente(e.tamanio);
            if (comprimido)
                siguiente(e.comprimido);
            if (cabecera)
                siguiente(e.cabecera);
            return;
        }
        p += largo;
    }
    if (tamanio || comprimido || cabecera)
        throw falla(QStringLiteral("el directorio de %1 está incompleto.").arg(e.nombre));
}

struct Inflador {
    z_stream z{};
    Inflador()
    {
        // Negative window bits select raw deflate, with no zlib header or trailer, which is how
        // zip stores it. The destructor frees the stream even when a later step throws.
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            throw falla(QStringLiteral("no hay memoria para descomprimirlo."));
    }
    ~Inflador() { inflateEnd(&z); }
    Inflador(const Inflador&) = delete;
    Inflador& operator=(const Inflador&) = delete;
};
} // namespace

std::vector<EntradaZip> leoDirectorioZip(QIODevice& zip)
{
    const QString sinDirectorio = QStringLiteral("no es un archivo zip completo (falta su directorio).");
    const qint64 total = zip.size();
    // The end record is 22 bytes plus a comment of at most 65 535 bytes. So a 1 MiB file has only
    // its last 65 557 bytes searched, and a smaller file is read whole.
    const qint64 cola = std::min<qint64>(total, kFinal + 0xFFFF);
    const QByteArray fin = leoEn(zip, quint64(total - cola), cola, sinDirectorio);

    // The end record is the last signature whose comment reaches no further than the file.
    qsizetype p = fin.size() - kFinal;
    for (; p >= 0; --p)
        if (u32(fin, p) == kFirmaFinal && p + kFinal + u16(fin, p + 20) <= fin.size())
            break;
    if (p < 0)
        throw falla(sinDirectorio);
    const quint64 posFinal = quint64(total - cola + p);
    // The disk numbers at offsets 4 and 6 must both be zero, so only single-volume archives are
    // read.
    if (u16(fin, p + 4) != 0 || u16(fin, p + 6) != 0)
        throw falla(QStringLiteral("está partido en varios volúmenes."));
    quint64 cantidad = u16(fin, p + 10);
    quint64 largoDirectorio = u32(fin, p + 12);
    quint64 inicioDirectorio = u32(fin, p + 16);

    // A zip64 locator, when present, sits right before the end record and points at the zip64 end
    // record. That record's 64-bit count, size and offset replace the 16- and 32-bit ones.
    if (posFinal >= quint64(kLocalizador64)) {
        const QByteArray loc = leoEn(zip, posFinal - kLocalizador64, kLocalizador64, sinDirectorio);
        if (u32(loc, 0) == kFirmaLocalizador64) {
            const QByteArray f64 = leoEn(zip, u64(loc, 8), kFinal64, sinDirectorio);
            if (u32(f64, 0) != kFirmaFinal64)
                throw falla(sinDirectorio);
            cantidad = u64(f64, 32);
            largoDirectorio = u64(f64, 40);
            inicioDirectorio = u64(f64, 48);
        }
    }
    // Written as a subtraction so that offset plus length cannot overflow.
    if (inicioDirectorio > quint64(total) || largoDirectorio > quint64(total) - inicioDirectorio)
        throw falla(sinDirectorio);
    const QByteArray dir = leoEn(zip, inicioDirectorio, qint64(largoDirectorio), sinDirectorio);

    std::vector<EntradaZip> r;
    qsizetype q = 0;
    for (quint64 i = 0; i < cantidad; ++i) {
        // Each entry takes at least 46 bytes of dir, so an oversized count fails here instead of
        // looping on.
        if (q + kDirectorio > dir.size() || u32(dir, q) != kFirmaDirectorio)
            throw falla(QStringLiteral("su directorio está incompleto."));
        const quint16 bits = u16(dir, q + 8);
        const qsizetype largoNombre = u16(dir, q + 28);
        const qsizetype largoExtra = u16(dir, q + 30);
        const qsizetype largoComentario = u16(dir, q + 32);
        if (q + kDirectorio + largoNombre + largoExtra + largoComentario > dir.size())
            throw falla(QStringLiteral("su directorio está incompleto."));
        EntradaZip e;
        const QByteArray nombre = dir.mid(q + kDirectorio, largoNombre);
        // Flag bit 0x800 marks UTF-8 names; other names are read as Latin-1.
        e.nombre = bits & 0x800 ? QString::fromUtf8(nombre) : QString::fromLatin1(nombre);
        e.metodo = u16(dir, q + 10);
        e.crc = u32(dir, q + 16);
        e.comprimido = u32(dir, q + 20);
        e.tamanio = u32(dir, q + 24);
        e.cabecera = u32(dir, q + 42);
        // Only the 32-bit fields holding kEn64 are replaced from the extra.
        leoExtra64(dir.mid(q + kDirectorio + largoNombre, largoExtra), e, e.tamanio == kEn64, e.comprimido == kEn64,
                   e.cabecera == kEn64);
        if (bits & 0x1)
            throw falla(QStringLiteral("%1 está cifrado.").arg(e.nombre));
        if (e.metodo != 0 && e.metodo != Z_DEFLATED)
            throw falla(QStringLiteral("%1 usa un método de compresión que no se admite (%2).").arg(e.nombre).arg(e.metodo));
        r.push_back(e);
        q += kDirectorio + largoNombre + largoExtra + largoComentario;
    }
    return r;
}

void desempaquetoEntrada(QIODevice& zip, const EntradaZip& e, const std::function<void(QByteArrayView)>& salida)
{
    const QString truncado = QStringLiteral("%1 está truncado.").arg(e.nombre);
    const QByteArray local = leoEn(zip, e.cabecera, kLocal, truncado);
    const quint16 bits = u16(local, 6);
    const qsizetype largoNombre = u16(local, 26);
    const qsizetype largoExtra = u16(local, 28);
    const QByteArray nombre = leoEn(zip, e.cabecera + kLocal, largoNombre, truncado);
    // Without a trailing descriptor the local header repeats the directory's
    // figures, and some readers go by it alone.
    const bool repite = !(bits & 0x8);
    // A local value of kEn64 counts as matching, since the real value is in the local zip64 extra.
    const auto igual32 = [](quint32 local, quint64 directorio) { return local == kEn64 || local == directorio; };
    if (u32(local, 0) != kFirmaLocal || u16(local, 8) != e.metodo
        || (bits & 0x800 ? QString::fromUtf8(nombre) : QString::fromLatin1(nombre)) != e.nombre
        || (repite && (u32(local, 14) != e.crc || !igual32(u32(local, 18), e.comprimido) || !igual32(u32(local, 22), e.tamanio))))
        throw falla(QStringLiteral("el encabezado de %1 no coincide con su directorio.").arg(e.nombre));
    // The local extra's length comes from the local header, because it need not equal the
    // directory's.
    const quint64 datos = e.cabecera + kLocal + quint64(largoNombre) + quint64(largoExtra);
    if (datos > quint64(zip.size()) || e.comprimido > quint64(zip.size()) - datos || !zip.seek(qint64(datos)))
        throw falla(truncado);

    quint64 resto = e.comprimido;
    quint64 hecho = 0;
    uLong crc = crc32(0, nullptr, 0);
    // Refuses a chunk that would pass the declared size before handing it on, so salida never
    // receives more than e.tamanio bytes. Bytes already handed on are not withdrawn when a later
    // check throws.
    const auto entrego = [&](const char* p, qint64 n) {
        hecho += quint64(n);
        if (hecho > e.tamanio)
            throw falla(QStringLiteral("%1 tiene más datos de los que indica su directorio.").arg(e.nombre));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(p), uInt(n));
        salida(QByteArrayView(p, n));
    };
    const auto leo = [&]() {
        // Reads at most the compressed bytes left, so data past this entry is never consumed.
        const QByteArray b = zip.read(qint64(std::min<quint64>(resto, kTrozo)));
        if (b.isEmpty())
            throw falla(truncado);
        resto -= quint64(b.size());
        return b;
    };

    if (e.metodo == 0) {
        while (resto > 0) {
            const QByteArray b = leo();
            entrego(b.constData(), b.size());
        }
    } else {
        Inflador inf;
        auto fuera = std::make_unique<char[]>(size_t(kTrozo));
        // Declared outside the loop because z.next_in points into it until inflate has used it
        // all.
        QByteArray dentro;
        int rc = Z_OK;
        while (rc != Z_STREAM_END) {
            if (inf.z.avail_in == 0) {
                // Input used up before the stream end means the compressed data was cut short.
                if (resto == 0)
                    throw falla(truncado);
                dentro = leo();
                inf.z.next_in = reinterpret_cast<Bytef*>(dentro.data());
                inf.z.avail_in = uInt(dentro.size());
            }
            inf.z.next_out = reinterpret_cast<Bytef*>(fuera.get());
            inf.z.avail_out = uInt(kTrozo);
            rc = inflate(&inf.z, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END)
                throw falla(QStringLiteral("los datos de %1 no se pueden descomprimir (%2).")
                                .arg(e.nombre, QString::fromLatin1(inf.z.msg ? inf.z.msg : "zlib")));
            if (const qint64 n = kTrozo - qint64(inf.z.avail_out); n > 0)
                entrego(fuera.get(), n);
        }
        // After the stream end, leftover input or unread compressed bytes mean the directory's
        // compressed size disagrees with the stream.
        if (inf.z.avail_in != 0 || resto != 0)
            throw falla(QStringLiteral("los datos de %1 terminan antes de lo que indica su directorio.").arg(e.nombre));
    }
    if (hecho != e.tamanio)
        throw falla(QStringLiteral("%1 mide %2 bytes y su directorio dice %3.").arg(e.nombre).arg(hecho).arg(e.tamanio));
    if (crc != e.crc)
        throw falla(QStringLiteral("el CRC-32 de %1 no coincide con el de su directorio.").arg(e.nombre));
}

} // namespace velda
