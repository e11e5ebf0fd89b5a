#pragma once

// Values into and out of the engine's statements; the store's own business.

#include <QVariant>
#include <QVariantList>

#include <string>

struct sqlite3_stmt;

namespace velda {

// Binds every value in order; refuses a list that does not fill every parameter.
// With textos, the texts are bound in place from it, where they are encoded first:
// it must then stay as it is until the statement's bindings are cleared.
void bindAll(sqlite3_stmt* stmt, const QVariantList& values, std::string* textos = nullptr);

// A column of the current row: Null as an invalid QVariant, a DATETIME column's
// text as a QDateTime.
QVariant columnValue(sqlite3_stmt* stmt, int index);

} // namespace velda
