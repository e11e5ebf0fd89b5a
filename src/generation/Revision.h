#pragma once

#include "details/Detalle.h"
#include "forms/Formats.h"
#include "store/Database.h"
#include "store/SharedTypes.h"

#include <functional>
#include <vector>

namespace velda::revision {

// One problem of one stored record.
struct Problema {
    qint64 registro = 0; // Com_Codigo
    QString nombre;      // Com_ApellidoNombre
    QString campo;       // the field as the import layout names it; empty when the problem is the record's
    QString mensaje;
    // "Registro n (name): field: message", the field left out when there is none.
    QString texto() const;
};

struct Resumen {
    detalle::Tipo tipo = detalle::Tipo::Corralones;
    qint64 registros = 0;
    Cents importe = 0;             // yard sales: the sum of the amounts, each in the tenths the file carries
    qint64 superficieCubierta = 0; // works: the sums of both surfaces, m²
    qint64 superficieSemicubierta = 0;
    qint64 conProblemas = 0; // records with at least one problem
    // One line: records, total amount (yards) or surfaces (works), records with problems.
    QString texto() const;
};

struct Revision {
    std::vector<Problema> problemas; // by record number; within a record, in the order the rules ran
    Resumen resumen;
    bool limpia() const { return problemas.empty(); }
    // The problems one a line, then the summary line; CR LF line ends.
    QString texto() const;
};

// Checks every stored record of the declaration and its address by the rules a
// record meets on its way in and out, and writes nothing:
// - the entry screens' (the details core): required fields, the document type
//   and number, each field's limits and characters, the dates of the period,
//   the address's twelve checks, the missing address, the repeated invoice or
//   file number;
// - where those pass, the import's record check, on the values an export of
//   the record would carry;
// - where that passes too, whether the presentation's records (REG_02, REG_03)
//   take every value in its place.
// Each rule reports its first fault in the record, so a record may show several
// problems, one per rule. `progreso` hears the records gone through, now and
// then. Throws Error when the declaration cannot be read.
Revision revisoDeclaracion(Database& app, Database& sistema, const DeclarationKey& key,
                           const std::function<void(int hecho, int total)>& progreso = {});

} // namespace velda::revision
