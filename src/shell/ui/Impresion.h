#pragma once

#include "shell/PedidoImpresion.h"

#include <functional>

class QWidget;

namespace velda {

struct Session;

// The report service, plugged in by the program so screens do not depend on it.
// Returns 0 or the engine's error number (already shown to the user).
using ServicioImpresion = std::function<int(QWidget* parent, Session& session, const PedidoImpresion& pedido)>;
void instaloServicioImpresion(ServicioImpresion servicio);

// Runs the request through the plugged-in service; without one, says printing is
// not available and returns -1.
int imprimirReporte(QWidget* parent, Session& session, const PedidoImpresion& pedido);

} // namespace velda
