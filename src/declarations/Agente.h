#pragma once

#include "forms/TiposDocumento.h"
#include "forms/Validacion.h"
#include "store/Error.h"
#include "store/Lifecycle.h"
#include "store/SharedTypes.h"

#include <QString>
#include <optional>
#include <vector>

namespace velda {

struct Session;

// The person who signs the agent's declarations (one row of DatosFirmante).
struct Firmante {
    QString nombre;              // Fir_ApelliyNombre
    std::optional<int> caracter; // Fir_Caracter, an IdCaracter of Caracter
    std::optional<int> tipoDoc;  // Fir_TipoDocume, an idTipoDoc of DocumentoFirmante
    QString nroDoc;              // Fir_NroDocume as entered; a CUIT keeps its dashes
    QString email;               // Fir_Email

    bool operator==(const Firmante&) const = default;
};

namespace firmante {
// The fields of the signer, as a refusal names them: the agent's screen maps one
// to its control, velda-cli to its option.
enum class Campo { Nombre, Caracter, TipoDoc, NroDoc, Email };
using Rechazo = ErrorDeCampo<Campo>;
} // namespace firmante

// What is stored for the agent: its activity (DatosFormales) and its signer.
struct DatosAgente {
    QString actividad; // "C", "E" or empty when no DatosFormales row exists
    bool tieneFormales = false;
    std::optional<Firmante> firmante;
    // Both rows exist: the declarations may be opened.
    bool completo() const { return tieneFormales && firmante.has_value(); }
};

// Reads the agent's DatosFormales and DatosFirmante rows (aplicacion connection).
DatosAgente leoAgente(Database& aplicacion, const QString& cuit);
// The text of a signer's role (table Caracter of the system database); empty when unknown.
QString textoCaracter(Database& sistema, int caracter);

// What the signer's lists offer (system database), each by description in Spanish order.
struct Caracter {
    int id = 0; // IdCaracter
    QString descrip;
};
std::vector<Caracter> leoCaracteres(const Database& sistema);
std::vector<DocumentType> tiposDocumentoFirmante(const Database& sistema);

// The signer checks, in order; the first failure throws a firmante::Rechazo
// with its message and field. The document type is looked up in DocumentoFirmante
// (sistema connection): a CUIT type needs a valid CUIT, another type digits or
// text within its length (and the 11 characters the records carry). The name
// (30 characters) and the e-mail (50, a valid address) take only characters the
// documents can carry. Returns the number as it is to be stored (a CUIT as
// 99-99999999-9).
QString validoFirmante(Database& sistema, const Firmante& f);

// The activity stored for a choice: "C" for Corralones, anything else "E".
QString actividadElegida(const QString& eleccion);

// Checks the signer, then stores the activity and the signer in one
// transaction. agent.actividad changes only once the commit succeeded.
void guardoAgente(Connections& db, AgentContext& agent, const QString& actividad, const Firmante& firmante);
void guardoAgente(Session& session, const QString& actividad, const Firmante& firmante);

// Stores the activity alone (the signer, if any, is kept), in one transaction;
// agent.actividad changes only after the commit.
void guardoActividad(Connections& db, AgentContext& agent, const QString& actividad);

} // namespace velda
