#pragma once

#include <QString>

#include <string_view>

struct sqlite3;

namespace velda::orden {

// The Spanish alphabetical order every name list of the program follows (the
// screens' lists, the command line's and the reports): letters compare without
// their accents or case (Á with A, ü with U), Ñ comes between N and O, and
// blanks and signs come before digits, digits before letters. Texts equal on
// that compare again by their accents, the first unaccented one first. Texts
// that differ only in case compare equal, as the stored names always did: a
// query breaks that tie itself (by record number, or by the file's order).
int comparo(QStringView a, QStringView b);
// The same over UTF-8 bytes, as the engine hands texts to a collation.
int comparoUtf8(std::string_view a, std::string_view b);
inline bool menor(const QString& a, const QString& b)
{
    return comparo(a, b) < 0;
}

// The name the order has in SQL: "ORDER BY Com_ApellidoNombre COLLATE ESPANOL".
// Registered on every connection the store opens; only ever used in queries, never
// in a stored view or index, so other tools still read the files.
inline constexpr char kNombreSql[] = "ESPANOL";
// `expresion` + " COLLATE ESPANOL".
QString enOrden(const QString& expresion);
// Registers the order on a connection; false when the engine refused it.
bool registro(sqlite3* db);

// A text as a search compares it: capitals without accents (Ñ stays Ñ), blanks
// trimmed and runs of them made one, so "perez  juan" finds "PÉREZ JUAN".
QString plegado(QStringView texto);
// The same from UTF-8 into `out`, whose room is kept from one call to the next:
// a search over many rows folds each without allocating.
void plegado(std::string_view utf8, QString& out);

} // namespace velda::orden
