#pragma once

#include <QString>

namespace velda {

// Compacts the closed file at path into tempPath, then puts the copy in place of
// the original by an atomic rename; a failure removes the copy and leaves the
// original as it was. Every page of the file is checked first: a damaged file
// is left untouched (Error err::Damaged, mensajeDanada). Throws Error.
void compacto(const QString& path, const QString& tempPath, const QString& password);

} // namespace velda
