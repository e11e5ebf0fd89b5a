#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace velda {

// Argentine number and date forms (1.234,56 and dd/mm/aaaa), never the machine's locale.

// A number held as its decimal digits, so that rounding and zero filling work
// on what the user typed and not on its binary approximation, and an 11-digit
// CUIT never overflows.
struct Decimal {
    bool negativo = false;
    QString entero = QStringLiteral("0"); // digits, without leading zeros
    QString fraccion;                     // digits after the decimal separator

    // The Argentine form: "1.234,5", "1234,5", "001", "-3" (thousands points in
    // groups of three).
    static std::optional<Decimal> deTexto(const QString& texto);
    // Numbers as they are; texts in the Argentine form; anything else is not a
    // number.
    static std::optional<Decimal> deValor(const QVariant& valor);

    bool esCero() const;
    Decimal absoluto() const;
    Decimal redondeado(int decimales) const; // half away from zero
    Decimal truncado(int decimales) const;
    // Integer part zero-filled to at least `enteros` digits, then exactly
    // `decimales` digits.
    QString digitos(int enteros, int decimales) const;
    // The regional text: decimal comma, no thousands points, no trailing zeros.
    QString texto() const;
};

bool esNumerico(const QVariant& valor);

// "1.234,56", "1234,5", "1234" → value; thousands points optional; a leading "-" allowed.
// nullopt when the text is not a number.
std::optional<double> parseNumero(const QString& text);
// The number a typed text starts with, as the address and detail fields read
// it ("0012" → 12, "35abc" → 35, "" → 0): leading blanks skipped, a sign, a
// "." for decimals, blanks inside skipped.
double numeroInicial(QStringView text);
// A date column's value as a query hands it over (QDate, QDateTime, the stored
// "yyyy-MM-dd hh:mm:ss" or "dd/mm/aaaa"); invalid when it is none of them.
QDate fechaDeValor(const QVariant& valor);
// A stored "yyyy-MM-dd" as the engine hands it over, read as QVariant::toDate reads
// a text; invalid when it is not one.
QDate fechaIso(QStringView texto);
// 1234.5 with 2 decimals → "1.234,50" (grouping) or "1234,50".
QString formatNumero(double value, int decimals, bool grouping = true);

// How a day-month-year text may be written.
enum class FormaFecha {
    Pantalla,    // "dd/mm/aaaa", also "d/m/aaaa": what the entries and the options take
    Importacion, // also "-" between the parts, and a year of one or two digits (below 30: 20xx)
};
// The date the text names, blanks around aside; invalid when it is not a real date.
QDate parseFecha(QStringView text, FormaFecha forma = FormaFecha::Pantalla);
QString formatFecha(const QDate& date); // "dd/MM/yyyy"
// The stored form of a date column as the engine hands it back as text
// ("yyyy-MM-dd", optionally " hh:mm:ss"); invalid for any other text.
QDateTime fechaHoraAlmacenada(const QString& texto);
// "dd/mm/aaaa" (also d/m/aaaa), optionally followed by a time "hh:mm[:ss]",
// blanks around allowed: the date; invalid otherwise.
QDate fechaDeTextoConHora(const QString& texto);
// The date alone when the time is midnight, else "dd/mm/aaaa hh:mm:ss".
QString formatFechaHora(const QDateTime& fechaHora);
// "yyyymmdd", the form the presentation's records carry; empty when not a date.
QString formatFechaCompacta(const QDate& date);

} // namespace velda
