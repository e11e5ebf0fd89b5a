/*
 * Picks the detail form from the current declaration's activity and holds the import and export
 * callbacks the program installs. Each setter replaces the callback it holds, and each getter
 * returns it by reference, possibly empty.
 */
#include "DetailScreens.h"

#include "FrmDatosCorralones.h"
#include "FrmDatosEmpConstructora.h"

#include "shell/Session.h"

namespace velda {

namespace {
template <class Pantalla> void muestro(QWidget* parent, Session& s)
{
    Pantalla f(parent, s);
    f.muestroModal();
}
} // namespace

void abrirDetalle(QWidget* parent, Session& s)
{
    // The current declaration's activity is used; the agent's is the fallback when it is empty.
    const QString actividad = s.current.actividad.isEmpty() ? s.agent.actividad : s.current.actividad;
    if (detalle::tipoPorActividad(actividad) == detalle::Tipo::Corralones)
        muestro<detalle::ui::FrmDatosCorralones>(parent, s);
    else
        muestro<detalle::ui::FrmDatosEmpConstructora>(parent, s);
}

namespace {
AbrirImportacion instalada;
Exportar exportar;
} // namespace

void instaloImportacion(AbrirImportacion abrir)
{
    instalada = std::move(abrir);
}

const AbrirImportacion& abrirImportacion()
{
    return instalada;
}

void instaloExportacion(Exportar e)
{
    exportar = std::move(e);
}

const Exportar& exportacion()
{
    return exportar;
}

} // namespace velda
