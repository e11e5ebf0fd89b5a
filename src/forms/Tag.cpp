/*
 * Splits the ';'-separated KEY=value configuration text into an ordered list of upper-case keys
 * and their raw values. has and value trim and upper-case the key they are asked for, so lookups
 * ignore case and blanks. modeInList reads a separate list syntax with '%' separators or a leading
 * '!'.
 */
#include "Tag.h"

#include <QStringList>

#include <algorithm>

namespace velda {

namespace {
bool isKeyChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}
} // namespace

Tag::Tag(const QString& text)
{
    const QStringList parts = text.split(u';');
    for (const QString& part : parts) {
        const qsizetype eq = part.indexOf(u'=');
        // Drops items with no '=' and items whose '=' is the first character.
        if (eq <= 0)
            continue;
        // Keys are trimmed and upper-cased, while the value is kept exactly as written, blanks
        // included.
        const QString key = part.left(eq).trimmed().toUpper();
        if (key.isEmpty() || !std::all_of(key.begin(), key.end(), isKeyChar))
            continue;
        // A repeated key is skipped, so the first occurrence wins.
        if (has(key))
            continue;
        items_.append({key, part.mid(eq + 1)});
    }
}

bool Tag::has(const QString& key) const
{
    const QString k = key.trimmed().toUpper();
    for (const auto& item : items_)
        if (item.first == k)
            return true;
    return false;
}

QString Tag::value(const QString& key) const
{
    const QString k = key.trimmed().toUpper();
    for (const auto& item : items_)
        if (item.first == k)
            return item.second;
    return {};
}

QString tagValue(const QString& tag, const QString& key)
{
    return Tag(tag).value(key);
}

bool modeInList(const QString& list, int mode)
{
    const QString l = list.trimmed();
    const QString m = QString::number(mode);
    if (l.isEmpty())
        return false;
    // "!4" matches every mode except 4.
    if (l.startsWith(u'!'))
        return l.mid(1).trimmed() != m;
    // Empty pieces are skipped, so "%1%3%" is the list {1, 3} and "10" is mode 10 alone.
    const QStringList pieces = l.split(u'%', Qt::SkipEmptyParts);
    for (const QString& p : pieces)
        if (p.trimmed() == m)
            return true;
    return false;
}

} // namespace velda
