#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace velda {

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

} // namespace velda
