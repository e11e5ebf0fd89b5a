#include "FormaAlmacenada.h"

namespace velda {

namespace {
const QString kStorage = QStringLiteral("yyyy-MM-dd hh:mm:ss");
} // namespace

QString dbDateTime(const QDateTime& value)
{
    return value.isValid() ? value.toString(kStorage) : QString();
}
QString dbDate(const QDate& value)
{
    // Written out directly: a local midnight is slow to build and, where summer time starts at 00:00, does not exist.
    if (!value.isValid())
        return QString();
    int y = 0, m = 0, d = 0;
    value.getDate(&y, &m, &d);
    if (y >= 0 && y <= 9999) {
        // Digit by digit: an import writes a date or two per line.
        QString s = QStringLiteral("0000-00-00 00:00:00");
        QChar* p = s.data();
        const auto dos = [p](int at, int v) {
            p[at] = QChar(char16_t(u'0' + v / 10));
            p[at + 1] = QChar(char16_t(u'0' + v % 10));
        };
        dos(0, y / 100);
        dos(2, y % 100);
        dos(5, m);
        dos(8, d);
        return s;
    }
    return QStringLiteral("%1-%2-%3 00:00:00")
        .arg(value.year(), 4, 10, QChar(u'0'))
        .arg(value.month(), 2, 10, QChar(u'0'))
        .arg(value.day(), 2, 10, QChar(u'0'));
}
QString dbTime(const QTime& value)
{
    return value.isValid() ? QDateTime(dayZero(), value).toString(kStorage) : QString();
}
QDate dayZero()
{
    return QDate(1899, 12, 30);
}

QDateTime parseDbDateTime(const QString& text)
{
    QDateTime dt = QDateTime::fromString(text, kStorage);
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            dt = QDateTime(d, QTime(0, 0));
    }
    return dt;
}

QString sqlQuote(const QString& text)
{
    QString out = text;
    out.replace(u'\'', QStringLiteral("''"));
    return u'\'' + out + u'\'';
}

} // namespace velda
