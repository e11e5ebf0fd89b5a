#pragma once

// What the store's files share about the engine: its failures in our words, and
// the page size of the files it makes.

#include "Error.h"

#include <QStringView>

struct sqlite3;

namespace velda {

// Pages of 32 KiB: a full declaration (99,999 records with their addresses) imports in a sixth
// less time than with the engine's 4 KiB and reads no slower; an edit of one record journals a few pages.
inline constexpr const char* kPageSize = "PRAGMA page_size = 32768";
// At most 32 MB of pages kept per connection, and temporary tables in memory.
inline constexpr const char* kCache = "PRAGMA cache_size = -32768; PRAGMA temp_store = MEMORY";

// The engine's failure rc on db (which may be null, when opening failed) as an
// Error of ours: the kind a caller acts on, and a Spanish message for what the
// user can act on; the engine's own English text otherwise.
Error engineError(sqlite3* db, int rc);

// A column asked for by a name the result does not have.
Error noSuchColumn(QStringView column);

} // namespace velda
