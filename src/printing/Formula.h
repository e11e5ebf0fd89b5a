#pragma once

#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace velda::impresion {

// One named formula as a caller writes it: name "=" expression. The expression
// is text literals in single or double quotes (a doubled quote stands for
// itself), numbers, and toText(expression), joined by "+".
struct Formula {
    QString nombre;
    QString valor;
};

// nullopt when the text is not a well-formed formula.
std::optional<Formula> leoFormula(const QString& texto);

// One condition of a selection formula: {tabla.campo} = value.
struct Condicion {
    QString tabla;
    QString campo;
    QVariant valor; // text or whole number, always bound as a parameter
};

// Reads "{t.c} = 'x' and {t.c} = 12 And ..." into its conditions; an empty or
// blank text gives none. nullopt when the text is anything else.
std::optional<std::vector<Condicion>> leoSeleccion(const QString& texto);

} // namespace velda::impresion
