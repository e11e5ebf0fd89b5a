/*
 * Builds the fixed-width text records of a presentation: the 01 header, the 02 and 03 detail rows,
 * the 04 fine and the 90 trailer, plus the checks that find the first bad field of each. Field
 * rules append UTF-8 to a std::string, with byte-level paths for the usual cursor values and a
 * general path through QVariant. Detail records follow constant layout tables that REG_02/REG_03
 * and campoInvalido both walk, so editing a table changes the output and its check together. The
 * document field is built first by documentoREG and handed in as bytes. registroAdmitido then
 * counts characters against the expected width.
 */
#include "Registros.h"

#include "forms/Formats.h"

#include "forms/General.h"
#include "forms/Importe.h"
#include "forms/Validacion.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace velda {

namespace {
// Text form of any value: null gives an empty string, and a number goes through Decimal when it
// parses as one, else through QVariant::toString.
QString textoDe(const QVariant& valor)
{
    if (valor.isNull())
        return {};
    if (esNumerico(valor)) {
        const auto d = Decimal::deValor(valor);
        return d ? d->texto() : valor.toString();
    }
    return valor.toString();
}

// Built once on first use. Each Latin-1 code point maps to its upper case, except that a character
// whose upper case lies beyond Latin-1 maps to itself, so every entry still fits in one Latin-1
// unit.
const std::array<char16_t, 256>& tablaMayusculas()
{
    static const std::array<char16_t, 256> t = [] {
        std::array<char16_t, 256> r{};
        for (int c = 0; c < 256; ++c) {
            const char32_t u = QChar::toUpper(char32_t(c));
            r[size_t(c)] = u <= 0xFF ? char16_t(u) : char16_t(c);
        }
        return r;
    }();
    return t;
}

// Width of the document's type and, when it is not a CUIT, of its number.
constexpr int kLargoTipoDoc = 1;
constexpr int kLargoNroDoc = 11;

// The only way QString text enters the std::string records, so the records are always UTF-8.
void pegoUtf8(std::string& out, const QString& s)
{
    const QByteArray u = s.toUtf8();
    out.append(u.constData(), size_t(u.size()));
}

bool digito(uchar c)
{
    return c >= '0' && c <= '9';
}

// The field rules, appended to a record in UTF-8. The kinds of value a cursor
// gives most (integers, reals, Latin-1 text, stored dates) are written byte by
// byte; anything else takes the general rule through QVariant.

void enteroB(std::string& out, bool negativo, quint64 abs, int largo, int decimales)
{
    // Digits are collected least significant first, then written reversed after the sign and zero
    // padding. Example: -5, largo 3, decimales 1 gives "-0050". A zero value never gets a minus
    // sign.
    char buf[24];
    int n = 0;
    do {
        buf[n++] = char('0' + abs % 10);
        abs /= 10;
    } while (abs);
    if (negativo && !(n == 1 && buf[0] == '0'))
        out += '-';
    if (n < largo)
        out.append(size_t(largo - n), '0');
    while (n)
        out += buf[--n];
    if (decimales > 0)
        out.append(size_t(decimales), '0');
}

// A double written as Decimal::deValor reads it (its 15 significant digits), rounded
// half away from zero, without building a Decimal. False when it cannot.
bool realB(std::string& out, double x, int largo, int decimales)
{
    // Callers fall back to the Decimal path when this returns false. The decimales limit and the
    // 40-byte cap keep the integer digits plus the decimals within the 64-byte buffer d.
    if (!std::isfinite(x) || decimales > 12)
        return false;
    const std::string texto = textoDeReal(std::abs(x));
    if (texto.size() > 40)
        return false;
    const char* buf = texto.data();
    const char* fin = buf + texto.size();
    const char* p = buf;
    const char* punto = std::find(buf, fin, '.');
    // Leading zeros of the integer part are skipped, but at least one digit stays before the
    // point, so "0.5" keeps "0".
    while (p + 1 < punto && *p == '0')
        ++p;
    // The integer digits and the decimals kept, in one run of digits to round.
    char d[64];
    int n = 0;
    for (const char* q = p; q < punto; ++q)
        d[n++] = *q;
    const char* f = punto < fin ? punto + 1 : fin;
    for (int i = 0; i < decimales; ++i)
        d[n++] = f + i < fin ? f[i] : '0';
    // The first dropped decimal decides the rounding. Example: text "12.345", decimales 2 gives d
    // = "1234"; the '5' raises it to "1235", and largo 4 writes "001235".
    if (f + decimales < fin && f[decimales] >= '5') {
        int i = n - 1;
        // A carry runs through trailing nines. When every digit was a nine, a leading '1' is
        // inserted: "9.996" with 2 decimals becomes "1000", which reads as 10.00.
        while (i >= 0 && d[i] == '9')
            d[i--] = '0';
        if (i >= 0) {
            ++d[i];
        } else {
            std::memmove(d + 1, d, size_t(n));
            d[0] = '1';
            ++n;
        }
    }
    const int ent = n - decimales;
    // The sign is judged after rounding, so a value that rounds to zero, like -0.001 with 2
    // decimals, is written without '-'.
    bool cero = true;
    for (int i = 0; i < n && cero; ++i)
        cero = d[i] == '0';
    if (x < 0 && !cero)
        out += '-';
    // Leading zeros of the integer part go (one stays), then it is zero-filled.
    int desde = 0;
    while (desde + 1 < ent && d[desde] == '0')
        ++desde;
    if (ent - desde < largo)
        out.append(size_t(largo - (ent - desde)), '0');
    out.append(d + desde, size_t(n - desde));
    return true;
}

// Rounded half away from zero to `decimales`, the integer part zero-filled to
// `largo`, the decimals without separator; not a number → 0.
void numeroB(std::string& out, const ValorCrudo& v, int largo, int decimales)
{
    // Integers go straight to enteroB. The magnitude is negated in unsigned arithmetic, so the
    // smallest qint64 does not overflow.
    if (v.tipo == Cursor::Kind::Integer) {
        const qint64 x = v.entero;
        enteroB(out, x < 0, x < 0 ? quint64(0) - quint64(x) : quint64(x), largo, decimales);
        return;
    }
    if (v.tipo == Cursor::Kind::Real && realB(out, v.real, largo, decimales))
        return;
    // Anything Decimal cannot read is written as Decimal{} rounded, which the header states is 0.
    const Decimal d = Decimal::deValor(v.variante()).value_or(Decimal{}).redondeado(decimales);
    if (d.negativo && !d.esCero())
        out += '-';
    pegoUtf8(out, d.digitos(largo, decimales));
}

// Upper case, cut or blank-filled to `largo` characters.
void textoB(std::string& out, const ValorCrudo& v, int largo)
{
    // A null value becomes largo blanks.
    if (v.tipo == Cursor::Kind::Null) {
        out.append(size_t(largo), ' ');
        return;
    }
    // A whole number kept as a double (a phone number) reads as its plain digits too.
    const bool realEntero = v.tipo == Cursor::Kind::Real && std::abs(v.real) < 9.0e15 && std::nearbyint(v.real) == v.real;
    if (v.tipo == Cursor::Kind::Integer || realEntero) {
        // Its plain digits, as the regional text of a whole number.
        const qint64 entero = realEntero ? qint64(v.real) : v.entero;
        char buf[24];
        int n = 0;
        quint64 abs = entero < 0 ? quint64(0) - quint64(entero) : quint64(entero);
        do {
            buf[n++] = char('0' + abs % 10);
            abs /= 10;
        } while (abs);
        if (entero < 0)
            buf[n++] = '-';
        int escritos = 0;
        while (n && escritos < largo) {
            out += buf[--n];
            ++escritos;
        }
        if (escritos < largo)
            out.append(size_t(largo - escritos), ' ');
        return;
    }
    // Fast path for text made only of ASCII and the two-byte UTF-8 forms of U+0080..U+00FF (lead
    // byte C2 or C3). Each character is upper-cased through the table and counts as one unit
    // toward largo.
    if (v.tipo == Cursor::Kind::Text) {
        const auto& up = tablaMayusculas();
        const auto* p = reinterpret_cast<const uchar*>(v.texto.data());
        const qsizetype n = v.texto.size();
        const size_t inicio = out.size();
        qsizetype i = 0;
        int unidades = 0;
        bool simple = true;
        while (i < n && unidades < largo) {
            const uchar b = p[i];
            if (b < 0x80) {
                out += char(up[b]);
                ++i;
            } else if ((b == 0xC2 || b == 0xC3) && i + 1 < n && (p[i + 1] & 0xC0) == 0x80) {
                const char16_t u = up[((b & 0x1F) << 6) | (p[i + 1] & 0x3F)];
                if (u < 0x80) {
                    out += char(u);
                } else {
                    out += char(0xC0 | (u >> 6));
                    out += char(0x80 | (u & 0x3F));
                }
                i += 2;
            } else {
                simple = false; // beyond Latin-1, or not valid UTF-8
                break;
            }
            ++unidades;
        }
        if (simple) {
            if (unidades < largo)
                out.append(size_t(largo - unidades), ' ');
            return;
        }
        // On any other byte, the partly written field is discarded and the value takes the general
        // QString path below.
        out.resize(inicio);
    }
    const QVariant q = v.variante();
    const QString s = q.typeId() == QMetaType::QString ? q.toString() : textoDe(q);
    pegoUtf8(out, mayusculas(s.left(largo)).leftJustified(largo, u' '));
}

// yyyymmdd; not a date → "00000000".
void fechaB(std::string& out, const ValorCrudo& v)
{
    // Fast path for text beginning with "yyyy-mm-dd": the dashes and eight digits are checked, the
    // date is validated, and the digits are copied. "2006-01-15" gives "20060115". Anything else
    // goes through fechaDeValor.
    if (v.tipo == Cursor::Kind::Text && v.texto.size() >= 10) {
        const auto* p = reinterpret_cast<const uchar*>(v.texto.data());
        bool ok = p[4] == '-' && p[7] == '-';
        for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
            ok = ok && digito(p[i]);
        if (ok) {
            auto num = [&](int from, int len) {
                int r = 0;
                for (int i = from; i < from + len; ++i)
                    r = r * 10 + (p[i] - '0');
                return r;
            };
            if (QDate::isValid(num(0, 4), num(5, 2), num(8, 2))) {
                out.append(v.texto.data(), 4);
                out.append(v.texto.data() + 5, 2);
                out.append(v.texto.data() + 8, 2);
                return;
            }
        }
    }
    const QDate d = fechaDeValor(v.variante());
    out += d.isValid() ? formatFechaCompacta(d).toStdString() : std::string("00000000");
}

// One value from outside a cursor through a field rule.
template <class Regla> QString campoDe(const QVariant& valor, Regla regla)
{
    // ValorCrudo::de stores the converted bytes in respaldo and takes v's text from them, so
    // respaldo is declared first to stay alive through the rule.
    QByteArray respaldo;
    const ValorCrudo v = ValorCrudo::de(valor, respaldo);
    std::string s;
    regla(s, v);
    return QString::fromStdString(s);
}
// T, N and F apply the record rules to single values outside a cursor. They are used for the 01,
// 04 and 90 records and by formatearCampo.
QString T(const QVariant& v, int largo)
{
    return campoDe(v, [&](std::string& s, const ValorCrudo& x) { textoB(s, x, largo); });
}
QString N(const QVariant& v, int largo, int dec = 0)
{
    return campoDe(v, [&](std::string& s, const ValorCrudo& x) { numeroB(s, x, largo, dec); });
}
QString F(const QVariant& v)
{
    return campoDe(v, [&](std::string& s, const ValorCrudo& x) { fechaB(s, x); });
}

// The column order of each record's values. These enums must match the name lists in
// columnasREG_02 and columnasREG_03, which campoInvalido indexes with the same numbers.
enum Col02 { c2Codigo, c2Nombre, c2TipoDoc, c2Cuit, c2Control, c2Fecha, c2Sucursal, c2Emision, c2Remito, c2Importe };
enum Col02E { e2Codigo, e2Nombre, e2TipoDoc, e2Cuit, e2Control, e2Inicio, e2Fin, e2Porc, e2SupCub, e2SupSemi, e2Regimen, e2Expediente };
enum Col03 {
    c3Codigo,
    c3TipoDom,
    c3TipoDoc,
    c3Cuit,
    c3Control,
    c3Calle,
    c3Numero,
    c3SinNumero,
    c3Ruta,
    c3Km,
    c3Torre,
    c3Piso,
    c3Depto,
    c3Manzana,
    c3Localidad,
    c3Partido,
    c3CPostal,
    c3Provincia,
    c3TelPref,
    c3TelNro,
    c3FaxPref,
    c3FaxNro,
    c3Email,
    c3Observacion,
    c3NroPdo,
    c3NroPda,
    c3DigitoV
};

// The type and the document occupy three consecutive columns in every layout.
static_assert(c2Cuit == c2TipoDoc + 1 && c2Control == c2TipoDoc + 2);
static_assert(e2Cuit == e2TipoDoc + 1 && e2Control == e2TipoDoc + 2);
static_assert(c3Cuit == c3TipoDoc + 1 && c3Control == c3TipoDoc + 2);

// How a field is written.
enum class Clase : char {
    Numero,    // zero-filled to `largo`, then `decimales` digits
    Texto,     // upper case, blank-filled or cut to `largo`
    Fecha,     // yyyymmdd
    Documento, // type (1 digit) and number: the CUIT's digits, or text of 11
    SiNo,      // "S" when the value is 1, else "N"
    Bandera,   // "0" when the value is 0, else "1"
};

// `columna` indexes the record's values; for Documento it is the type's,
// followed by the number and controlCUIT.
struct CampoReg {
    // Index into the record's values; for Documento it also implies the two columns that follow.
    int columna;
    Clase clase;
    int largo;
    int decimales;
};

// The record type and its fields in order: the builder and the check of a
// refused record both walk this one list.
struct DisenoReg {
    const char* tipo;
    std::span<const CampoReg> campos;
};

// One Documento entry stands for the type, number and controlCUIT columns. This is why c2Cuit and
// c2Control, and their counterparts in the other layouts, have no entry of their own.
constexpr CampoReg kCampos02Corralon[] = {
    {c2Codigo, Clase::Numero, 5, 0}, {c2Nombre, Clase::Texto, 50, 0},   {c2TipoDoc, Clase::Documento, 0, 0},
    {c2Fecha, Clase::Fecha, 8, 0},   {c2Sucursal, Clase::Numero, 4, 0}, {c2Emision, Clase::Texto, 8, 0},
    {c2Remito, Clase::Texto, 13, 0}, {c2Importe, Clase::Numero, 8, 1},
};
constexpr CampoReg kCampos02Obra[] = {
    {e2Codigo, Clase::Numero, 5, 0},     {e2Nombre, Clase::Texto, 50, 0},  {e2TipoDoc, Clase::Documento, 0, 0},
    {e2Inicio, Clase::Fecha, 8, 0},      {e2Fin, Clase::Fecha, 8, 0},      {e2Porc, Clase::Numero, 2, 0},
    {e2SupCub, Clase::Numero, 7, 0},     {e2SupSemi, Clase::Numero, 7, 0}, {e2Regimen, Clase::Bandera, 1, 0},
    {e2Expediente, Clase::Texto, 12, 0},
};
constexpr CampoReg kCampos03[] = {
    {c3Codigo, Clase::Numero, 5, 0},      {c3TipoDom, Clase::Numero, 1, 0}, {c3TipoDoc, Clase::Documento, 0, 0},
    {c3Calle, Clase::Texto, 40, 0},       {c3Numero, Clase::Numero, 5, 0},  {c3SinNumero, Clase::SiNo, 1, 0},
    {c3Ruta, Clase::Texto, 6, 0},         {c3Km, Clase::Texto, 6, 0},       {c3Torre, Clase::Texto, 3, 0},
    {c3Piso, Clase::Texto, 3, 0},         {c3Depto, Clase::Texto, 4, 0},    {c3Manzana, Clase::Texto, 3, 0},
    {c3Localidad, Clase::Texto, 40, 0},   {c3Partido, Clase::Numero, 3, 0}, {c3CPostal, Clase::Numero, 8, 0},
    {c3Provincia, Clase::Numero, 2, 0},   {c3TelPref, Clase::Texto, 5, 0},  {c3TelNro, Clase::Texto, 10, 0},
    {c3FaxPref, Clase::Texto, 5, 0},      {c3FaxNro, Clase::Texto, 10, 0},  {c3Email, Clase::Texto, 40, 0},
    {c3Observacion, Clase::Texto, 25, 0}, {c3NroPdo, Clase::Texto, 3, 0},   {c3NroPda, Clase::Texto, 6, 0},
    {c3DigitoV, Clase::Texto, 1, 0},
};

constexpr DisenoReg kREG_02Corralon{"02", kCampos02Corralon};
constexpr DisenoReg kREG_02Obra{"02", kCampos02Obra};
constexpr DisenoReg kREG_03{"03", kCampos03};

// Every field but Documento, which documentoREG writes.
void campo(std::string& out, const CampoReg& c, const ValorCrudo& x)
{
    switch (c.clase) {
    case Clase::Numero:
        numeroB(out, x, c.largo, c.decimales);
        break;
    case Clase::Texto:
        textoB(out, x, c.largo);
        break;
    case Clase::Fecha:
        fechaB(out, x);
        break;
    case Clase::SiNo:
        // comoEntero reads non-integer values through QVariant, so text "1" also counts as yes.
        out += x.comoEntero() == 1 ? 'S' : 'N';
        break;
    case Clase::Bandera:
        out += x.comoEntero() == 0 ? '0' : '1';
        break;
    case Clase::Documento:
        break;
    }
}

// `documento` stands for the Documento field, already built by documentoREG.
void armoRegistro(std::string& out, const DisenoReg& d, const ValorCrudo* v, QByteArrayView documento)
{
    // The record is its two-character type followed by the fields in table order. v is indexed by
    // column, not by position in the table.
    out += d.tipo;
    for (const CampoReg& c : d.campos) {
        if (c.clase == Clase::Documento)
            out.append(documento.data(), size_t(documento.size()));
        else
            campo(out, c, v[c.columna]);
    }
}
} // namespace

// Only characters up to U+00FF change; anything beyond Latin-1 is kept as it is.
QString mayusculas(const QString& texto)
{
    const auto& up = tablaMayusculas();
    QString r = texto;
    for (QChar& c : r)
        if (c.unicode() <= 0xFF)
            c = QChar(up[c.unicode()]);
    return r;
}

// Trims only U+0020 blanks at both ends; tabs and other whitespace stay.
QString recorto(const QString& texto)
{
    qsizetype a = 0, b = texto.size();
    while (a < b && texto[a] == u' ')
        ++a;
    while (b > a && texto[b - 1] == u' ')
        --b;
    return texto.mid(a, b - a);
}

// The type name is matched case-insensitively. CUIT keeps only the digits, with no width applied.
// An unknown type returns the value's plain text.
QString formatearCampo(const QVariant& valor, const QString& tipo, int largo, int decimales)
{
    auto es = [&](QLatin1StringView t) { return tipo.compare(t, Qt::CaseInsensitive) == 0; };
    if (es(QLatin1StringView("TEXTO"))) {
        const QString s = textoDe(valor);
        return T(s.isEmpty() ? QStringLiteral(" ") : s, largo);
    }
    if (es(QLatin1StringView("NUMERO")))
        return N(valor, largo, decimales);
    if (es(QLatin1StringView("FECHA")))
        return F(valor);
    if (es(QLatin1StringView("CUIT")))
        return soloDigitos(textoDe(valor));
    return textoDe(valor);
}

int tipoPresentacion(int djTipo)
{
    // A type of 1 stays 1; every other type, including 0, gives 2.
    return djTipo == 1 ? 1 : 2;
}

namespace {
struct Pieza {
    const char* columna;
    QString texto;
    int ancho;
};

// The header's fields in order, each already formatted.
std::vector<Pieza> piezasREG_01(const Cabecera& c)
{
    // With controlCuit set, only the number's digits are kept before being fitted to 11; otherwise
    // its text is fitted to 11 as it is.
    const FirmanteRegistro& f = c.firmante;
    const QString documento = f.controlCuit ? T(formatearCampo(f.nroDocume, QStringLiteral("CUIT"), 11), 11) : T(f.nroDocume, 11);
    // The piece order is the record's field order, and the widths are what campoInvalidoREG_01
    // measures. The business name is cut to 50 characters, then blank-filled to 80.
    return {{"Aplicativo", T(kAplicativo, 8), 8},
            {"Version", N(kVersionMayor, 5), 5},
            {"Revision", N(kRevision, 3), 3},
            {"Cuit", N(c.cuit, 11), 11},
            {"RazonSocial", T(c.razonSocial.left(50), 80), 80},
            {"Dj_TipoDJ", N(c.tipo, 1), 1},
            {"Dj_NroRectif", N(c.rectif, 2), 2},
            {"Dj_Anio", N(c.anio, 4), 4},
            {"Dj_Periodo", N(c.periodo, 1), 1},
            {"Fir_ApelliyNombre", T(f.apellidoNombre, 30), 30},
            {"Fir_Caracter", N(f.caracter, 2), 2},
            {"Fir_TipoDocume", N(f.tipoDocume, 1), 1},
            {"Fir_NroDocume", documento, 11},
            {"Fir_Email", T(f.email, 50), 50},
            {"TipoRegimen", N(c.actividad == u"C" ? 10 : 9, 2), 2},
            {"Fijo", N(1, 1), 1}};
}

// The fault of one field's text, if any.
std::optional<CampoInvalido> faltaDe(const QString& columna, const QString& texto, int ancho)
{
    // A disallowed character is reported before a wrong width, and it comes with its position
    // shown by muestroCaracter.
    const qsizetype malo = primerCaracterNoAdmitido(texto);
    if (malo >= 0)
        return CampoInvalido{columna, texto, ancho, muestroCaracter(texto, malo)};
    if (texto.size() != ancho)
        return CampoInvalido{columna, texto, ancho, {}};
    return std::nullopt;
}
} // namespace

QString REG_01(const Cabecera& c)
{
    QString r = QStringLiteral("01");
    for (const Pieza& p : piezasREG_01(c))
        r += p.texto;
    return r;
}

std::optional<CampoInvalido> campoInvalidoREG_01(const Cabecera& c)
{
    // Rebuilds the same pieces as REG_01 and returns the first faulty one in record order.
    for (const Pieza& p : piezasREG_01(c))
        if (auto f = faltaDe(QString::fromLatin1(p.columna), p.texto, p.ancho))
            return f;
    return std::nullopt;
}

const QStringList& columnasREG_02(const QString& actividad)
{
    static const QStringList c{QStringLiteral("Com_Codigo"),      QStringLiteral("Com_ApellidoNombre"), QStringLiteral("Com_TipoDocume"),
                               QStringLiteral("Com_CUIT"),        QStringLiteral("controlCUIT"),        QStringLiteral("Com_FechaEmision"),
                               QStringLiteral("Com_NroSucursal"), QStringLiteral("Com_NroEmision"),     QStringLiteral("Com_NroRemito"),
                               QStringLiteral("Com_Importe")};
    static const QStringList e{QStringLiteral("Com_Codigo"),     QStringLiteral("Com_ApellidoNombre"), QStringLiteral("Com_TipoDocume"),
                               QStringLiteral("Com_CUIT"),       QStringLiteral("controlCUIT"),        QStringLiteral("Com_FechaInicio"),
                               QStringLiteral("Com_FechaFin"),   QStringLiteral("Com_PorcEjecucion"),  QStringLiteral("Com_SupCub"),
                               QStringLiteral("Com_SupSemiCub"), QStringLiteral("Com_RegimenPH"),      QStringLiteral("Com_ExpedienteMun")};
    // Any activity other than "C" gets the second list, matching the layout choice in anchoREG_02
    // and campoInvalidoREG_02.
    return actividad == u"C" ? c : e;
}

const QStringList& columnasREG_03()
{
    static const QStringList c = [] {
        QStringList r;
        for (const char* n : {"Com_Codigo", "Djd_TipoDomicilio", "Com_TipoDocume", "Com_CUIT",  "controlCUIT", "t_Calle",
                              "n_Numero",   "b_Sin_Numero",      "n_Ruta",         "t_Km",      "t_Torre",     "t_Piso",
                              "t_Depto",    "t_Manzana",         "n_Localidad",    "n_Partido", "n_CPostal",   "n_Provincia",
                              "n_TelPref",  "n_TelNro",          "n_FaxPref",      "n_FaxNro",  "t_Email",     "t_Observacion",
                              "n_NroPdo",   "n_NroPda",          "n_DigitoV"})
            r << QString::fromLatin1(n);
        return r;
    }();
    return c;
}

ValorCrudo ValorCrudo::de(const Cursor& c, int columna)
{
    const Cursor::Raw r = c.raw(columna);
    return {r.kind, r.integer, r.real, r.text};
}

ValorCrudo ValorCrudo::de(const QVariant& q, QByteArray& respaldo)
{
    ValorCrudo v;
    if (q.isNull())
        return v;
    switch (q.typeId()) {
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        // An unsigned value above the qint64 maximum is not narrowed; it falls to the text path
        // and is written as its digits.
        if (q.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            break; // as its digits
        [[fallthrough]];
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
        v.tipo = Cursor::Kind::Integer;
        v.entero = q.toLongLong();
        return v;
    case QMetaType::Double:
    case QMetaType::Float:
        v.tipo = Cursor::Kind::Real;
        v.real = q.toDouble();
        return v;
    case QMetaType::QByteArray:
        v.tipo = Cursor::Kind::Blob;
        respaldo = q.toByteArray();
        v.texto = respaldo;
        return v;
    default:
        break;
    }
    // Every other type, including dates and strings, becomes its QString text in UTF-8.
    v.tipo = Cursor::Kind::Text;
    respaldo = q.toString().toUtf8();
    v.texto = respaldo;
    return v;
}

qint64 ValorCrudo::comoEntero() const
{
    // Non-integers are converted by QVariant::toLongLong, which yields 0 when the value cannot be
    // read as a number.
    return tipo == Cursor::Kind::Integer ? entero : variante().toLongLong();
}

QVariant ValorCrudo::variante() const
{
    switch (tipo) {
    case Cursor::Kind::Null:
        return {};
    case Cursor::Kind::Integer:
        return QVariant(qlonglong(entero));
    case Cursor::Kind::Real:
        return QVariant(real);
    case Cursor::Kind::Blob:
        return QVariant(texto.toByteArray());
    case Cursor::Kind::Text:
        break;
    }
    return QString::fromUtf8(texto);
}

void documentoREG(std::string& out, const ValorCrudo& tipoDoc, const ValorCrudo& cuit, bool controlCuit)
{
    // The type is always one digit. With controlCuit, only the ASCII digits of the number are
    // kept, so "30-71234567-1" gives "30712345671". The digit count is not forced to 11;
    // campoInvalido checks that width afterwards.
    numeroB(out, tipoDoc, kLargoTipoDoc, 0);
    if (!controlCuit) {
        textoB(out, cuit, kLargoNroDoc);
    } else if (cuit.tipo == Cursor::Kind::Text) {
        // Multi-byte characters are never ASCII digits.
        for (char c : cuit.texto)
            if (digito(uchar(c)))
                out += c;
    } else {
        pegoUtf8(out, soloDigitos(textoDe(cuit.variante())));
    }
}

void REG_02(std::string& out, const ValorCrudo* v, QByteArrayView documento, bool corralon)
{
    armoRegistro(out, corralon ? kREG_02Corralon : kREG_02Obra, v, documento);
}

void REG_03(std::string& out, const ValorCrudo* v, QByteArrayView documento)
{
    armoRegistro(out, kREG_03, v, documento);
}

int anchoREG_02(const QString& actividad)
{
    return actividad == u"C" ? kAnchoREG_02Corralon : kAnchoREG_02Obra;
}

bool registroAdmitido(std::string_view utf8, int ancho)
{
    const auto* p = reinterpret_cast<const uchar*>(utf8.data());
    const size_t n = utf8.size();
    int caracteres = 0;
    // Printable ASCII is accepted. So are two-byte sequences led by C2 (second byte at least A0)
    // or C3. Control characters and anything beyond Latin-1 reject the record. Continuation bytes
    // are skipped because their lead byte was already counted.
    for (size_t i = 0; i < n; ++i) {
        const uchar b = p[i];
        if (b >= 0x20 && b < 0x7F) { // the usual case first
            ++caracteres;
            continue;
        }
        if (b < 0x80) {
            if (b < 0x20 || b == 0x7F)
                return false;
        } else if ((b & 0xC0) == 0x80) {
            continue; // the rest of a character already counted
        } else if (b == 0xC2) {
            if (i + 1 >= n || p[i + 1] < 0xA0) // U+0080..U+009F: control characters
                return false;
        } else if (b != 0xC3) {
            return false; // beyond Latin-1
        }
        ++caracteres;
    }
    // Characters, not bytes, must equal the expected width: "Ñ" counts once despite its two bytes.
    return caracteres == ancho;
}

namespace {
int anchoCampo(const CampoReg& c)
{
    switch (c.clase) {
    case Clase::Numero:
        // Decimals are written without a separator, so a field of largo 8 and 1 decimal is 9
        // characters wide.
        return c.largo + c.decimales;
    case Clase::Texto:
        return c.largo;
    case Clase::Fecha:
        return 8;
    case Clase::Documento:
        return kLargoTipoDoc + kLargoNroDoc;
    case Clase::SiNo:
    case Clase::Bandera:
        return 1;
    }
    return 0;
}

std::optional<CampoInvalido> campoInvalido(const DisenoReg& d, const QStringList& columnas, const ValorCrudo* v, const QString& documento)
{
    for (const CampoReg& c : d.campos) {
        const QString columna = columnas.value(c.columna);
        std::string s;
        // The prebuilt document is split again: its type digit is checked at width 1. The rest is
        // checked at 11 under the next column's name. The type is ASCII, so its byte count equals
        // its character count in documento.
        if (c.clase == Clase::Documento) {
            numeroB(s, v[c.columna], kLargoTipoDoc, 0);
            if (auto f = faltaDe(columna, QString::fromStdString(s), kLargoTipoDoc))
                return f;
            if (auto f = faltaDe(columnas.value(c.columna + 1), documento.mid(qsizetype(s.size())), kLargoNroDoc))
                return f;
            continue;
        }
        // These fields always produce a single ASCII letter or digit, so they cannot fail the
        // check.
        if (c.clase == Clase::SiNo || c.clase == Clase::Bandera)
            continue;
        campo(s, c, v[c.columna]);
        if (auto f = faltaDe(columna, QString::fromStdString(s), anchoCampo(c)))
            return f;
    }
    return std::nullopt;
}
} // namespace

std::optional<CampoInvalido> campoInvalidoREG_02(const ValorCrudo* valores, const QString& actividad, const QString& documento)
{
    return campoInvalido(actividad == u"C" ? kREG_02Corralon : kREG_02Obra, columnasREG_02(actividad), valores, documento);
}

std::optional<CampoInvalido> campoInvalidoREG_03(const ValorCrudo* valores, const QString& documento)
{
    return campoInvalido(kREG_03, columnasREG_03(), valores, documento);
}

QString REG_04(const DatosMulta& m)
{
    // A blank part becomes 0, so it is written as zeros of its width instead of failing the number
    // rule.
    auto caja = [](const QString& s) { return s.trimmed().isEmpty() ? QVariant(0) : QVariant(s.trimmed()); };
    // The parts are 5+1+7+4+4+2 = 23 characters, and the whole is then fitted to 23 as text.
    const QString expediente = N(caja(m.caracteristica), 5) + N(caja(m.tipoExpediente), 1) + N(caja(m.nroExpediente), 7) +
                               N(caja(m.anioExpediente), 4) + N(caja(m.alcance), 4) + T(QStringLiteral("00"), 2);
    return QStringLiteral("04") + N(m.tipo, 1) + F(m.fechaPago) + N(m.nroResolucion, 8) + T(expediente, 23) + m.importe.digitos(8);
}

QString REG_90(int tipo, int cantidad)
{
    // For example, REG_90(2, 15) gives "90020000015".
    return QStringLiteral("90") + N(tipo, 2) + N(cantidad, 7);
}

} // namespace velda
