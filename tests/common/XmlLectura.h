#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <libxml/tree.h>

// Reading back what a presentation wrote.
namespace velda::test {

inline QByteArray leo(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Children of an element as name=text, in document order (only those named `solo`, when given).
inline QStringList hijos(xmlNodePtr n, const char* solo = nullptr)
{
    QStringList r;
    for (xmlNodePtr c = n->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE || (solo && !xmlStrEqual(c->name, reinterpret_cast<const xmlChar*>(solo))))
            continue;
        xmlChar* t = xmlNodeGetContent(c);
        r << QString::fromUtf8(reinterpret_cast<const char*>(c->name)) + u'=' + QString::fromUtf8(reinterpret_cast<const char*>(t));
        xmlFree(t);
    }
    return r;
}

inline xmlNodePtr hijo(xmlNodePtr n, const char* nombre)
{
    for (xmlNodePtr c = n->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && xmlStrEqual(c->name, reinterpret_cast<const xmlChar*>(nombre)))
            return c;
    return nullptr;
}

} // namespace velda::test
