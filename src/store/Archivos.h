#pragma once

#include <QString>

namespace velda {

// An empty file only its owner may read: the engine gives the files it creates
// (and their journals, which copy the database's mode) the umask's permissions.
// Throws Error (err::Io) when the file cannot be made, or exists already.
void creoPrivado(const QString& path);

// Puts a file's bytes, or a folder's entries, on disk. Throws Error (err::Io).
void sincronizoRuta(const QString& path, bool carpeta);

} // namespace velda
