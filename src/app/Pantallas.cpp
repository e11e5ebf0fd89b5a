#include "Pantallas.h"

#include "details/ui/DetailScreens.h"
#include "fines/ui/frmLiqMulta.h"
#include "generation/ui/frmLiqDDJJ.h"
#include "import/ui/frmImportacionS.h"

namespace velda {

WorkScreens pantallasDeTrabajo()
{
    instaloImportacion(importacion::ui::frmImportacionS::Ejecutar);
    WorkScreens w;
    w.detalle = abrirDetalle;
    w.presentacion = frmLiqDDJJ::Ejecutar;
    w.multas = frmLiqMulta::inicializo;
    return w;
}

} // namespace velda
