#pragma once

#include "store/Database.h"
#include "store/SharedTypes.h"

#include <QRect>
#include <QString>

namespace velda {

// An ASCII digit, the only kind numbers, documents and codes are written with.
constexpr bool esDigito(QChar c)
{
    return c >= u'0' && c <= u'9';
}
// Every character is an ASCII digit (an empty text too).
bool todoDigitos(QStringView texto);
// One to fifteen ASCII digits: a whole number that every reading of numbers gives exactly.
bool cifrasExactas(QStringView texto);
// The characters "0" to "9" of the text, in order.
QString soloDigitos(const QString& text);

// Key filter of name fields: the upper-case form of the key (code page 1252)
// when it is allowed in a name, else 0.
int filtroNombre(int keyCode);
// True when every character of the text passes filtroNombre.
bool nombreValido(const QString& text, QChar* firstBad = nullptr);
// Position of the first character filtroNombre drops; -1 when none.
qsizetype primerCaracterNoNombre(const QString& text);
// The text as a field with that filter holds it: each character it takes in its
// upper case, any other left as it is (for the check that refuses it to name).
QString comoNombre(const QString& text);

// The declaration condition over the six key columns, optionally prefixed with
// a table name, values bound.
Condition condicionDeclaracion(const DeclarationKey& key, const QString& tabla = {});

// A fine-payment declaration holds fines only: its detail records, their
// addresses, imports and presentation are refused with this message.
inline const QString kSoloMultas = QStringLiteral("Una declaración jurada de Pago de multas sólo admite multas.");
// Throws Error::rule(kSoloMultas) for a fine-payment declaration.
void exijoDeclaracionConDetalle(const DeclarationKey& key);

// The rule of every declaration key: a rectification (type 2) carries a number
// from 1 to 32767, any other type none (0). Throws an ErrorDeCampo of the number
// (declaracion::Campo::Rectif).
void exijoClaveValida(const DeclarationKey& key);
namespace declaracion {
inline const QString kRectifInvalida = QStringLiteral("El Número de Rectificativa debe ser un número entero entre 1 y 32767.");
}

// Window placement: (screen − window) / divisors.
QPoint centroVentana(const QRect& screen, const QSize& window, int horizontal, int vertical);

// A report formula carrying a text: name + "='" + text + "'", each quote of the
// text written so the report engine reads it back as that quote.
QString asignoFormula(const QString& nombreFormula, const QString& valor);

} // namespace velda
