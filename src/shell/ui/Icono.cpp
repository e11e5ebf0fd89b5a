#include "Icono.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>

namespace velda {

QPixmap dibujoIcono(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);

    // Rounded tile in the window's blue.
    QLinearGradient tile(0, 0, 0, 64);
    tile.setColorAt(0, colorFondo().lighter(130));
    tile.setColorAt(1, colorFondo().darker(150));
    p.setPen(QPen(colorFondo().darker(200), 1.5));
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);

    // A declaration sheet with its folded corner.
    QPainterPath hoja;
    hoja.moveTo(16, 9);
    hoja.lineTo(40, 9);
    hoja.lineTo(49, 18);
    hoja.lineTo(49, 55);
    hoja.lineTo(16, 55);
    hoja.closeSubpath();
    p.setPen(QPen(QColor(40, 50, 80), 1.2));
    p.setBrush(QColor(250, 250, 245));
    p.drawPath(hoja);
    p.setBrush(QColor(210, 214, 225));
    p.drawPolygon(QPolygonF({QPointF(40, 9), QPointF(40, 18), QPointF(49, 18)}));

    // Bricks: the yards and the works the declarations are about.
    p.setPen(QPen(QColor(120, 45, 25), 0.8));
    p.setBrush(QColor(196, 88, 52));
    for (int fila = 0; fila < 2; ++fila)
        for (int col = 0; col < 3; ++col) {
            const qreal x = 20 + col * 8.5 + (fila ? 4.2 : 0);
            if (x + 8 > 46)
                continue;
            p.drawRect(QRectF(x, 44 - fila * 5, 8, 4.2));
        }

    // The V of the system.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(24);
    p.setFont(f);
    p.setPen(colorFondo().darker(160));
    p.drawText(QRectF(16, 12, 33, 26), Qt::AlignCenter, QStringLiteral("V"));
    return pm;
}

QIcon iconoAplicacion()
{
    QIcon icon;
    for (int s : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(dibujoIcono(s));
    return icon;
}

QString graboIcono(const QString& appDir)
{
    const bool ico = QImageWriter::supportedImageFormats().contains("ico");
    const QString path = QDir(appDir).filePath(ico ? QStringLiteral("VELDA.ico") : QStringLiteral("VELDA.png"));
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!dibujoIcono(64).save(&buffer, ico ? "ICO" : "PNG"))
            return {};
    }
    QFile old(path);
    if (old.open(QIODevice::ReadOnly) && old.readAll() == bytes)
        return path;
    old.close();
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return {};
    return path;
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
    for (int x = -size.height(); x < size.width(); x += 22)
        p.drawLine(x, size.height(), x + size.height(), 0);
    return pm;
}

} // namespace velda
