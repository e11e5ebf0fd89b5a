#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace velda {

// The program's pictures are SVG files compiled in (data/iconos/NAME.svg, the
// resource ":/iconos/NAME.svg"). One drawn at `size` pixels square; a null
// pixmap when there is no such picture.
QPixmap dibujoSvg(const QString& nombre, int size);
// The same picture as an icon, drawn once at each of `sizes`; a null icon when
// there is no such picture.
QIcon iconoSvg(const QString& nombre, std::initializer_list<int> sizes = {16, 24, 32, 48});

// The shared icon set of the maintenance buttons, keyed by action code:
// A, Bus, M, Bu, B, E, I, O, C, S, T, BUSCAR, IMPORTAR, EXPORTAR, R, FG, G, F, D, TODOS,
// NINGUNO, POS, ES, TA. A null icon for any other code.
QIcon actionIcon(const QString& acc);

// The window icon of the data-entry screens (a list).
QIcon iconoLista();
// The help button: a round button with a question mark.
QIcon iconoAyuda();

} // namespace velda
