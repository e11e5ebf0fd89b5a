/*
 * Writes an ISO-8859-1 XML document through libxml2's text writer, whose output buffer hands the
 * encoded bytes to a QFile through escribir. Most calls go through the library. elementoSimple
 * from UTF-8 text first flushes the library and then gathers Latin-1 bytes itself in crudo_. Every
 * other call empties crudo_ with vuelcoCrudo before it writes, which keeps both streams in file
 * order. A failed write sets fallo_ and errno_, and check turns them into an exception. cerrar
 * ends the document; the destructor only frees the writer.
 */
#include "XmlWriter.h"

#include "store/Error.h"
#include "store/OutputFile.h"

#include <array>
#include <cerrno>
#include <cstring>

#include <libxml/encoding.h>
#include <libxml/xmlwriter.h>

namespace velda {

namespace {
const xmlChar* x(const QByteArray& b)
{
    return reinterpret_cast<const xmlChar*>(b.constData());
}
} // namespace

int XmlWriter::escribir(void* ctx, const char* buffer, int len)
{
    auto* self = static_cast<XmlWriter*>(ctx);
    // Cleared so errno_ holds the error of this write, not an older one.
    errno = 0;
    if (self->file_.write(buffer, len) != len) {
        self->errno_ = errno;
        self->fallo_ = true;
        // The library sees the failure, and fallo_ makes check throw even when the library call
        // itself reports success.
        return -1;
    }
    return len;
}

// The file stays open: cerrar flushes and closes it.
int XmlWriter::cerrarSalida(void*)
{
    return 0;
}

XmlWriter::XmlWriter(const QString& path) : path_(path), file_(path)
{
    errno = 0;
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw errorEscritura(path, errno, file_.errorString());
    xmlCharEncodingHandlerPtr latin1 = xmlFindCharEncodingHandler("ISO-8859-1");
    xmlOutputBufferPtr out = latin1 ? xmlOutputBufferCreateIO(&XmlWriter::escribir, &XmlWriter::cerrarSalida, this, latin1) : nullptr;
    if (!out)
        throw Error(err::Io, QStringLiteral("No se pudo preparar el documento XML %1.").arg(path));
    // Written by hand: the library would spell the encoding's name in upper case.
    if (xmlOutputBufferWriteString(out, "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n") < 0) {
        xmlOutputBufferClose(out);
        throw errorEscritura(path, errno_, file_.errorString());
    }
    // From here the writer owns out and frees it in xmlFreeTextWriter.
    writer_ = xmlNewTextWriter(out);
    if (!writer_) {
        xmlOutputBufferClose(out);
        throw Error(err::Io, QStringLiteral("No se pudo preparar el documento XML %1.").arg(path));
    }
}

XmlWriter::~XmlWriter()
{
    if (writer_)
        xmlFreeTextWriter(writer_);
}

void XmlWriter::check(int rc)
{
    // fallo_ also catches a write that failed inside a call whose return code was not checked.
    if (rc < 0 || fallo_)
        throw errorEscritura(path_, errno_, file_.errorString());
}

void XmlWriter::inicio(const QString& nombre)
{
    vuelcoCrudo();
    check(xmlTextWriterStartElement(writer_, x(nombre.toUtf8())));
}

void XmlWriter::atributo(const QString& nombre, const QString& valor)
{
    vuelcoCrudo();
    check(xmlTextWriterWriteAttribute(writer_, x(nombre.toUtf8()), x(valor.toUtf8())));
}

void XmlWriter::texto(const QString& texto)
{
    vuelcoCrudo();
    if (!texto.isEmpty())
        check(xmlTextWriterWriteString(writer_, x(texto.toUtf8())));
}

void XmlWriter::cdata(const QString& texto)
{
    vuelcoCrudo();
    // A CDATA section can hold neither "]]>" nor a character the encoding lacks;
    // those go out as separate pieces so the text reads back the same.
    QString tramo;
    auto vuelco = [&] {
        if (!tramo.isEmpty())
            check(xmlTextWriterWriteCDATA(writer_, x(tramo.toUtf8())));
        tramo.clear();
    };
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        // Example "a]]>b": "a]]" goes out as one CDATA section, ">" as escaped text, then "b" as a
        // second section. Characters above 0xFF go out as text, which the encoder turns into
        // references.
        if (c.unicode() > 0xFF || (c == u'>' && tramo.endsWith(QStringLiteral("]]")))) {
            vuelco();
            qsizetype n = 1;
            // A surrogate pair goes out as one character; a high surrogate at the very end goes
            // out alone.
            if (c.isHighSurrogate() && i + 1 < texto.size())
                n = 2;
            check(xmlTextWriterWriteString(writer_, x(texto.mid(i, n).toUtf8())));
            i += n - 1;
        } else {
            tramo += c;
        }
    }
    vuelco();
}

void XmlWriter::fin()
{
    vuelcoCrudo();
    check(xmlTextWriterEndElement(writer_));
}

void XmlWriter::elemento(const QString& nombre, const QString& texto)
{
    inicio(nombre);
    this->texto(texto);
    fin();
}

void XmlWriter::elemento(const QByteArray& nombreUtf8, const QString& texto)
{
    vuelcoCrudo();
    check(xmlTextWriterStartElement(writer_, x(nombreUtf8)));
    this->texto(texto);
    fin();
}

void XmlWriter::elementoSimple(const QByteArray& nombreUtf8, const QString& texto)
{
    vuelcoCrudo();
    // An empty text takes the library path, so the element gets the <A/> form.
    if (texto.isEmpty()) {
        elemento(nombreUtf8, texto);
        return;
    }
    QByteArray b;
    // Text plus the name twice plus the 5 bytes of <, >, </ and >. UTF-8 may be longer, so this is
    // only a hint.
    b.reserve(texto.size() + 2 * nombreUtf8.size() + 8);
    b += '<';
    b += nombreUtf8;
    b += '>';
    const QByteArray u = texto.toUtf8();
    // '\r' is written as &#13; because an XML reader would otherwise normalize it into a line
    // feed.
    static const char* const especiales = "&<>\r";
    if (std::strpbrk(u.constData(), especiales) == nullptr) {
        b += u;
    } else {
        for (char c : u) {
            switch (c) {
            case '&':
                b += "&amp;";
                break;
            case '<':
                b += "&lt;";
                break;
            case '>':
                b += "&gt;";
                break;
            case '\r':
                b += "&#13;";
                break;
            default:
                b += c;
            }
        }
    }
    b += "</";
    b += nombreUtf8;
    b += '>';
    // Raw output still goes through the document's encoder.
    check(xmlTextWriterWriteRawLen(writer_, x(b), int(b.size())));
}

void XmlWriter::vuelcoCrudo()
{
    // Any library call may leave buffered output, so the next fast elementoSimple has to flush the
    // library again.
    sincronizado_ = false;
    if (crudo_.empty())
        return;
    if (file_.write(crudo_.data(), qint64(crudo_.size())) != qint64(crudo_.size()))
        fallo_ = true;
    crudo_.clear();
    // Throws here when the write above failed.
    check(0);
}

namespace {
// How a byte of a Latin-1 text in UTF-8 is written: as it is, as a reference,
// as the lead of a two-byte character, or not at all by the fast path.
enum Byte : uchar { Tal, Referencia, Lider, Otro };
// Bytes below 0x80 are Tal except the four that need a reference. 0xC2 and 0xC3 lead the two-byte
// UTF-8 forms of U+0080 to U+00FF. Every other byte from 0x80 up is Otro.
const std::array<uchar, 256>& clasesDeByte()
{
    static const std::array<uchar, 256> t = [] {
        std::array<uchar, 256> r{};
        for (int c = 0x80; c < 256; ++c)
            r[size_t(c)] = Otro;
        r[0xC2] = r[0xC3] = Lider;
        for (uchar c : {'&', '<', '>', '\r'})
            r[c] = Referencia;
        return r;
    }();
    return t;
}
const char* referencia(uchar c)
{
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    default:
        // '\r' is the only other byte classed Referencia.
        return "&#13;";
    }
}
} // namespace

void XmlWriter::elementoSimple(const QByteArray& nombreUtf8, QByteArrayView textoUtf8)
{
    const auto* p = reinterpret_cast<const uchar*>(textoUtf8.data());
    const qsizetype n = textoUtf8.size();
    if (n == 0) {
        elementoSimple(nombreUtf8, QString());
        return;
    }
    if (!sincronizado_) {
        // Closes a pending start tag and empties the library's buffers, so what
        // follows lands after them.
        check(xmlTextWriterWriteRawLen(writer_, x(QByteArray("")), 0));
        check(xmlTextWriterFlush(writer_));
        sincronizado_ = true;
        crudo_.reserve(1 << 20);
    }
    const size_t inicio = crudo_.size();
    crudo_ += '<';
    crudo_.append(nombreUtf8.constData(), size_t(nombreUtf8.size()));
    crudo_ += '>';
    const auto& clase = clasesDeByte();
    const char* s = textoUtf8.data();
    qsizetype tramo = 0; // start of the bytes that go as they are
    for (qsizetype i = 0;;) {
        // Skips the run of bytes copied unchanged; the run is appended in one piece below.
        while (i < n && clase[p[i]] == Tal)
            ++i;
        crudo_.append(s + tramo, size_t(i - tramo));
        if (i == n)
            break;
        const uchar c = p[i];
        if (clase[c] == Referencia) {
            crudo_ += referencia(c);
            ++i;
        } else if (clase[c] == Lider && i + 1 < n && (p[i + 1] & 0xC0) == 0x80) {
            // Example: "é" is C3 A9, and ((0xC3 & 0x1F) << 6) | (0xA9 & 0x3F) = 0xC0 | 0x29 =
            // 0xE9, its Latin-1 byte.
            crudo_ += char(((c & 0x1F) << 6) | (p[i + 1] & 0x3F));
            i += 2;
        } else {
            // Beyond Latin-1, or not valid UTF-8: the library's encoder takes it.
            crudo_.resize(inicio);
            elementoSimple(nombreUtf8, QString::fromUtf8(textoUtf8));
            return;
        }
        tramo = i;
    }
    crudo_ += "</";
    crudo_.append(nombreUtf8.constData(), size_t(nombreUtf8.size()));
    crudo_ += '>';
    // crudo_ goes to the file once it reaches 512 KiB. A smaller amount waits for vuelcoCrudo or
    // cerrar.
    if (crudo_.size() >= (1u << 19)) {
        if (file_.write(crudo_.data(), qint64(crudo_.size())) != qint64(crudo_.size())) {
            fallo_ = true;
            check(0);
        }
        crudo_.clear();
    }
}

qint64 XmlWriter::cerrar()
{
    vuelcoCrudo();
    check(xmlTextWriterEndDocument(writer_));
    check(xmlTextWriterFlush(writer_));
    // Freeing the writer also closes its output buffer, which can still write, so fallo_ is read
    // only after this.
    xmlFreeTextWriter(writer_);
    writer_ = nullptr;
    errno = 0;
    if (fallo_ || !file_.flush()) {
        // errno_ comes first because it belongs to the write that failed; a failed flush leaves
        // only errno.
        const int e = errno_ ? errno_ : errno;
        throw errorEscritura(path_, e, file_.errorString());
    }
    // The size is read before the file is closed.
    const qint64 size = file_.size();
    file_.close();
    return size;
}

} // namespace velda
