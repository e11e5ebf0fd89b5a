#pragma once

#include "forms/Importe.h"

#include <QDate>
#include <QString>
#include <QTextStream>

#include <variant>
#include <vector>

namespace velda::cli {

class Options;

// How a list is printed: the readable form each command always had, or one a
// program reads (a header and raw values: amounts with a point, dates ISO 8601).
enum class Formato { Tabla, Tsv, Csv, Json };
// --format tsv|csv|json; the readable table without it. Throws ErrorDeUso otherwise.
Formato formatoDeOpciones(const Options& opt);

// One raw value of a listed record.
using Valor = std::variant<std::monostate, QString, qint64, Importe, QDate, bool>;

// Writes a list in one of the program-readable forms, a record at a time, so a
// declaration of 99,999 records is never held whole: the header (tsv, csv) or
// the opening bracket (json) first, each record as it comes, then the closing.
class Listado {
public:
    Listado(QTextStream& out, Formato formato, QStringList columnas);
    ~Listado(); // closes a JSON array
    Listado(const Listado&) = delete;
    Listado& operator=(const Listado&) = delete;
    void fila(const std::vector<Valor>& valores);

private:
    QTextStream& out_;
    Formato formato_;
    QStringList columnas_;
    qint64 filas_ = 0;
};

} // namespace velda::cli
