/*
 * Overloads GoogleTest's PrintTo hook so that QString, QDate, QVariant and velda::Importe values
 * show as readable text in failure messages; the Importe overload sits in namespace velda so that
 * argument-dependent lookup finds it.
 */
#pragma once

// Lets GoogleTest print Qt values as text in failure messages.
#include <QDate>
#include <QString>
#include <QVariant>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QDate& d, std::ostream* os)
{
    *os << (d.isValid() ? d.toString(Qt::ISODate).toStdString() : std::string("(invalid date)"));
}
inline void PrintTo(const QVariant& v, std::ostream* os)
{
    if (v.isNull())
        *os << "Null";
    else
        *os << v.typeName() << '(' << v.toString().toStdString() << ')';
}

#include "forms/Importe.h"

namespace velda {
inline void PrintTo(Importe i, std::ostream* os)
{
    *os << i.texto().toStdString();
}
} // namespace velda
