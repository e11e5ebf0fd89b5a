#pragma once

#include <QString>

namespace velda {

// An empty file only its owner may read: the engine gives the files it creates
// (and their journals, which copy the database's mode) the umask's permissions.
// Throws Error (err::Io) when the file cannot be made, or exists already.
void creoPrivado(const QString& path);

// Puts a file's bytes, or a folder's entries, on disk. Throws Error (err::Io).
void sincronizoRuta(const QString& path, bool carpeta);

// Makes the folder and those missing above it, each readable by its owner
// only. Throws Error (err::Io) naming the first one that could not be made.
void creoCarpetaPrivada(const QString& carpeta);

// A file written beside its final name, ".NAME.xxxxxxxx" in the same folder, and
// renamed over it once complete. A shared lock on it says it is being written:
// quitoRestos leaves it alone until the writer lets it go, by closing the file
// or by dying.
class Aparte {
public:
    // Creates the file with the given mode (owner-only by default); throws
    // errorEscritura's Error when it cannot. Messages name `nombre` (by default `final`).
    explicit Aparte(const QString& final, int modo = 0600, const QString& nombre = {});
    ~Aparte(); // removes the file unless it was put in place
    Aparte(const Aparte&) = delete;
    Aparte& operator=(const Aparte&) = delete;

    const QString& path() const { return path_; }
    int fd() const { return fd_; } // open for writing; stays open until the object goes
    // Syncs the file, renames it over `final` and syncs the folder. Throws.
    void pongoEnSuLugar();

private:
    QString final_;
    QString nombre_;
    QString path_;
    int fd_ = -1;
    bool puesto_ = false;
};

// Removes from the folder what killed writers left: ".NAME.xxxxxxxx" files of
// this user that no writer holds. Returns how many went.
int quitoRestos(const QString& carpeta);

} // namespace velda
