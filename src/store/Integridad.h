#pragma once

#include <QString>

namespace velda {

class Database;

// How far the engine looks at a file's pages: the quick check reads every page
// but skips comparing each index with its table; the full one compares them too.
enum class Verificacion { Rapida, Completa };

// Throws Error (err::Damaged, mensajeDanada) when the main file of db has a
// damaged page: what a damaged page hides is never read as if it were missing.
void verificoIntegridad(const Database& db, Verificacion alcance);

// "The file is damaged, here is the way out": the file's path, and the backup
// to restore with the desktop program or the command line.
QString mensajeDanada(const QString& path);

} // namespace velda
