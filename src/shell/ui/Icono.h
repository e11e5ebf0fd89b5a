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

// Saves the icon into the application folder for the host's launcher: "VELDA.ico"
// when the desktop can write that format, "VELDA.png" otherwise. An unchanged
// file is left alone. Returns the path written or kept, empty on failure.
QString graboIcono(const QString& appDir);

// The background picture of the start-up screen.
QPixmap dibujoFondo(const QSize& size);

} // namespace velda
