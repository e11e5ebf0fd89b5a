#pragma once

#include <QList>
#include <QString>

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

// A box that only shows a value: not editable, in the colours of a disabled
// field, so nobody tries to type into it; its text can still be selected.
void soloLectura(QLineEdit* e);

} // namespace velda
