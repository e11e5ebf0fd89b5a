#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

namespace velda {

// The shared icon set of the maintenance buttons, keyed by action code:
// A, Bus, M, Bu, B, E, I, O, C, S, T, BUSCAR, IMPORTAR, R, FG, G, F, D, TODOS,
// NINGUNO, POS, ES, TA. A null icon for any other code.
QIcon actionIcon(const QString& acc);
// The description each code carries in the set ("Agregar", "Buscar" ...); empty when unknown.
QString actionDescription(const QString& acc);
// The codes of the set, in its order.
QStringList actionCodes();

// The window icon of the data-entry screens (a list).
QIcon iconoLista();

} // namespace velda
