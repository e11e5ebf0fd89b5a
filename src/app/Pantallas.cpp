#include "Pantallas.h"

#include "details/ui/DetailScreens.h"
#include "fines/ui/FrmLiqMulta.h"
#include "generation/ui/FrmLiqDDJJ.h"
#include "import/ui/FrmImportacionS.h"

namespace velda {

WorkScreens pantallasDeTrabajo()
{
    instaloImportacion(importacion::ui::FrmImportacionS::Ejecutar);
    WorkScreens w;
    w.detalle = abrirDetalle;
    w.presentacion = FrmLiqDDJJ::Ejecutar;
    w.multas = FrmLiqMulta::inicializo;
    return w;
}

} // namespace velda
