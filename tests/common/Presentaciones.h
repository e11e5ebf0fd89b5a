#pragma once

#include "shell/CommandRunner.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <libxml/tree.h>

#include <gtest/gtest.h>

// Making presentations go wrong, and reading back what they wrote.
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

// Unpacks a presentation archive and its inner DJVELDA.zip into carpeta/x; returns that folder.
inline QString desempaqueto(const QString& archivo, const QString& carpeta)
{
    const QString d = QDir(carpeta).filePath(QStringLiteral("x"));
    QDir().mkpath(d);
    ejecutarComando(QStringLiteral("unzip"), {QStringLiteral("-o"), QStringLiteral("-q"), archivo, QStringLiteral("-d"), d});
    ejecutarComando(QStringLiteral("unzip"),
                    {QStringLiteral("-o"), QStringLiteral("-q"), QDir(d).filePath(QStringLiteral("DJVELDA.zip")), QStringLiteral("-d"), d});
    return d;
}

// The archive as the agency opens it: Control.xml and DJVELDA.zip in it, and in
// that the document in ISO-8859-1, of the size the result says. Unpacks it into
// carpeta/x; returns the path of DJVELDA.xml.
inline QString abroPresentacion(const QString& archivo, qint64 tamanioXml, const QString& carpeta)
{
    const CommandResult lista = ejecutarComando(QStringLiteral("unzip"), {QStringLiteral("-Z1"), archivo});
    EXPECT_EQ(QString::fromLatin1(lista.standardOutput).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("Control.xml"), QStringLiteral("DJVELDA.zip")}));
    const QString principal = QDir(desempaqueto(archivo, carpeta)).filePath(QStringLiteral("DJVELDA.xml"));
    const QByteArray bytes = leo(principal);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>"));
    EXPECT_EQ(bytes.size(), tamanioXml);
    return principal;
}

// A packer in `carpeta` that ends well but writes what it pleases; `cuerpo` is
// a shell line with the archive as $2.
inline QString empaquetador(const QString& carpeta, const QString& nombre, const QString& cuerpo)
{
    const QString ruta = QDir(carpeta).filePath(nombre);
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write(("#!/bin/sh\n" + cuerpo + "\nexit 0\n").toUtf8());
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return ruta;
}

} // namespace velda::test
