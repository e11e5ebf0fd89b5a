#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace velda {

// One storage form for every Date/Time column: "yyyy-MM-dd hh:mm:ss". A time
// alone sits on day zero (30/12/1899), where the stored files keep it.
QString dbDateTime(const QDateTime& value);
QString dbDate(const QDate& value);
QString dbTime(const QTime& value);
// Reads the storage form (or a bare "yyyy-MM-dd"); invalid when it is neither.
QDateTime parseDbDateTime(const QString& text);
QDate dayZero();

// A text constant for SQL built from our own values: single quotes, inner ones doubled.
QString sqlQuote(const QString& text);

} // namespace velda
