#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>
#include <string>

typedef struct _xmlTextWriter xmlTextWriter;

namespace velda {

// Streams one XML document to a file in ISO-8859-1, so that a declaration of
// any size costs the memory of one element. The file starts with
// <?xml version="1.0" encoding="iso-8859-1"?>; nothing is indented; an element
// without content is written as <A/>; characters outside Latin-1 become
// character references. Every failure throws Error.
class XmlWriter {
public:
    explicit XmlWriter(const QString& path);
    ~XmlWriter();
    XmlWriter(const XmlWriter&) = delete;
    XmlWriter& operator=(const XmlWriter&) = delete;

    void inicio(const QString& nombre);
    void atributo(const QString& nombre, const QString& valor);
    void texto(const QString& texto); // an empty text adds nothing
    void cdata(const QString& texto);
    void fin();
    // A whole element with its text (empty: the empty-element form).
    void elemento(const QString& nombre, const QString& texto = {});
    void elemento(const QByteArray& nombreUtf8, const QString& texto);
    // The same for the many small leaf elements of a large document, written in
    // one piece.
    void elementoSimple(const QByteArray& nombreUtf8, const QString& texto);
    // The same from UTF-8 text; Latin-1 text goes straight to the file,
    // bypassing the library's encoder.
    void elementoSimple(const QByteArray& nombreUtf8, QByteArrayView textoUtf8);

    // Closes every open element, writes the file out and returns its size in
    // bytes.
    qint64 cerrar();
    const QString& ruta() const { return path_; }

private:
    void check(int rc);
    void vuelcoCrudo();
    static int escribir(void* ctx, const char* buffer, int len);
    static int cerrarSalida(void* ctx);

    QString path_;
    QFile file_;
    xmlTextWriter* writer_ = nullptr;
    bool fallo_ = false;
    int errno_ = 0; // of the write that failed, to tell a full disk apart
    // Bytes written past the library, in order after everything it flushed.
    std::string crudo_;
    bool sincronizado_ = false;
};

} // namespace velda
