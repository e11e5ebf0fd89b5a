#pragma once

#include "forms/Formats.h"
#include "forms/Importe.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/SharedTypes.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <array>
#include <optional>
#include <vector>

namespace velda {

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

namespace multa {
inline const QString kTipoInexistente = QStringLiteral("No existe el tipo de multa %1.");
inline const QString kNoExiste = QStringLiteral("No existe una multa de ese tipo en la declaración jurada.");
inline const QString kExpediente = QStringLiteral("El nro de expediente no es correcto.");
} // namespace multa

namespace multa {
// The fields of a fine, as a refusal names them: each screen and command maps
// one to its control or option.
enum class Campo { Tipo, Resolucion, Expediente, FechaPago, Importe };
// A refusal of a fine's field (or of the whole fine, without one).
using Rechazo = ErrorDeCampo<Campo>;
} // namespace multa

// One fine as entered or stored. The expedient boxes hold what was typed; an
// empty box is stored as Null.
struct Multa {
    int tipo = 0;
    QString nroRes; // the resolution number, empty when none
    // caract, tipoExp, nroExp, añoExp, alcance.
    std::array<QString, 5> expediente;
    QString doble;
    QDate fechaPago;
    std::optional<Importe> importe;

    bool conExpediente() const { return !expediente[0].trimmed().isEmpty(); }
};

// The row of liqMulta as a Multa.
Multa multaDeFila(const Row& fila);

// The amount of a fine as typed or given to a command ("1.234,5", "1234,5"):
// nullopt when empty; a text that is not a number, or has a second decimal, is
// refused (multa::Rechazo of the amount), never cut or rounded.
std::optional<Importe> leoImporteMulta(const QString& texto);
// What a second decimal in the fine's amount is told.
QString importeMultaConMasDeUnDecimal();

// The checks of an accepted fine, in order, stopping at the first: required
// type, payment date and amount; the amount above 0 and within the bar code's
// limit; the resolution number's range; the expedient complete in boxes 1, 3
// and 4 (2 and 5 optional) or empty in all five, each within its range.
// Throws a multa::Rechazo with the message and the field.
void validoMulta(const Multa& m);

// verificarMulta: the payment date not before `hoy`, and, when adding, no
// fine of the declaration with the same type, resolution and expedient (a
// refusal of the whole fine). Both run; the failures come back in that order
// (empty when both pass).
std::vector<multa::Rechazo> verificarMulta(const Database& db, const DeclarationKey& key, const Multa& m, bool alta,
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
