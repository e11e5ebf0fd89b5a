/*
 * Keeps one printing service in a file-local function object that instaloServicioImpresion
 * replaces; imprimirReporte passes each request to it, or reports that printing is unavailable.
 */
#include "Impresion.h"

#include "forms/ui/MsgLib.h"

namespace velda {

namespace {
ServicioImpresion servicio;
} // namespace

void instaloServicioImpresion(ServicioImpresion s)
{
    servicio = std::move(s);
}

int imprimirReporte(QWidget* parent, Session& session, const PedidoImpresion& pedido)
{
    if (!servicio) {
        msg::showInfo(parent, QStringLiteral("La impresión todavía no está disponible en esta versión."));
        return -1;
    }
    return servicio(parent, session, pedido);
}

} // namespace velda
