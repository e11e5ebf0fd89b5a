#include "Pantallas.h"

#include "details/ui/DetailScreens.h"
#include "generation/ui/frmLiqDDJJ.h"
#include "import/ui/frmImportacionS.h"

namespace velda {

WorkScreens pantallasDeTrabajo()
{
    instaloImportacion(importacion::ui::frmImportacionS::Ejecutar);
    WorkScreens w;
    w.detalle = abrirDetalle;
    w.presentacion = frmLiqDDJJ::Ejecutar;
    // Fines are not part of this release: the list says so.
    return w;
}

} // namespace velda
