/*
 * Draws the program's compiled-in SVG pictures as square pixmaps and as multi-size icons, and maps
 * the maintenance buttons' action codes to their pictures through a fixed table. actionIcon looks
 * a code up in kEntries and passes the picture name to iconoSvg, which calls dibujoSvg once per
 * size and keeps the result in a cache.
 */
#include "Icons.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace velda {

namespace {

struct Entry {
    const char* code;
    const char* description;
    const char* picture; // data/iconos/<picture>.svg
};

// Order and descriptions of the set; the unnamed "consultar" icon has no code,
// so no button can ask for it.
const Entry kEntries[] = {
    {"A", "Agregar", "agregar"},
    {"Bus", "Buscar", "buscar"},
    {"M", "Modificar", "modificar"},
    {"Bu", "Buscar", "buscar"},
    {"B", "Buscar", "buscar"},
    {"E", "Eliminar", "eliminar"},
    {"I", "Imprimir", "imprimir"},
    {"O", "Aceptar", "aceptar"},
    {"C", "Cancelar", "cancelar"},
    {"S", "Salir", "salir"},
    {"T", "Eliminar ítem", "eliminar-item"},
    {"BUSCAR", "Buscar", "buscar"},
    {"IMPORTAR", "Importar", "importar"},
    {"EXPORTAR", "Exportar", "exportar"},
    {"R", "Copiar", "copiar"},
    {"FG", "Generar e imprimir", "generar-imprimir"},
    {"G", "Generar presentación", "generar"},
    {"F", "Imprimir Formulario", "formulario"},
    {"D", "Domicilio", "domicilio"},
    {"TODOS", "Todos", "todos"},
    {"NINGUNO", "Ninguno", "ninguno"},
    {"POS", "Códigos Postales", "postales"},
    {"ES", "Estructura", "estructura"},
    {"TA", "Tablas", "tablas"},
};

// Linear, case-sensitive search of kEntries. The first entry with exactly that code wins, and an
// unknown code gives null.
const Entry* entry(const QString& acc)
{
    for (const Entry& e : kEntries)
        if (acc == QLatin1String(e.code))
            return &e;
    return nullptr;
}

} // namespace

QPixmap dibujoSvg(const QString& nombre, int size)
{
    QSvgRenderer svg(QStringLiteral(":/iconos/%1.svg").arg(nombre));
    if (!svg.isValid())
        return {};
    // A new pixmap's contents are undefined, so it is cleared to transparent before the picture is
    // painted over the whole square.
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p);
    return pm;
}

QIcon iconoSvg(const QString& nombre, std::initializer_list<int> sizes)
{
    // Shared by every call for the program's life. The key is the name followed by each size, for
    // example "buscar 16 24 32 48".
    static QHash<QString, QIcon> cache;
    QString clave = nombre;
    for (int size : sizes)
        clave += u' ' + QString::number(size);
    if (auto it = cache.constFind(clave); it != cache.cend())
        return *it;
    QIcon icon;
    for (int size : sizes) {
        const QPixmap pm = dibujoSvg(nombre, size);
        // A missing picture fails at the first size, leaving the icon null, and that null icon is
        // cached as well.
        if (pm.isNull())
            break;
        icon.addPixmap(pm);
    }
    cache.insert(clave, icon);
    return icon;
}

QIcon actionIcon(const QString& acc)
{
    const Entry* e = entry(acc);
    return e ? iconoSvg(QString::fromLatin1(e->picture)) : QIcon();
}

QIcon iconoLista()
{
    return iconoSvg(QStringLiteral("lista"));
}

QIcon iconoAyuda()
{
    return iconoSvg(QStringLiteral("ayuda"));
}

} // namespace velda
