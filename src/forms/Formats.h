#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace velda {

// Argentine number and date forms (1.234,56 and dd/mm/aaaa), never the machine's locale.

// Amounts are held exact as integer cents.
using Cents = qint64;

// "1.234,56", "1234,5", "1234" → value; thousands points optional; a leading "-" allowed.
// nullopt when the text is not a number.
std::optional<double> parseNumero(const QString& text);
// The same in cents, decimals beyond them rounded half away from zero; *exacto
// (when given) is false when a non-zero one was, so the cents are not what was written.
std::optional<Cents> parseImporte(const QString& text, bool* exacto = nullptr);
// 1234.5 with 2 decimals → "1.234,50" (grouping) or "1234,50".
QString formatNumero(double value, int decimals, bool grouping = true);
QString formatImporte(Cents value, int decimals = 2, bool grouping = true);
double centsToDouble(Cents value);
Cents doubleToCents(double value); // half away from zero

// "dd/mm/aaaa" (also d/m/aaaa) → date; invalid when not a real date.
QDate parseFecha(const QString& text);
QString formatFecha(const QDate& date); // "dd/MM/yyyy"

} // namespace velda
