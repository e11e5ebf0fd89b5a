#include "Icons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace velda {

namespace {

struct Entry {
    const char* code;
    const char* description;
};

// Order and descriptions of the set; the unnamed "consultar" icon has no code,
// so no button can ask for it.
const Entry kEntries[] = {
    {"A", "Agregar"},
    {"Bus", "Buscar"},
    {"M", "Modificar"},
    {"Bu", "Buscar"},
    {"B", "Buscar"},
    {"E", "Eliminar"},
    {"I", "Imprimir"},
    {"O", "Aceptar"},
    {"C", "Cancelar"},
    {"S", "Salir"},
    {"T", "Eliminar ítem"},
    {"BUSCAR", "Buscar"},
    {"IMPORTAR", "Importar"},
    {"R", "Copiar"},
    {"FG", "Generar e imprimir"},
    {"G", "Generar Disquete"},
    {"F", "Imprimir Formulario"},
    {"D", "Domicilio"},
    {"TODOS", "Todos"},
    {"NINGUNO", "Ninguno"},
    {"POS", "Códigos Postales"},
    {"ES", "Estructura"},
    {"TA", "Tablas"},
};

using Painter = std::function<void(QPainter&)>;

const QColor kInk(40, 52, 72);
const QColor kGreen(34, 139, 64);
const QColor kRed(192, 40, 40);
const QColor kBlue(40, 96, 176);
const QColor kPaper(250, 250, 246);

QPen pen(const QColor& c, qreal w)
{
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Drawn on a 32×32 grid; smaller sizes are scaled from it.
QIcon draw(const Painter& paint)
{
    QIcon icon;
    for (int size : {16, 24, 32, 48}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 32.0, size / 32.0);
        paint(p);
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

void sheet(QPainter& p, const QRectF& r, bool lines = true)
{
    p.setPen(pen(kInk, 1.6));
    p.setBrush(kPaper);
    p.drawRect(r);
    if (lines) {
        p.setPen(pen(kInk.lighter(160), 1.4));
        for (qreal y = r.top() + 5; y < r.bottom() - 2; y += 4)
            p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
    }
}

void plus(QPainter& p, const QPointF& c, qreal s, const QColor& col)
{
    p.setPen(pen(col, s / 3));
    p.drawLine(QPointF(c.x() - s, c.y()), QPointF(c.x() + s, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - s), QPointF(c.x(), c.y() + s));
}

void cross(QPainter& p, const QPointF& c, qreal s, const QColor& col, qreal width)
{
    p.setPen(pen(col, width));
    p.drawLine(QPointF(c.x() - s, c.y() - s), QPointF(c.x() + s, c.y() + s));
    p.drawLine(QPointF(c.x() - s, c.y() + s), QPointF(c.x() + s, c.y() - s));
}

void check(QPainter& p, const QPointF& o, qreal s, const QColor& col, qreal width)
{
    p.setPen(pen(col, width));
    p.setBrush(Qt::NoBrush);
    QPainterPath path(QPointF(o.x(), o.y()));
    path.lineTo(o.x() + s * 0.4, o.y() + s * 0.4);
    path.lineTo(o.x() + s, o.y() - s * 0.5);
    p.drawPath(path);
}

void magnifier(QPainter& p, const QColor& lens)
{
    p.setPen(pen(kInk, 3));
    p.setBrush(lens);
    p.drawEllipse(QPointF(13, 13), 8, 8);
    p.setPen(pen(kInk, 5));
    p.drawLine(QPointF(19, 19), QPointF(27, 27));
}

void printer(QPainter& p)
{
    sheet(p, QRectF(9, 3, 14, 10), false);
    p.setPen(pen(kInk, 1.6));
    p.setBrush(QColor(150, 160, 176));
    p.drawRoundedRect(QRectF(3, 12, 26, 11), 2, 2);
    sheet(p, QRectF(9, 19, 14, 10));
}

void boxes(QPainter& p, bool ticked)
{
    for (int i = 0; i < 3; ++i) {
        const qreal y = 3 + i * 9.5;
        p.setPen(pen(kInk, 1.6));
        p.setBrush(kPaper);
        p.drawRect(QRectF(3, y, 7, 7));
        if (ticked)
            check(p, QPointF(4, y + 3.5), 6, kGreen, 2);
        p.setPen(pen(kInk.lighter(150), 2));
        p.drawLine(QPointF(14, y + 3.5), QPointF(29, y + 3.5));
    }
}

QHash<QString, Painter> painters()
{
    QHash<QString, Painter> h;
    h.insert(QStringLiteral("A"), [](QPainter& p) { plus(p, QPointF(16, 16), 11, kGreen); });
    h.insert(QStringLiteral("M"), [](QPainter& p) {
        sheet(p, QRectF(4, 4, 18, 24));
        QPainterPath pencil;
        pencil.moveTo(14, 26);
        pencil.lineTo(15, 20);
        pencil.lineTo(27, 8);
        pencil.lineTo(31, 12);
        pencil.lineTo(19, 24);
        pencil.closeSubpath();
        p.setPen(pen(kInk, 1.4));
        p.setBrush(QColor(232, 168, 40));
        p.drawPath(pencil);
    });
    h.insert(QStringLiteral("E"), [](QPainter& p) {
        p.setPen(pen(kInk, 1.8));
        p.setBrush(QColor(200, 205, 214));
        p.drawRect(QRectF(8, 9, 16, 20));
        p.drawLine(QPointF(5, 8), QPointF(27, 8));
        p.drawLine(QPointF(13, 5), QPointF(19, 5));
        for (qreal x : {12.0, 16.0, 20.0})
            p.drawLine(QPointF(x, 13), QPointF(x, 25));
        cross(p, QPointF(24, 24), 5, kRed, 3);
    });
    for (const char* code : {"B", "Bu", "Bus", "BUSCAR"})
        h.insert(QString::fromLatin1(code), [](QPainter& p) { magnifier(p, QColor(200, 226, 250)); });
    h.insert(QStringLiteral("I"), printer);
    h.insert(QStringLiteral("O"), [](QPainter& p) { check(p, QPointF(5, 17), 22, kGreen, 5); });
    h.insert(QStringLiteral("C"), [](QPainter& p) { cross(p, QPointF(16, 16), 10, kRed, 5); });
    h.insert(QStringLiteral("S"), [](QPainter& p) {
        p.setPen(pen(kInk, 2));
        p.setBrush(QColor(180, 140, 100));
        p.drawRect(QRectF(4, 3, 14, 26));
        p.setPen(pen(kBlue, 3.5));
        p.drawLine(QPointF(13, 16), QPointF(29, 16));
        p.drawLine(QPointF(24, 11), QPointF(29, 16));
        p.drawLine(QPointF(24, 21), QPointF(29, 16));
    });
    h.insert(QStringLiteral("T"), [](QPainter& p) {
        sheet(p, QRectF(4, 3, 18, 24));
        cross(p, QPointF(23, 23), 6, kRed, 3.5);
    });
    h.insert(QStringLiteral("IMPORTAR"), [](QPainter& p) {
        p.setPen(pen(kInk, 2));
        p.setBrush(QColor(200, 205, 214));
        p.drawRect(QRectF(4, 20, 24, 9));
        p.setPen(pen(kBlue, 4));
        p.drawLine(QPointF(16, 2), QPointF(16, 19));
        p.drawLine(QPointF(10, 13), QPointF(16, 19));
        p.drawLine(QPointF(22, 13), QPointF(16, 19));
    });
    h.insert(QStringLiteral("R"), [](QPainter& p) {
        sheet(p, QRectF(4, 3, 16, 20));
        sheet(p, QRectF(12, 9, 16, 20));
    });
    h.insert(QStringLiteral("FG"), [](QPainter& p) {
        printer(p);
        p.setPen(pen(kRed, 1));
        p.setBrush(QColor(255, 214, 64));
        QPainterPath star;
        star.moveTo(26, 1);
        star.lineTo(28, 6);
        star.lineTo(31, 7);
        star.lineTo(28, 9);
        star.lineTo(29, 13);
        star.lineTo(26, 10);
        star.lineTo(23, 13);
        star.lineTo(24, 9);
        star.lineTo(21, 7);
        star.lineTo(24, 6);
        star.closeSubpath();
        p.drawPath(star);
    });
    h.insert(QStringLiteral("G"), [](QPainter& p) {
        p.setPen(pen(kInk, 1.8));
        p.setBrush(kBlue);
        p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
        p.setBrush(QColor(200, 205, 214));
        p.drawRect(QRectF(10, 4, 12, 8));
        p.setBrush(kPaper);
        p.drawRect(QRectF(8, 17, 16, 11));
    });
    h.insert(QStringLiteral("F"), [](QPainter& p) {
        sheet(p, QRectF(6, 2, 20, 28));
        p.setPen(pen(kRed, 2));
        p.drawRect(QRectF(10, 22, 12, 4));
    });
    h.insert(QStringLiteral("D"), [](QPainter& p) {
        p.setPen(pen(kInk, 1.8));
        p.setBrush(QColor(214, 92, 64));
        QPainterPath roof;
        roof.moveTo(2, 16);
        roof.lineTo(16, 3);
        roof.lineTo(30, 16);
        roof.closeSubpath();
        p.drawPath(roof);
        p.setBrush(kPaper);
        p.drawRect(QRectF(7, 15, 18, 14));
        p.setBrush(QColor(150, 110, 70));
        p.drawRect(QRectF(13, 20, 6, 9));
    });
    h.insert(QStringLiteral("TODOS"), [](QPainter& p) { boxes(p, true); });
    h.insert(QStringLiteral("NINGUNO"), [](QPainter& p) { boxes(p, false); });
    h.insert(QStringLiteral("POS"), [](QPainter& p) {
        p.setPen(pen(kInk, 1.8));
        p.setBrush(kPaper);
        p.drawRect(QRectF(3, 8, 26, 18));
        p.drawLine(QPointF(3, 8), QPointF(16, 18));
        p.drawLine(QPointF(29, 8), QPointF(16, 18));
        p.setPen(pen(kRed, 1.4));
        p.setBrush(QColor(255, 226, 120));
        p.drawRect(QRectF(22, 10, 5, 5));
    });
    h.insert(QStringLiteral("ES"), [](QPainter& p) {
        p.setPen(pen(kInk, 1.8));
        p.drawLine(QPointF(8, 7), QPointF(8, 25));
        p.drawLine(QPointF(8, 16), QPointF(18, 16));
        p.drawLine(QPointF(8, 25), QPointF(18, 25));
        p.setBrush(kBlue);
        p.drawRect(QRectF(4, 3, 8, 6));
        p.setBrush(kGreen);
        p.drawRect(QRectF(18, 13, 10, 6));
        p.drawRect(QRectF(18, 22, 10, 6));
    });
    h.insert(QStringLiteral("TA"), [](QPainter& p) {
        p.setPen(pen(kInk, 1.6));
        p.setBrush(kPaper);
        p.drawRect(QRectF(3, 5, 26, 22));
        p.fillRect(QRectF(4, 6, 24, 5), QColor(150, 176, 214));
        for (qreal y : {11.0, 16.0, 21.0})
            p.drawLine(QPointF(3, y), QPointF(29, y));
        p.drawLine(QPointF(13, 5), QPointF(13, 27));
    });
    return h;
}

} // namespace

QIcon actionIcon(const QString& acc)
{
    static QHash<QString, QIcon> cache;
    if (auto it = cache.constFind(acc); it != cache.cend())
        return *it;
    static const QHash<QString, Painter> table = painters();
    const auto it = table.constFind(acc);
    const QIcon icon = it == table.cend() ? QIcon() : draw(*it);
    cache.insert(acc, icon);
    return icon;
}

QString actionDescription(const QString& acc)
{
    for (const Entry& e : kEntries)
        if (acc == QLatin1String(e.code))
            return QString::fromUtf8(e.description);
    return {};
}

QStringList actionCodes()
{
    QStringList out;
    for (const Entry& e : kEntries)
        out << QString::fromLatin1(e.code);
    return out;
}

QIcon iconoLista()
{
    static const QIcon icon = draw([](QPainter& p) {
        sheet(p, QRectF(4, 2, 24, 28), false);
        for (int i = 0; i < 5; ++i) {
            const qreal y = 8 + i * 4.5;
            p.setPen(Qt::NoPen);
            p.setBrush(kBlue);
            p.drawEllipse(QPointF(9, y), 1.6, 1.6);
            p.setPen(pen(kInk, 1.6));
            p.drawLine(QPointF(13, y), QPointF(24, y));
        }
    });
    return icon;
}

} // namespace velda
