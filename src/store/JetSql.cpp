#include "JetSql.h"

#include <QRegularExpression>

namespace velda {

namespace {
const QString kStorage = QStringLiteral("yyyy-MM-dd hh:mm:ss");

// "mm/dd/yyyy" with an optional "hh:mm[:ss]", as Jet date constants are written.
QString jetDateConstant(const QString& inner)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$)"));
    const auto m = re.match(inner);
    if (!m.hasMatch())
        return {};
    const QDate d(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    const QTime t(m.captured(4).isEmpty() ? 0 : m.captured(4).toInt(), m.captured(5).isEmpty() ? 0 : m.captured(5).toInt(),
                  m.captured(6).isEmpty() ? 0 : m.captured(6).toInt());
    if (!d.isValid() || !t.isValid())
        return {};
    return sqlQuote(QDateTime(d, t).toString(kStorage));
}

// CDate reads its text under the system's fixed regional form dd/mm/yyyy.
QString cdateConstant(const QString& text)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4})\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return QStringLiteral("NULL");
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    return d.isValid() ? sqlQuote(dbDate(d)) : QStringLiteral("NULL");
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

bool matchWordAt(const QString& s, qsizetype i, QStringView word)
{
    if (i > 0 && isWordChar(s[i - 1]))
        return false;
    if (s.size() - i < word.size() || QStringView(s).mid(i, word.size()).compare(word, Qt::CaseInsensitive) != 0)
        return false;
    const qsizetype end = i + word.size();
    return end >= s.size() || !isWordChar(s[end]);
}

qsizetype skipSpaces(const QString& s, qsizetype i)
{
    while (i < s.size() && s[i].isSpace())
        ++i;
    return i;
}

// Index just past the quoted literal that starts at i (quote doubled inside).
qsizetype literalEnd(const QString& s, qsizetype i)
{
    const QChar q = s[i];
    ++i;
    while (i < s.size()) {
        if (s[i] == q) {
            if (i + 1 < s.size() && s[i + 1] == q) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return i;
}

QString unquote(QStringView literal)
{
    QString inner = literal.mid(1, literal.size() - 2).toString();
    inner.replace(QStringLiteral("''"), QStringLiteral("'"));
    return inner;
}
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

QString translateJet(const QString& sql)
{
    QString out;
    out.reserve(sql.size() + 16);
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"' || c == u'[') {
            const qsizetype end = c == u'[' ? sql.indexOf(u']', i) + 1 : literalEnd(sql, i);
            const qsizetype stop = end <= 0 ? sql.size() : end;
            out += QStringView(sql).mid(i, stop - i);
            i = stop;
            continue;
        }
        // Comments pass through untouched, like literals.
        if (c == u'-' && i + 1 < sql.size() && sql[i + 1] == u'-') {
            const qsizetype eol = sql.indexOf(u'\n', i);
            const qsizetype stop = eol < 0 ? sql.size() : eol;
            out += QStringView(sql).mid(i, stop - i);
            i = stop;
            continue;
        }
        if (c == u'/' && i + 1 < sql.size() && sql[i + 1] == u'*') {
            const qsizetype close = sql.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype stop = close < 0 ? sql.size() : close + 2;
            out += QStringView(sql).mid(i, stop - i);
            i = stop;
            continue;
        }
        if (c == u'#') {
            const qsizetype close = sql.indexOf(u'#', i + 1);
            if (close > i) {
                const QString lit = jetDateConstant(sql.mid(i + 1, close - i - 1));
                if (!lit.isEmpty()) {
                    out += lit;
                    i = close + 1;
                    continue;
                }
            }
        }
        if (matchWordAt(sql, i, u"DELETE")) {
            const qsizetype star = skipSpaces(sql, i + 6);
            if (star < sql.size() && sql[star] == u'*') {
                out += sql.mid(i, 6);
                i = star + 1;
                continue;
            }
        }
        if (matchWordAt(sql, i, u"CDate")) {
            qsizetype p = skipSpaces(sql, i + 5);
            if (p < sql.size() && sql[p] == u'(') {
                p = skipSpaces(sql, p + 1);
                if (p < sql.size() && sql[p] == u'\'') {
                    const qsizetype litEnd = literalEnd(sql, p);
                    const qsizetype close = skipSpaces(sql, litEnd);
                    if (close < sql.size() && sql[close] == u')') {
                        out += cdateConstant(unquote(QStringView(sql).mid(p, litEnd - p)));
                        i = close + 1;
                        continue;
                    }
                }
            }
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace velda
