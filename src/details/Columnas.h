#pragma once

#include "Detalle.h"

#include <QString>
#include <QStringList>

#include <span>
#include <utility>
#include <vector>

struct sqlite3;

namespace velda::detalle {

// How a stored value is written in an import file (the export).
enum class EnArchivo {
    Texto,     // as stored, Null empty
    Numero,    // a whole number without decimals
    Fecha,     // dd/mm/aaaa
    Documento, // a CUIT bare of dashes regains them
    Importe,   // in tenths
    Partida,   // partido, partida and check digit as one text; empty when not informed
    Partido,   // the code 1 to 3 the stored 0, 555 or 999 stands for
};

// How a value the import file gives is stored (the import's commit).
enum class Guardado {
    Igual,       // as staged
    Texto,       // trimmed, '' when blank
    TextoONulo,  // trimmed, Null when blank
    NumeroONulo, // Null when 0
    VacioONulo,  // a number as staged; an empty text Null, any other trimmed
    Cuit,        // trimmed, with its dashes when the document type's number is a CUIT
    NroEmision,  // plain decimal text, as the screen stores it
    Importe,     // the file's tenths as the stored amount
    SinNumero,   // true when not zero
    Partida,     // one staged text into partido, partida and check digit
    Partido,     // the code 1 to 3 into the partido the address editor derives
};

// A value of a detail record: its stored column and its rules. The partida's value
// is stored in three columns (kPartesPartida), staged in one (kPartidaStaging).
struct Columna {
    const char16_t* nombre;
    EnArchivo archivo;
    Guardado guardado;
};
inline constexpr const char16_t* kPartesPartida[] = {u"n_NroPdo", u"n_NroPda", u"n_DigitoV"};
inline constexpr const char16_t* kPartidaStaging = u"n_NroPdo_NroPda";

// The values of a record in the order of the import file's layout: a sale's or a
// work's, then those of its address. The screens' save, the import's commit and
// the export are built from these tables, so a column or a rule changes once.
std::span<const Columna> columnasRegistro(Tipo tipo);
std::span<const Columna> columnasDomicilio();

// The stored columns of the values, in their order (the partida's three parts in its place).
QStringList columnasGuardadas(std::span<const Columna> columnas);

// The stored columns of the values and the expression of each over a staging row
// of the import: how its set-based commit stores what the file gave. `marcasCuit`
// are the bound marks ("?,?") of the document types whose number is a CUIT.
// The expressions call the functions registroFuncionesSql adds.
std::vector<std::pair<QString, QString>> valoresImportados(std::span<const Columna> columnas, const QString& marcasCuit = {});
// Adds to a connection the rules the import's expressions call, each the one its screen applies.
void registroFuncionesSql(sqlite3* db); // throws Error

} // namespace velda::detalle
