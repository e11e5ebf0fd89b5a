#pragma once

#include "CodigoBarras.h"
#include "Multas.h"

#include "shell/PedidoImpresion.h"
#include "store/Database.h"
#include "store/SharedTypes.h"

#include <QString>

namespace velda {

// The report formula of a text: name + "= toText('" + text + "')", the text's
// quotes written as asignoFormula writes them.
QString formulaTexto(const QString& nombre, const QString& texto);

// The expedient boxes through their masks ("00123"); a box that is not a
// number gives `siVacio`.
QString cajaExpediente(const Multa& m, int caja, const QString& siVacio = {});

// What the printed forms need besides the fine.
struct DatosImpresoMulta {
    QString cuit;        // the agent's CUIT
    QString razonSocial; // the agent's name
    QString tipoTexto;   // the fine type's text
    int anio = 0;        // the declaration's year and period
    int periodo = 0;
    QString appDir; // the print file goes there
};

// The fine detail (rpdetmul); the signer is read from DatosFirmante.
PedidoImpresion pedidoDetalleMulta(const Database& db, const DatosImpresoMulta& d, const Multa& m);

// The payment form (r111) with its bar code: `codigoFuente` the font text,
// `numeros` the 50 digits.
PedidoImpresion pedidoFormularioPago(const Database& db, const DatosImpresoMulta& d, const Multa& m, const QString& codigoFuente,
                                     const QString& numeros);

// The same, asking the bar code of the fine: the amount as total and balance,
// the payment date as both dates, agent type 8, the given bar type.
PedidoImpresion pedidoFormularioPago(const Database& db, const TablaBarras& tabla, const DatosImpresoMulta& d, const Multa& m,
                                     const QString& actividad, int tipoBarra);

} // namespace velda
