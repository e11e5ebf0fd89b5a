#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace velda {

// The main window's background, also the inner panel of the start-up screen.
inline QColor colorFondo()
{
    return QColor(100, 118, 162);
}

// The application's icon (data/iconos/velda.svg, the file the package installs).
QPixmap dibujoIcono(int size);
QIcon iconoAplicacion();

// The background picture of the start-up screen.
QPixmap dibujoFondo(const QSize& size);

} // namespace velda
