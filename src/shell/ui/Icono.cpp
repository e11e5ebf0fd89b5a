/*
 * Draws the application's pictures: the icon from the one SVG named "velda", at a single size or
 * as a set of sizes, and the start-up screen's background, painted at whatever size is asked.
 */
#include "Icono.h"

#include "forms/ui/Icons.h"

#include <QLinearGradient>
#include <QPainter>

namespace velda {

QPixmap dibujoIcono(int size)
{
    return dibujoSvg(QStringLiteral("velda"), size);
}

QIcon iconoAplicacion()
{
    return iconoSvg(QStringLiteral("velda"), {16, 24, 32, 48, 64, 128});
}

QPixmap dibujoFondo(const QSize& size)
{
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(28, 36, 64));
    g.setColorAt(0.55, QColor(62, 78, 122));
    g.setColorAt(1, QColor(150, 162, 196));
    p.fillRect(pm.rect(), g);
    // Thin diagonal strips, like a ruled form seen at an angle.
    p.setPen(QPen(QColor(255, 255, 255, 22), 6));
    // Starting at minus the height lets strips cover the left corner too: each runs from (x,
    // height) up to (x + height, 0), one every 22 pixels.
    for (int x = -size.height(); x < size.width(); x += 22)
        p.drawLine(x, size.height(), x + size.height(), 0);
    return pm;
}

} // namespace velda
