/*
 * Converts dates and times to and from the single text form kept in Date/Time columns, and quotes
 * text for SQL that is built by hand.
 */
#include "JetSql.h"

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
    // Each field is zero-padded, so 5 March 2024 becomes "2024-03-05 00:00:00".
    return QStringLiteral("%1-%2-%3 00:00:00")
        .arg(value.year(), 4, 10, QChar(u'0'))
        .arg(value.month(), 2, 10, QChar(u'0'))
        .arg(value.day(), 2, 10, QChar(u'0'));
}
QString dbTime(const QTime& value)
{
    // A time alone is placed on dayZero, so 14:30 becomes "1899-12-30 14:30:00".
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
        // "2024-03-05" fails the full form and becomes 2024-03-05 00:00. Text that fits neither
        // form stays an invalid QDateTime.
        const QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            dt = QDateTime(d, QTime(0, 0));
    }
    return dt;
}

QString sqlQuote(const QString& text)
{
    QString out = text;
    // "O'Brien" becomes 'O''Brien'.
    out.replace(u'\'', QStringLiteral("''"));
    return u'\'' + out + u'\'';
}

} // namespace velda
