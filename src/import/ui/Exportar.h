#pragma once

#include "import/Diseno.h"

#include <QString>

#include <functional>

class QWidget;

namespace velda {
struct Session;
}

namespace velda::importacion::ui {

// Where and how "Exportar" writes the declaration's records.
struct DestinoExportacion {
    QString ruta; // empty: not exported
    TipoArchivo tipo = TipoArchivo::AnchoFijo;
};
using EligoDestino = std::function<DestinoExportacion(QWidget* parent)>;

// "Exportar" of a detail screen: the current declaration's records of the record type
// (1 yards, 2 works) written as an import file where `eligo` says (by default the save
// dialog, fixed width or delimited by semicolons), then how many were written; a refusal
// is shown and leaves no file.
void exporto(QWidget* parent, Session& s, int idTipoReg, const EligoDestino& eligo = {});

} // namespace velda::importacion::ui
