#include "Formats.h"

#include <QRegularExpression>
#include <cmath>

namespace velda {

std::optional<double> parseNumero(const QString& text)
{
    // Thousands points only in groups of three, a decimal comma at most once.
    static const QRegularExpression re(QStringLiteral(R"(^\s*(-)?(\d{1,3}(?:\.\d{3})+|\d+)?(?:,(\d+))?\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return std::nullopt;
    QString plain = m.captured(2);
    plain.remove(u'.');
    if (plain.isEmpty())
        plain = QStringLiteral("0");
    if (!m.captured(3).isEmpty())
        plain += u'.' + m.captured(3);
    bool ok = false;
    const double v = plain.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return m.captured(1).isEmpty() ? v : -v;
}

std::optional<Cents> parseImporte(const QString& text, bool* exacto)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*(-)?(\d{1,3}(?:\.\d{3})+|\d+)?(?:,(\d+))?\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return std::nullopt;
    QString whole = m.captured(2);
    whole.remove(u'.');
    if (whole.size() > 15)
        return std::nullopt;
    QString frac = m.captured(3);
    // Round the decimals beyond the cents half away from zero, in decimal.
    Cents cents = whole.toLongLong() * 100 + (frac + QStringLiteral("00")).left(2).toLongLong();
    if (frac.size() > 2 && frac[2] >= u'5')
        ++cents;
    if (exacto)
        *exacto = frac.mid(2).count(u'0') == frac.mid(2).size();
    return m.captured(1).isEmpty() ? cents : -cents;
}

QString formatImporte(Cents value, int decimals, bool grouping)
{
    const bool negative = value < 0;
    qint64 v = negative ? -value : value;
    // value is in cents; present it with the asked decimals (rounded half away from zero).
    qint64 scaled;
    if (decimals >= 2) {
        scaled = v;
        for (int i = 2; i < decimals; ++i)
            scaled *= 10;
    } else {
        qint64 div = decimals == 1 ? 10 : 100;
        scaled = (v + div / 2) / div;
    }
    qint64 pow = 1;
    for (int i = 0; i < decimals; ++i)
        pow *= 10;
    QString whole = QString::number(scaled / pow);
    if (grouping)
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, u'.');
    QString out = whole;
    if (decimals > 0)
        out += u',' + QString::number(scaled % pow).rightJustified(decimals, u'0');
    return negative && scaled != 0 ? u'-' + out : out;
}

QString formatNumero(double value, int decimals, bool grouping)
{
    // Through cents-like scaled integers to avoid the binary rounding of 0,5 cases.
    const double factor = std::pow(10.0, decimals);
    const double scaled = std::round(std::abs(value) * factor + 1e-9 * factor);
    const qint64 whole = qint64(scaled / factor);
    const qint64 frac = qint64(scaled - double(whole) * factor);
    QString w = QString::number(whole);
    if (grouping)
        for (qsizetype i = w.size() - 3; i > 0; i -= 3)
            w.insert(i, u'.');
    QString out = w;
    if (decimals > 0)
        out += u',' + QString::number(frac).rightJustified(decimals, u'0');
    return value < 0 && scaled != 0 ? u'-' + out : out;
}

double centsToDouble(Cents value)
{
    return double(value) / 100.0;
}

Cents doubleToCents(double value)
{
    return Cents(value < 0 ? std::ceil(value * 100.0 - 0.5 - 1e-7) : std::floor(value * 100.0 + 0.5 + 1e-7));
}

QDate parseFecha(const QString& text)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4})\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return {};
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

QString formatFecha(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace velda
