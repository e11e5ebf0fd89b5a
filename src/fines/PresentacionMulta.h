#pragma once

#include "Multas.h"

#include "generation/Presentacion.h"

#include <QString>

namespace velda {

// "CUIT 30712345671 - PERIODO 200601 - MULTA 1 (PRES PAGO)": neither the
// declaration type nor the rectification, no final blank.
QString prefijoMulta(const QString& cuit, int anio, int periodo, int tipoMulta);

// "Deberes formales" for 1, "Por omision" for 2, "Defraudacion" for any other.
QString descripcionMulta(int tipoMulta);

// The comment of the fine presentation screen.
QString comentarioPresentacionMulta(int anio, int periodo);

// The payment date must not be before `hoy`; throws a refusal of the payment date otherwise.
void verificoFechaProceso(const QDate& fechaPago, const QDate& hoy = QDate::currentDate());

// The fine presentation of the fine of type `tipoMulta`: the main document
// (DATOS-WEB, REG_01, REG_04, the REG_90 of each written type) and the control
// document built in a fresh work folder, packed into DJOSKU.zip, placed in the
// destination as prefix + "_" + MD5 + ".zip", and only then the declaration
// marked generated (its due date untouched). Any failure throws Error and
// leaves the declaration, the destination and the earlier archives as they
// were. `opciones.vencimiento` is not used.
ResultadoGeneracion generarPresentacionMulta(Database& db, const AgentContext& agente, const DeclarationKey& key, int tipoMulta,
                                             const OpcionesGeneracion& opciones);

} // namespace velda
