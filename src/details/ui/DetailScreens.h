#pragma once

class QWidget;

namespace velda {

struct Session;

// Opens the detail screen of the current declaration by the agent's activity:
// "C" the yard sales (frmDatosCorralones), anything else the works
// (frmDatosEmpConstructora). Fits WorkScreens::detalle.
void abrirDetalle(QWidget* parent, Session& s);

} // namespace velda
