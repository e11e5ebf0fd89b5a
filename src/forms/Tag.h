#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace velda {

// The configuration text a control carries ("Tag"): items separated by ";",
// each "KEY=value"; keys without regard to case, the first occurrence wins,
// anything else (empty items, a leading "3") ignored.
class Tag {
public:
    Tag() = default;
    explicit Tag(const QString& text);

    bool has(const QString& key) const;
    // Value of the key, empty when the key is missing.
    QString value(const QString& key) const;
    // The keys (upper case) and values in the order they first occur.
    const QList<QPair<QString, QString>>& items() const { return items_; }

private:
    QList<QPair<QString, QString>> items_;
};

// The value of key in the tag text (empty when missing).
QString tagValue(const QString& tag, const QString& key);
// Membership of a mode in a mode list: "10", "%1%3%", "0%1%2%4", "!4"; empty = no mode.
bool modeInList(const QString& list, int mode);

} // namespace velda
