/*
 * Provides an alphabetical order for Spanish text. Each character gets a primary weight: its
 * letter, with Ñ between N and O, digits below letters and signs below digits. It also gets an
 * accent weight. Two strings compare by the first differing primary weight, and the first accent
 * difference breaks ties. One comparison serves UTF-16 Qt strings and UTF-8 SQLite text through
 * two reader structs. registro installs it as an SQLite collation, and plegado folds text to the
 * uppercase, unaccented form the order sees.
 */
#include "OrdenAlfabetico.h"

#include <sqlite3.h>

#include <array>
#include <cstdint>

namespace velda::orden {

namespace {

// What a character weighs in the comparison: its letter (or kind of sign), then its accent.
struct Peso {
    uint32_t primario = 0;
    uint16_t acento = 0;
};

constexpr uint32_t kSignos = 0x100;
constexpr uint32_t kDigitos = 0x1000;
constexpr uint32_t kLetras = 0x2000;
constexpr uint32_t kOtrasLetras = 0x3000;
constexpr uint32_t kResto = 0x10000; // scripts beyond the Latin ones, after them in their own order

// Latin letters with their accents reach U+024F; past it characters keep their own order.
constexpr char32_t kTabla = 0x250;

uint32_t pesoLetra(char16_t base)
{
    // Letters are four apart to leave room for Ñ: 'A' weighs 0x2000, 'N' 0x2034, Ñ 0x2036 and 'O'
    // 0x2038.
    return kLetras + uint32_t(base - u'A') * 4;
}

Peso calculo(char32_t c)
{
    const QChar q{char16_t(c)};
    Peso p;
    // Ñ is handled first, because its decomposition would otherwise make it an N with an accent.
    if (c == u'Ñ' || c == u'ñ') {
        p.primario = pesoLetra(u'N') + 2;
        return p;
    }
    if (q.isDigit()) {
        // '7' weighs 0x1007.
        p.primario = kDigitos + uint32_t(q.digitValue());
        return p;
    }
    if (q.isSpace()) {
        p.primario = u' ';
        // Tab and no-break space weigh like ' ' and differ from it only as an accent.
        p.acento = c == u' ' ? 0 : 1;
        return p;
    }
    if (q.isLetter()) {
        QChar base = q;
        const QString d = q.decomposition();
        // 'é' decomposes into 'e' plus U+0301, so it weighs as E with accent 0x301. "peso"
        // therefore sorts before "pesó", since accent 0 is less than 0x301.
        if (d.size() >= 2 && d[0].isLetter() && d[1].isMark()) {
            base = d[0];
            p.acento = d[1].unicode();
        }
        const char16_t b = base.toUpper().unicode();
        // Letters with no A–Z base, such as 'ß', come after every Latin letter, in code point
        // order.
        p.primario = b >= u'A' && b <= u'Z' ? pesoLetra(b) : kOtrasLetras + uint32_t(c);
        return p;
    }
    // Signs keep their own order among themselves, below digits; controls below all.
    p.primario = c < 0x20 ? uint32_t(c) : kSignos + uint32_t(c);
    return p;
}

// The table is built once, for the first 0x250 code points.
const std::array<Peso, kTabla> kPesos = [] {
    std::array<Peso, kTabla> t;
    for (char32_t c = 0; c < kTabla; ++c)
        t[c] = calculo(c);
    return t;
}();

inline Peso peso(char32_t c)
{
    // Greek α (U+03B1) weighs 0x103B1, after every character in the table.
    return c < kTabla ? kPesos[c] : Peso{kResto + uint32_t(c), 0};
}

// Characters one at a time out of UTF-16.
struct Utf16 {
    const char16_t* p;
    const char16_t* fin;
    bool termino() const { return p == fin; }
    char32_t siguiente()
    {
        const char16_t c = *p++;
        // An unpaired surrogate is returned as it stands.
        if (QChar::isHighSurrogate(c) && p != fin && QChar::isLowSurrogate(*p))
            return QChar::surrogateToUcs4(c, *p++);
        return c;
    }
};

// Characters one at a time out of UTF-8; a byte that begins no valid sequence
// stands for itself, after every character.
struct Utf8 {
    const unsigned char* p;
    const unsigned char* fin;
    bool termino() const { return p == fin; }
    char32_t siguiente()
    {
        const unsigned char c = *p++;
        if (c < 0x80)
            return c;
        // The lead byte gives the count of continuation bytes: 0xC3 has 1, 0xE2 has 2, 0xF0 has 3.
        // Bytes 0x80–0xC1 and 0xF8 and above begin no sequence.
        int resto = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : -1;
        if (resto < 0 || fin - p < resto)
            return 0x110000 + c;
        // For "é" (C3 A9): 0xC3 & 0x1F gives 0x03, then (0x03 << 6) | 0x29 gives 0xE9.
        char32_t v = c & (0x3F >> resto);
        for (int i = 0; i < resto; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return 0x110000 + c;
            v = (v << 6) | (p[i] & 0x3F);
        }
        p += resto;
        return v;
    }
};

// One pass: the first letter that differs decides; otherwise the first accent.
template <class Lector> int comparoCon(Lector a, Lector b)
{
    int acento = 0;
    for (;;) {
        const bool finA = a.termino(), finB = b.termino();
        if (finA || finB) {
            if (finA && finB)
                break;
            // A prefix sorts first even when an accent differed earlier: "pesó" sorts before
            // "pesos".
            return finA ? -1 : 1;
        }
        const char32_t ca = a.siguiente(), cb = b.siguiente();
        if (ca == cb)
            continue;
        const Peso pa = peso(ca), pb = peso(cb);
        if (pa.primario != pb.primario)
            return pa.primario < pb.primario ? -1 : 1;
        // Only the first accent difference is kept, and it counts only when every letter ties.
        if (!acento && pa.acento != pb.acento)
            acento = pa.acento < pb.acento ? -1 : 1;
    }
    // Case never counts: "casa" and "CASA" compare equal (0).
    return acento;
}

int colacion(void*, int na, const void* a, int nb, const void* b)
{
    // SQLite passes lengths and no terminator, so the bytes are viewed with exactly those lengths.
    return comparoUtf8(std::string_view(static_cast<const char*>(a), size_t(na)),
                       std::string_view(static_cast<const char*>(b), size_t(nb)));
}

} // namespace

int comparo(QStringView a, QStringView b)
{
    return comparoCon(Utf16{a.utf16(), a.utf16() + a.size()}, Utf16{b.utf16(), b.utf16() + b.size()});
}

int comparoUtf8(std::string_view a, std::string_view b)
{
    const auto* pa = reinterpret_cast<const unsigned char*>(a.data());
    const auto* pb = reinterpret_cast<const unsigned char*>(b.data());
    return comparoCon(Utf8{pa, pa + a.size()}, Utf8{pb, pb + b.size()});
}

QString enOrden(const QString& expresion)
{
    return expresion + QStringLiteral(" COLLATE ") + QLatin1StringView(kNombreSql);
}

bool registro(sqlite3* db)
{
    // Must be done on every connection that uses the name; false when SQLite refuses it.
    return sqlite3_create_collation_v2(db, kNombreSql, SQLITE_UTF8, nullptr, colacion, nullptr) == SQLITE_OK;
}

namespace {
template <class Lector> void plegoCon(Lector l, QString& out)
{
    // resize(0) keeps the capacity, so the UTF-8 overload can refill one buffer row after row.
    out.resize(0);
    bool blanco = false;
    while (!l.termino()) {
        const char32_t c = l.siguiente();
        const Peso p = peso(c);
        // Leading spaces are dropped, runs collapse into one, and trailing ones are dropped: "  la
        // casa " becomes "LA CASA".
        if (p.primario == u' ') {
            blanco = !out.isEmpty();
            continue;
        }
        if (blanco)
            out += u' ';
        blanco = false;
        if (p.primario >= kLetras && p.primario < kOtrasLetras)
            out += (p.primario - kLetras) % 4 ? u'Ñ' : QChar(char16_t(u'A' + (p.primario - kLetras) / 4));
        else if (c < 0x10000)
            out += QChar(char16_t(c)).toUpper();
        else
            out += QString::fromUcs4(&c, 1).toUpper();
    }
}
} // namespace

QString plegado(QStringView texto)
{
    QString out;
    out.reserve(texto.size());
    plegoCon(Utf16{texto.utf16(), texto.utf16() + texto.size()}, out);
    return out;
}

void plegado(std::string_view utf8, QString& out)
{
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    plegoCon(Utf8{p, p + utf8.size()}, out);
}

} // namespace velda::orden
