#pragma once

#include <functional>

class QWidget;

namespace velda {

struct Session;

// Opens the detail screen of the current declaration by the agent's activity:
// "C" the yard sales (FrmDatosCorralones), anything else the works
// (FrmDatosEmpConstructora). Fits WorkScreens::detalle.
void abrirDetalle(QWidget* parent, Session& s);

// The import wizard for a record type (1 yards, 2 works), plugged in by the
// program so the detail screens do not depend on it. Unset: the "Importar"
// button says the function is not available.
using AbrirImportacion = std::function<void(QWidget* parent, Session& s, int idTipoReg)>;
void instaloImportacion(AbrirImportacion abrir);
const AbrirImportacion& abrirImportacion();

// "Exportar": writes the declaration's records of a record type as an import file,
// plugged in like the import. Unset: the button says the function is not available.
using Exportar = std::function<void(QWidget* parent, Session& s, int idTipoReg)>;
void instaloExportacion(Exportar exportar);
const Exportar& exportacion();

} // namespace velda
