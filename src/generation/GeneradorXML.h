#pragma once

#include "XmlWriter.h"

#include "store/Database.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace velda {

// The format codes the column aliases select (besides zero masks such as "00"
// or "00000000000000.0").
namespace codigo {
inline const QString kFecha = QStringLiteral("YYYYMMDD");
inline const QString kCuit = QStringLiteral("CUIT");
inline const QString kCdata = QStringLiteral("CDATA");
inline const QString kDefecto = QStringLiteral("0");
} // namespace codigo

// The text a query value takes before formatting: Null gives "0", a negative
// number its absolute value, numbers the regional form (1234,5), dates
// dd/mm/aaaa.
QString textoValor(const QVariant& valor);
// The regional settings the system requires read the text as a number / a date.
bool leeComoNumero(const QString& texto);
bool leeComoFecha(const QString& texto);

// Reads one result column's alias ("C-RAZON-SOCIAL/L50D0", with or without its
// quotes) and its value in the current row: returns the element name and
// leaves the format code in `codigo` (which holds the default on entry).
QString formatoColumna(const QString& nombreColumna, const QVariant& valor, QString& codigo);

// Writes one value by its format code.
QString formatearValor(const QString& texto, const QString& codigo);

// The archive's name before its first ".", "_", the MD5 of the file's bytes in
// upper-case hexadecimal, ".zip". Throws Error when the file cannot be read.
QString nombreConDigesto(const QString& nombreArchivo, const QString& rutaArchivo);

// Turns the rows of a query into elements; the query's aliases carry the
// layout.
class GeneradorXML {
public:
    explicit GeneradorXML(const Database& db) : db_(&db) {}
    void prepararGenerador(const Database& db) { db_ = &db; }

    // Writes the element `nombre` holding the query's columns (all rows, flat, in
    // order; "att…" columns as its attributes). A blank query gives the bare
    // element; with `dejarAbierto` the caller adds children and ends it itself.
    void agregarConsulta(XmlWriter& doc, const QString& nombre, const QString& sql, const QVariantList& params = {},
                         bool dejarAbierto = false) const;

private:
    const Database* db_;
};

} // namespace velda
