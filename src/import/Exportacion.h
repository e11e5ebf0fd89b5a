#pragma once

#include "Diseno.h"

#include "store/Database.h"
#include "store/SharedTypes.h"

#include <QVariantList>

#include <vector>

namespace velda::importacion {

// Where the address starts among a record's values in the layout: 8 for yard
// sales (record type 1), 10 for works (2).
int inicioDomicilio(int tipoReg);

// The stored records of a declaration in Com_Codigo order, each with its
// document type's controlCUIT and idTipoClaveDoc and with its address of the
// record type's kind (Domicilio's columns, all Null when it has none; then
// Djd_TipoDomicilio is Null too). One pass, for the export and the check.
Cursor registrosConDomicilio(const Database& app, const DeclarationKey& key, int tipoReg);

// One row of registrosConDomicilio as the import's layout orders its values
// (value p for layout position p), in the form the reading of a line hands to
// the record check: texts as stored, numbers as numbers, dates as "dd/mm/aaaa",
// the amount in tenths, a CUIT as 99-99999999-9, Partido-Partida as its ten
// characters (empty when not informed) and the partido as its code 1 to 3.
// A value the record lacks is Null, which the check reads as the reading reads a
// blank number: 0.
// `columnas`: where the query's rows hold what is read, found once for them all.
struct ColumnasRegistro {
    ColumnasRegistro(const Columns& columnas, int tipoReg); // throws Error when a column is missing
    int tipoReg;
    std::vector<int> valores; // per value, the column it comes from
    int controlCUIT, tipoDomicilio, nroPda, digitoV;
};
QVariantList valoresDeRegistro(const Row& fila, const ColumnasRegistro& columnas);

// The text a value takes in an import file: numbers without grouping, a comma
// before decimals; Null is empty.
QString textoEnArchivo(const QVariant& valor);

// Writes the records of the declaration, with their addresses, as an import
// file of its record type: fixed width (the layout's positions, blank-filled)
// or delimited (each value followed by the delimiter), code page 1252, lines
// ended by CR LF, in Com_Codigo order. Every record is written as stored, those
// the rules would refuse too, so that they can be mended and imported back.
// A value the file cannot carry faithfully (longer than its place in a fixed-
// width line, holding the delimiter or a line break, or a character outside the
// code page) refuses the whole export, naming the record and the field; so
// does a layout whose rows are not the record's values. The file is complete on
// disk or not written. Returns the number of records. Throws Error.
qint64 exportoDeclaracion(Database& app, Database& sistema, const DeclarationKey& key, int tipoReg, const QString& ruta, TipoArchivo tipo,
                          QChar delimitador = u';');
// What the user is told once the file is written.
QString mensajeExportados(qint64 registros, const QString& ruta);

} // namespace velda::importacion
