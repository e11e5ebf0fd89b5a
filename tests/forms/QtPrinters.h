/*
 * Gives googletest readable forms of QString, QDate and QVariant for failure messages, naming
 * invalid dates and null variants as such.
 */
#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <ostream>

// Readable failure messages for Qt values.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QDate& d, std::ostream* os) { *os << (d.isValid() ? d.toString(Qt::ISODate).toStdString() : std::string("(invalid date)")); }
inline void PrintTo(const QVariant& v, std::ostream* os) { *os << (v.isNull() ? std::string("Null") : v.toString().toStdString()); }
