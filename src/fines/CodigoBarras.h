#pragma once

#include "forms/Importe.h"
#include "store/Database.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>

namespace velda {

// The largest amount the payment code holds: eight digits of tenths.
inline const QString kImporteMaximoTexto = QStringLiteral("9.999.999,9");
constexpr qint64 kImporteMaximoDecimos = 99999999;

namespace barras {
inline const QString kImporteExcedido =
    QStringLiteral("El importe no puede ser mayor a 9.999.999,9: el código de barras del formulario de pago no admite importes mayores.");
inline const QString kImporteInvalido = QStringLiteral("El importe debe ser un número positivo con un decimal (por ejemplo 1.234,5).");
} // namespace barras

// The bar-code font's character for each pair of digits ("00" to "99").
using TablaBarras = QHash<QString, QString>;
// Reads codBarras of the system database.
TablaBarras cargoTablaBarras(const Database& sistema);

// The day of the year: 1 for 1 January, 365 or 366 for 31 December.
QString diaJuliano(const QDate& fecha);

// Weights 1, 3, 9, 7 repeating over the digits; r = sum mod 11; 1 when r is 0,
// 0 when r is 1, else 11 - r.
int darDigVerificadorSPPOT(const QString& digitos);

// The font text of the digits: "{" + one character per pair + "}". A pair the
// table lacks throws Error: a broken code must never reach the bank's form.
QString darCodigoBarras(const QString& digitos, const TablaBarras& tabla);

// The tenths of an amount in the code; throws Error when it is negative or
// exceeds kImporteMaximoDecimos.
qint64 importeEnDecimos(Importe importe);

// The 50 digits of a payment code. The payment date is the later of the two
// dates; `tipoBarra` 1 to 7 selects the bar type's code. Throws Error on a
// CUIT that is not valid and on any value that would not fit its positions.
QString numerosCodigoBarras(const QString& cuit, const QString& actividad, Importe total, Importe saldo, const QDate& fechaVencimiento,
                            const QDate& fechaDeposito, int periodoDJ, int anioDJ, int tipoBarra);

// The font text of the payment code, with its 50 digits in `numeros`.
// `tipoAgente` and `idreg` do not enter the code.
QString obtenerCodigoBarras(const TablaBarras& tabla, const QString& cuit, const QString& actividad, Importe total, Importe saldo,
                            int idreg, const QDate& fechaVencimiento, const QDate& fechaDeposito, int periodoDJ, int anioDJ, int tipoAgente,
                            int tipoBarra, QString& numeros);

} // namespace velda
