/*
 * Parses numbers from Argentine-format text or from numeric QVariants into a sign, integer digits
 * and fraction digits. It rounds, truncates and prints them by editing those digit strings, never
 * through binary arithmetic.
 */
#include "Decimal.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace velda {

namespace {
// Keeps at least one digit: "007" gives "7", and both "000" and "" give "0".
QString sinCerosIzquierda(QString s)
{
    qsizetype i = 0;
    while (i + 1 < s.size() && s[i] == u'0')
        ++i;
    s = s.mid(i);
    return s.isEmpty() ? QStringLiteral("0") : s;
}

// Adds one unit to a string of digits.
QString incremento(QString s)
{
    // Carries from the right: "199" gives "200". An all-nines string grows by one digit, so "99"
    // gives "100".
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        if (s[i] == u'9') {
            s[i] = u'0';
        } else {
            s[i] = QChar(s[i].unicode() + 1);
            return s;
        }
    }
    return u'1' + s;
}
} // namespace

bool esNumerico(const QVariant& valor)
{
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

std::optional<Decimal> Decimal::deTexto(const QString& texto)
{
    // The integer part is either dotted in groups of three or plain digits. "1.23" matches neither
    // and is rejected; "1.234,50" gives 1234 and "50".
    static const QRegularExpression re(QStringLiteral(R"(^\s*(-)?(\d{1,3}(?:\.\d{3})+|\d+)?(?:,(\d+))?\s*$)"));
    const auto m = re.match(texto);
    // At least one part must be present, so "-" or blank text is not a number, while ",5" reads as
    // 0,5.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return std::nullopt;
    Decimal d;
    d.negativo = !m.captured(1).isEmpty();
    QString ent = m.captured(2);
    ent.remove(u'.');
    d.entero = sinCerosIzquierda(ent);
    d.fraccion = m.captured(3);
    return d;
}

std::optional<Decimal> Decimal::deValor(const QVariant& valor)
{
    if (valor.isNull())
        return std::nullopt;
    if (!esNumerico(valor))
        return valor.typeId() == QMetaType::QString ? deTexto(valor.toString()) : std::nullopt;
    Decimal d;
    if (valor.typeId() == QMetaType::Double || valor.typeId() == QMetaType::Float) {
        const double v = valor.toDouble();
        if (!std::isfinite(v))
            return std::nullopt;
        // The shortest text that reads back as the same double: what was stored.
        QString s = QString::number(std::abs(v), 'f', QLocale::FloatingPointShortest);
        d.negativo = v < 0;
        const qsizetype p = s.indexOf(u'.');
        d.entero = sinCerosIzquierda(p < 0 ? s : s.left(p));
        d.fraccion = p < 0 ? QString() : s.mid(p + 1);
    } else if (valor.typeId() == QMetaType::ULongLong || valor.typeId() == QMetaType::ULong) {
        d.entero = QString::number(valor.toULongLong());
    } else {
        const qlonglong v = valor.toLongLong();
        d.negativo = v < 0;
        d.entero = QString::number(v);
        // The sign lives in negativo, so the minus that QString::number wrote is dropped.
        if (d.negativo)
            d.entero.remove(0, 1);
    }
    return d;
}

bool Decimal::esCero() const
{
    if (entero != u"0")
        return false;
    for (QChar c : fraccion)
        if (c != u'0')
            return false;
    return true;
}

Decimal Decimal::absoluto() const
{
    Decimal d = *this;
    d.negativo = false;
    return d;
}

Decimal Decimal::truncado(int decimales) const
{
    Decimal d = *this;
    d.fraccion = fraccion.left(std::max(0, decimales));
    // Truncating -0,004 to two places leaves zero, which must not print as negative.
    if (d.esCero())
        d.negativo = false;
    return d;
}

Decimal Decimal::redondeado(int decimales) const
{
    decimales = std::max(0, decimales);
    Decimal d = truncado(decimales);
    // Worked example: 2,675 to two places truncates to 2,67. The next digit is 5, so "267" becomes
    // "268" and splits into 2 and "68". Likewise, 9,96 to one place turns "99" into "100", giving
    // 10,0.
    if (fraccion.size() > decimales && fraccion[decimales] >= u'5') {
        const QString todo = incremento(d.entero + d.fraccion.leftJustified(decimales, u'0'));
        d.entero = sinCerosIzquierda(todo.left(todo.size() - decimales));
        d.fraccion = todo.right(decimales);
        d.negativo = negativo;
    }
    return d;
}

QString Decimal::digitos(int enteros, int decimales) const
{
    // An integer part longer than enteros is not cut. Example: 5,7 with (3, 2) gives "00570".
    return entero.rightJustified(enteros, u'0') + fraccion.left(decimales).leftJustified(decimales, u'0');
}

QString Decimal::texto() const
{
    QString f = fraccion;
    while (f.endsWith(u'0'))
        f.chop(1);
    QString s = (negativo && !esCero() ? QStringLiteral("-") : QString()) + entero;
    return f.isEmpty() ? s : s + u',' + f;
}

} // namespace velda
