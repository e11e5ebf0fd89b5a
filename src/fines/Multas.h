#pragma once

#include "forms/Formats.h"
#include "store/Database.h"
#include "store/SharedTypes.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <array>
#include <optional>
#include <vector>

namespace velda {

namespace msgMulta {
inline const QString kMayorACero = QStringLiteral("El campo debe ser mayor a 0.");
inline const QString kExpediente = QStringLiteral("El nro de expediente no es correcto.");
inline const QString kFechaPasada = QStringLiteral("La fecha de pago no puede ser anterior a la fecha del dia.");
inline const QString kYaDeclarada = QStringLiteral("Ya existe declarada una multa con los valores ingresados.");
inline const QString kYaCargada = QStringLiteral("La multa ya se encuentra cargada para este período.");
inline const QString kFechaProceso = QStringLiteral("La Fecha de Pago No Debe ser Anterior a la Fecha de Proceso");
inline const QString kConfirmaEliminar = QStringLiteral("¿Confirma eliminación?");
inline const QString kNoExiste = QStringLiteral("No existe una multa de ese tipo en la declaración jurada.");
inline const QString kTipoInexistente = QStringLiteral("No existe el tipo de multa %1.");
inline const QString kNoEsDeMultas = QStringLiteral("Las multas se cargan en una declaración jurada de tipo Pago de multas.");
inline const QString kResolucion = QStringLiteral("El nro de resolución debe ser un número entero entre 0 y 99999999.");
inline const QString kFaltaCampo = QStringLiteral("Debe completar el campo %1.");
inline const QString kAyuda =
    QStringLiteral(" En caso de tener resolución de la autoridad de aplicación tenga bien consignar el Nro. de resolución y el Nro. "
                   "de expediente correspondiente, sino solo incorpore tipo de multa, fecha de pago e importe.");
} // namespace msgMulta

// Names of the screen's fields, for the focus after a refused check.
namespace campoMulta {
inline const QString kTipo = QStringLiteral("cboTipoMulta");
inline const QString kResolucion = QStringLiteral("txtNroRes");
inline const QString kExpediente = QStringLiteral("txtNroExp1");
inline const QString kFechaPago = QStringLiteral("txtFechaPago");
inline const QString kImporte = QStringLiteral("txtTotalImp");
} // namespace campoMulta

struct TipoMulta {
    int codigo = 0;
    QString descrip;
};
// "select * from tipoMulta order by codigo".
std::vector<TipoMulta> leoTiposMulta(const Database& sistema);
// The type's text, empty when unknown.
QString textoTipoMulta(const std::vector<TipoMulta>& tipos, int codigo);
// The bar type of a fine type: its position in the list + 2.
int tipoBarraMulta(const std::vector<TipoMulta>& tipos, int codigo);

// One fine as entered or stored. The expedient boxes hold what was typed; an
// empty box is stored as Null.
struct Multa {
    int tipo = 0;
    QString nroRes; // the resolution number, empty when none
    // caract, tipoExp, nroExp, añoExp, alcance.
    std::array<QString, 5> expediente;
    QString doble;
    QDate fechaPago;
    QString importe; // "1.234,5" or "1234,5"

    bool conExpediente() const { return !expediente[0].trimmed().isEmpty(); }
};

// The row of liqMulta as a Multa.
Multa multaDeFila(const Row& fila);

// 1234,56 → 1234,5 in cents, 123450 (cut to the tenths the bar code carries,
// never rounded up). nullopt when the text is not a number.
std::optional<Cents> truncarImporte(const QString& importe);
// The amount as the screen shows it: "1.234,5".
QString importeMostrado(Cents importe);

// The checks of an accepted fine, in order, stopping at the first: required
// type, payment date and amount; the amount above 0 and within the bar code's
// limit; the resolution number's range; the expedient complete in boxes 1, 3
// and 4 (2 and 5 optional) or empty in all five, each within its range.
// Throws Error::rule with the message and the field.
void validoMulta(const Multa& m);

// verificarMulta: the payment date not before `hoy`, and, when adding, no
// fine of the declaration with the same type, resolution and expedient. Both
// run; the failures come back in that order (empty when both pass).
std::vector<Error> verificarMulta(const Database& db, const DeclarationKey& key, const Multa& m, bool alta,
                                  const QDate& hoy = QDate::currentDate());

// Adds (alta) or rewrites the fine of type `tipoAnterior` in one transaction.
// A second fine of the same type gives kYaCargada.
void guardarMulta(Database& db, const DeclarationKey& key, const Multa& m, bool alta, int tipoAnterior = 0);

// Deletes the fine of that type; false when there was none.
bool eliminoMulta(Database& db, const DeclarationKey& key, int tipo);

// The condition of the declaration's fines (the cuit as digits or with dashes),
// values bound.
Condition condicionMultas(const DeclarationKey& key);

// Grid order: a signed column number 1 "Tipo", 2 "Nro res", 3 "Número", 4
// "Fecha pago", 5 "Importe "; positive ascending.
QString ordenMultas(int estado);

// The declaration's fines in that order.
Rows cargoMultas(const Database& db, const DeclarationKey& key, int estadoOrden = 1);
// The fine of that type; nullopt when there is none.
std::optional<Multa> leoMulta(const Database& db, const DeclarationKey& key, int tipo);

// The declaration must exist and be of the fine type.
void verificoDeclaracionMultas(Database& db, const DeclarationKey& key);

} // namespace velda
