#pragma once

#include "store/Settings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QLineEdit;
class QWidget;

namespace velda {

// Loads Qt's own Spanish translations, so that the standard dialogs (files,
// printing, message buttons) speak Spanish. False when they are not installed
// (Debian package qt6-translations-l10n); the dialogs then stay in English.
bool cargoTraduccionesQt();

// The save dialog of the system: "titulo", one filter ("Archivos de texto
// (*.txt)") and the extension added to a name typed without it ("txt"). Asks
// before replacing a file. Returns the chosen path, empty when cancelled.
QString eligoArchivoGuardar(QWidget* parent, const QString& titulo, const QString& filtro, const QString& extension,
                            const QString& nombreInicial = {});

// One kind of file a save dialog offers: its filter and its extension.
struct TipoDeArchivo {
    QString filtro;
    QString extension;
};
struct ArchivoElegido {
    QString ruta; // empty when cancelled
    int tipo = 0; // the index of the kind chosen
};
// The same dialog with a choice of kinds, the first one offered first; the
// extension added is the chosen kind's.
ArchivoElegido eligoArchivoGuardar(QWidget* parent, const QString& titulo, const QList<TipoDeArchivo>& tipos,
                                   const QString& nombreInicial = {});

// The same dialogs as a run offers them: each starts in the folder last used
// for its kind of file (Settings::carpetaPara) and remembers the folder chosen.
// `nombre` is the file name proposed, without a folder.
ArchivoElegido guardoComo(QWidget* parent, const Settings& ajustes, Settings::Archivos clase, const QString& titulo,
                          const QList<TipoDeArchivo>& tipos, const QString& nombre = {});
QString guardoComo(QWidget* parent, const Settings& ajustes, Settings::Archivos clase, const QString& titulo, const QString& filtro,
                   const QString& extension, const QString& nombre = {});
// The open dialog for an existing file: the filters offered first, then "Todos
// los archivos (*)". Empty when cancelled.
QString abroArchivo(QWidget* parent, const Settings& ajustes, Settings::Archivos clase, const QString& titulo, const QStringList& filtros);
// What an import reads: text files, whatever case their extension is written in.
QString filtroArchivosDeTexto();

// Shows a folder in the desktop's file manager; says so when it cannot. Tests
// put a recorder in its place.
void abroCarpeta(QWidget* parent, const QString& carpeta);
using AbridorCarpetas = std::function<bool(const QString& carpeta)>;
void setAbridorCarpetas(AbridorCarpetas abridor); // none: the desktop's
// After a file was written: its full path, and whether to open its folder.
// `mensaje` says what was done; the question follows the path.
void ofrezcoAbrirCarpeta(QWidget* parent, const QString& mensaje, const QString& archivo);

// A box that only shows a value: not editable, in the colours of a disabled
// field, so nobody tries to type into it; its text can still be selected.
void soloLectura(QLineEdit* e);

} // namespace velda
