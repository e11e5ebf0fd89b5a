/*
 * Reads amounts from typed text, doubles and stored values into whole tenths, and writes them back
 * as text or digits. Every reading ends in redondeo, which takes whole-number and fraction digit
 * strings and rounds half away from zero to tenths. Text, REAL and stored-text inputs therefore
 * round by one rule. A double is first turned into plain decimal text by textoDeReal, so the
 * rounding acts on its 15 significant decimal digits rather than on its binary value.
 */
#include "Importe.h"

#include "Formats.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace velda {

namespace {

// More whole digits than this and the tenths would not fit in 64 bits.
constexpr qsizetype kMaxEnteros = 15;

bool soloCeros(QStringView s)
{
    // An empty view also counts as all zeros.
    for (QChar c : s)
        if (c != u'0')
            return false;
    return true;
}

// Whole digits and decimals, rounded half away from zero to tenths; nullopt when too large.
std::optional<Importe> redondeo(bool negativo, QStringView entero, QStringView fraccion, bool* exacto)
{
    // Leading zeros are stripped but one digit is kept: "007" becomes "7" and "000" becomes "0".
    while (entero.size() > 1 && entero.front() == u'0')
        entero = entero.mid(1);
    // At most 15 whole digits means the tenths stay below 10^16, which fits in qint64.
    if (entero.size() > kMaxEnteros)
        return std::nullopt;
    qint64 d = 0;
    for (QChar c : entero)
        d = d * 10 + (c.unicode() - u'0');
    // The first decimal becomes the tenth digit; a missing one counts as 0.
    d = d * 10 + (fraccion.isEmpty() ? 0 : fraccion[0].unicode() - u'0');
    const QStringView resto = fraccion.size() > 1 ? fraccion.mid(1) : QStringView();
    // Only the second decimal decides the rounding, and it is applied to the magnitude before the
    // sign. So 12.35 gives 124 tenths, -12.35 gives -124, and 12.349 gives 123.
    if (!resto.isEmpty() && resto[0] >= u'5')
        ++d;
    // exacto is false when any dropped digit is non-zero: for 12.349 it is false, for 12.300 it is
    // true.
    if (exacto)
        *exacto = soloCeros(resto);
    return Importe::deDecimos(negativo ? -d : d);
}

} // namespace

std::string textoDeReal(double valor)
{
    if (!std::isfinite(valor))
        return {};
    // d.dddddddddddddde±x: the 15 digits a double keeps, and where the point goes.
    char buf[40];
    // Fourteen digits after the point give 15 significant digits; the sign is handled separately
    // through abs.
    const auto [fin, ec] = std::to_chars(buf, buf + sizeof buf, std::abs(valor), std::chars_format::scientific, 14);
    if (ec != std::errc())
        return {};
    const char* e = std::find(buf, fin, 'e');
    std::string cifras;
    for (const char* p = buf; p < e; ++p)
        if (*p != '.')
            cifras += *p;
    // The exponent after the 'e': a sign, then digits up to the end of what was written.
    int exponente = 0;
    // Starts after the 'e' and its sign. "1.23450000000000e+03" gives the digits "123450000000000"
    // and exponent 3.
    for (const char* p = e + 2; p < fin; ++p)
        exponente = exponente * 10 + (*p - '0');
    if (e + 1 < fin && e[1] == '-')
        exponente = -exponente;
    std::string entero, fraccion;
    if (exponente >= 0) {
        const size_t n = size_t(exponente) + 1;
        // Pads with zeros when the exponent reaches past the 15 digits: 1e20 takes all 15 digits
        // plus six zeros.
        entero = n >= cifras.size() ? cifras + std::string(n - cifras.size(), '0') : cifras.substr(0, n);
        fraccion = n >= cifras.size() ? std::string() : cifras.substr(n);
    } else {
        entero = "0";
        // For 0.05 the exponent is -2, so one zero goes before the digits and the fraction becomes
        // "05" once trailing zeros are trimmed.
        fraccion = std::string(size_t(-exponente - 1), '0') + cifras;
    }
    while (!fraccion.empty() && fraccion.back() == '0')
        fraccion.pop_back();
    // Zero, -0.0 included, is returned as "0" with no sign.
    if (entero == "0" && fraccion.empty())
        return "0";
    std::string s = valor < 0 ? "-" : "";
    s += entero;
    if (!fraccion.empty())
        s += '.' + fraccion;
    return s;
}

Importe::Lectura Importe::deTexto(QStringView texto, Importe& importe)
{
    const auto d = Decimal::deTexto(texto.toString());
    if (!d)
        return Lectura::NoEsNumero;
    // "1,25" is refused, but "1,50" reads as 15 tenths.
    if (d->fraccion.size() > 1 && !soloCeros(QStringView(d->fraccion).mid(1)))
        return Lectura::MasDeUnDecimal;
    const auto i = redondeo(d->negativo, d->entero, d->fraccion, nullptr);
    // On any failure the importe argument is left unchanged.
    if (!i)
        return Lectura::Excesivo;
    importe = *i;
    return Lectura::Valido;
}

std::optional<Importe> Importe::deReal(double valor, bool* exacto)
{
    const std::string s = textoDeReal(valor);
    if (s.empty())
        return std::nullopt;
    const QString t = QString::fromLatin1(s);
    const bool negativo = t.startsWith(u'-');
    const QStringView cuerpo = QStringView(t).mid(negativo ? 1 : 0);
    const qsizetype punto = cuerpo.indexOf(u'.');
    // textoDeReal writes a '.' decimal point, so the split here is on '.', not ','.
    return redondeo(negativo, punto < 0 ? cuerpo : cuerpo.left(punto), punto < 0 ? QStringView() : cuerpo.mid(punto + 1), exacto);
}

std::optional<Importe> Importe::deAlmacenado(const QVariant& valor, bool* exacto)
{
    // The default is true, so Null, integer and plain-number readings report an exact value.
    if (exacto)
        *exacto = true;
    if (valor.isNull())
        return std::nullopt;
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return deReal(valor.toDouble(), exacto);
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        // A number the engine could not take as one, in the regional form older versions wrote.
        const auto d = Decimal::deTexto(valor.toString());
        if (!d)
            return std::nullopt;
        return redondeo(d->negativo, d->entero, d->fraccion, exacto);
    }
    default: {
        bool ok = false;
        const qlonglong v = valor.toLongLong(&ok);
        // This limit matches kMaxEnteros, so multiplying by 10 cannot overflow.
        if (!ok || v > 999999999999999LL || v < -999999999999999LL)
            return std::nullopt;
        return deDecimos(v * 10);
    }
    }
}

QString Importe::texto(int decimales, bool miles) const
{
    const bool negativo = decimos_ < 0;
    // The magnitude is taken in unsigned arithmetic, which also gives the most negative value a
    // magnitude.
    quint64 d = negativo ? quint64(0) - quint64(decimos_) : quint64(decimos_);
    quint64 entero = d / 10;
    const int decimo = int(d % 10);
    // With no decimals, the tenth rounds half away from zero: 12,5 shows as "13" and -12,5 as
    // "-13".
    if (decimales <= 0 && decimo >= 5)
        ++entero;
    QString e = QString::number(entero);
    if (miles)
        for (qsizetype i = e.size() - 3; i > 0; i -= 3)
            e.insert(i, u'.');
    // A zero magnitude gets no "-".
    QString s = negativo && d != 0 ? QStringLiteral("-") + e : e;
    if (decimales > 0)
        s += u',' + QString::number(decimo) + QString(decimales - 1, u'0');
    return s;
}

QString Importe::digitos(int enteros) const
{
    const quint64 d = decimos_ < 0 ? quint64(0) - quint64(decimos_) : quint64(decimos_);
    // rightJustified pads but never truncates, and the sign is dropped: 1234,5 with five digits
    // gives "012345".
    return QString::number(d / 10).rightJustified(enteros, u'0') + QString::number(d % 10);
}

} // namespace velda
