#include "DetailScreens.h"

#include "FrmDatosCorralones.h"
#include "FrmDatosEmpConstructora.h"

#include "shell/Session.h"

namespace velda {

void abrirDetalle(QWidget* parent, Session& s)
{
    const QString actividad = s.current.actividad.isEmpty() ? s.agent.actividad : s.current.actividad;
    if (detalle::tipoPorActividad(actividad) == detalle::Tipo::Corralones)
        detalle::ui::FrmDatosCorralones::inicializo(parent, s);
    else
        detalle::ui::FrmDatosEmpConstructora::inicializo(parent, s);
}

namespace {
AbrirImportacion instalada;
} // namespace

void instaloImportacion(AbrirImportacion abrir)
{
    instalada = std::move(abrir);
}

const AbrirImportacion& abrirImportacion()
{
    return instalada;
}

} // namespace velda
