/*
 * Installs the import and export handlers as a side effect, then returns the WorkScreens whose
 * detail, presentation and fines entries point at those screens' entry functions.
 */
#include "Pantallas.h"

#include "details/ui/DetailScreens.h"
#include "fines/ui/FrmLiqMulta.h"
#include "generation/ui/FrmLiqDDJJ.h"
#include "import/ui/Exportar.h"
#include "import/ui/FrmImportacionS.h"

namespace velda {

WorkScreens pantallasDeTrabajo()
{
    instaloImportacion(importacion::ui::FrmImportacionS::Ejecutar);
    instaloExportacion([](QWidget* parent, Session& s, int idTipoReg) { importacion::ui::exporto(parent, s, idTipoReg); });
    WorkScreens w;
    w.detalle = abrirDetalle;
    w.presentacion = FrmLiqDDJJ::Ejecutar;
    w.multas = FrmLiqMulta::inicializo;
    return w;
}

} // namespace velda
