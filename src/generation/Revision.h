#pragma once

#include "details/Detalle.h"
#include "forms/Formats.h"
#include "forms/Importe.h"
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
    // An amount stored with more than one decimal, which the presentation files rounded
    // to tenths once the agent agrees; every other problem stops the presentation.
    bool redondeo = false;
    // "Registro n (name): field: message", the field left out when there is none.
    QString texto() const;
};

struct Resumen {
    detalle::Tipo tipo = detalle::Tipo::Corralones;
    qint64 registros = 0;
    Importe importe;               // yard sales: the sum of the amounts, each in the tenths the file carries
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
    // Problems there are, and all of them amounts to round.
    bool soloRedondeos() const;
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
// then. Throws Error when the declaration cannot be read, and err::Damaged when
// its file has a damaged page (every page is checked first).
Revision revisoDeclaracion(Database& app, Database& sistema, const DeclarationKey& key,
                           const std::function<void(int hecho, int total)>& progreso = {});

// A declaration the check passed: the one way into its presentation, made by apruebo alone.
class Aprobada {
public:
    const DeclarationKey& clave() const { return clave_; }
    // Amounts stored with more than one decimal go out rounded to tenths.
    bool redondea() const { return redondea_; }

private:
    friend Aprobada apruebo(Database&, Database&, const DeclarationKey&, bool, const std::function<void(int, int)>&);
    friend class Rechazada;
    Aprobada(DeclarationKey clave, bool redondea) : clave_(std::move(clave)), redondea_(redondea) {}
    DeclarationKey clave_;
    bool redondea_ = false;
};

// What apruebo throws when the check refuses the declaration: its list of problems.
class Rechazada : public Error {
public:
    Rechazada(DeclarationKey clave, Revision r);
    const Revision& revision() const { return revision_; }
    // The approval the agent gives by agreeing to round: only when every problem
    // is an amount to round (revision().soloRedondeos()); throws *this otherwise.
    Aprobada redondeando() const;

private:
    DeclarationKey clave_;
    Revision revision_;
};

// Checks the declaration as revisoDeclaracion does and approves it for its
// presentation when no problem is found, or when every problem is an amount to
// round and `redondeo` accepts that. Throws Rechazada otherwise, Error when the
// declaration cannot be read or its key breaks the key rule (err::Damaged when
// its file has a damaged page).
Aprobada apruebo(Database& app, Database& sistema, const DeclarationKey& key, bool redondeo,
                 const std::function<void(int hecho, int total)>& progreso = {});

} // namespace velda::revision
