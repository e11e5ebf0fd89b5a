#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace velda {

struct Session;

// What a screen asks of the report service: the report, its selection and
// formulas, and where it goes. Every request sets every field; unset means preview.
struct PedidoImpresion {
    QString reporte;       // report name without folder or extension, e.g. "datcorr"
    QString seleccion;     // selection formula, "" for none
    QStringList formulas;  // "name=expression" texts, slot 0 first
    int destino = 0;       // 0 preview window, 1 printer, 2 file
    QString nombreArchivo; // destination file when destino is 2
    int tipoArchivo = 0;
    QString titulo;
};

// The report service, plugged in by the program so screens do not depend on it.
// Returns 0 or the engine's error number (already shown to the user).
using ServicioImpresion = std::function<int(QWidget* parent, Session& session, const PedidoImpresion& pedido)>;
void instaloServicioImpresion(ServicioImpresion servicio);

// Runs the request through the plugged-in service; without one, says printing is
// not available and returns -1.
int imprimirReporte(QWidget* parent, Session& session, const PedidoImpresion& pedido);

} // namespace velda
