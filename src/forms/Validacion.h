#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace velda {

// True when the text (trimmed, 11 digits) is a CUIT with an allowed prefix
// (20, 23, 24, 27, 30, 33, 34), a body other than "0" and a right check digit.
bool validarCuit(const QString& text);

// What every check of a document number says of a wrong one.
inline const QString kDocumentoIncorrecto = QStringLiteral("El número de documento ingresado es incorrecto.");

// "30712345671" (dashes or not) → "30-71234567-1"; other texts come back trimmed.
QString formatCuit(const QString& text);

constexpr int kBackspace = 8;

struct TeclaResult {
    QString text;
    int caret = 0;
};

// Key filter of a number entry with the decimal comma: the entry's text after
// the key (Backspace = kBackspace) when it is still a number within maxInt
// integer digits and maxDec decimals, else nullopt (the entry stays as it was).
std::optional<TeclaResult> teclaNumerica(const QString& text, int selStart, int selLength, int key, int maxInt, int maxDec);

// Characters the presentation documents can carry: printable Latin-1 (no
// control characters, nothing beyond U+00FF).
bool caracterAdmitido(char32_t c);
// Position of the first character of the text the documents cannot carry; -1 when none.
qsizetype primerCaracterNoAdmitido(const QString& text);
// How a message shows a character: itself when printable, else its code.
QString muestroCaracter(const QString& text, qsizetype pos);

// The messages of a refused field, the same whoever enters it (screen, command line, import).
// "El valor debe estar entre 1 y 9999999." / "... no puede ser menor que ..." / "... mayor que ...",
// as the number entries say them (decimales: digits shown after the comma).
QString mensajeRango(std::optional<double> minimo, std::optional<double> maximo, int decimales = 0);
// "El campo Calle admite hasta 40 caracteres."
QString mensajeLargo(const QString& etiqueta, int largo);
// "El campo Calle contiene un caracter no válido: 'código 7'."
QString mensajeCaracter(const QString& etiqueta, const QString& caracter);
// "El campo Teléfono admite sólo dígitos."
QString mensajeDigitos(const QString& etiqueta);
// "El campo Importe total de la factura admite un solo decimal." / "... admite hasta 2 decimales."
QString mensajeDecimales(const QString& etiqueta, int decimales);

// Empty, or one "@" with text before it and a dotted domain after it, no blanks.
bool emailValido(const QString& address);
inline const QString kEmailIncorrecto = QStringLiteral("La dirección de correo electrónico ingresada es incorrecta.");

// A stored flag as the engines wrote it (-1/1/0, "True"/"Si"...) → bool.
bool flagValue(const QVariant& v);

} // namespace velda
