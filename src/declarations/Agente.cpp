/*
 * Reads, checks and stores the agent's activity (DatosFormales) and its signer (DatosFirmante).
 * leoAgente reads both rows from the aplicacion connection. validoFirmante checks the signer
 * against the Caracter and document-type tables of the sistema connection, throwing a refusal
 * tagged with the field at the first failure, and returns the number to store. guardoAgente
 * normalises the name, checks it and then writes both rows in one transaction. guardoActividad
 * writes only the activity. Both update agent.actividad after the commit.
 */
#include "Agente.h"

#include "forms/General.h"
#include "forms/Validacion.h"
#include "shell/Session.h"
#include "store/Error.h"

namespace velda {

namespace {
const QString kFaltaNombre = QStringLiteral("Debe Ingresar los datos del Firmante");
const QString kFaltaCaracter = QStringLiteral("Debe Ingresar en Caracter de ");
const QString kFaltaTipoDoc = QStringLiteral("Debe Ingresar el Tipo de Documento ");
const QString kFaltaNroDoc = QStringLiteral("Debe Ingresar el Número de Documento ");
// What the header record of a presentation carries of the signer.
constexpr int kLargoNombreFirmante = 30;
// Caps a non-CUIT document number. A type's own largoMaximo can lower this width but never raise
// it.
constexpr int kLargoNroDocFirmante = 11;
constexpr int kLargoEmailFirmante = 50;

// Writes DatosFormales inside the caller's transaction: one row per agent.
void escriboFormales(Database& db, const QString& cuit, const QString& actividad)
{
    // Checks for a row and then updates or inserts. Saving a second time replaces the activity
    // instead of adding another row for the same CUIT.
    if (db.exists(QStringLiteral("SELECT 1 FROM DatosFormales WHERE Cuit=?"), {cuit}))
        db.execute(QStringLiteral("UPDATE DatosFormales SET Actividad=? WHERE Cuit=?"), {actividad, cuit});
    else
        db.execute(QStringLiteral("INSERT INTO DatosFormales (Cuit, Actividad) VALUES (?, ?)"), {cuit, actividad});
}
} // namespace

DatosAgente leoAgente(Database& aplicacion, const QString& cuit)
{
    DatosAgente d;
    const Rows formales = aplicacion.query(QStringLiteral("SELECT Actividad FROM DatosFormales WHERE Cuit=?"), {cuit});
    // With no row, tieneFormales stays false and actividad stays empty, so DatosAgente::completo()
    // is false.
    if (!formales.empty()) {
        d.tieneFormales = true;
        d.actividad = formales.front().text(u"Actividad");
    }
    const Rows firm = aplicacion.query(QStringLiteral("SELECT * FROM DatosFirmante WHERE cuit=?"), {cuit});
    if (!firm.empty()) {
        const Row& r = firm.front();
        Firmante f;
        f.nombre = r.text(u"Fir_ApelliyNombre");
        // A NULL column leaves the optional empty. validoFirmante then refuses it with
        // kFaltaCaracter or kFaltaTipoDoc.
        if (!r.isNull(u"Fir_Caracter"))
            f.caracter = int(r.integer(u"Fir_Caracter"));
        if (!r.isNull(u"Fir_TipoDocume"))
            f.tipoDoc = int(r.integer(u"Fir_TipoDocume"));
        f.nroDoc = r.text(u"Fir_NroDocume");
        f.email = r.text(u"Fir_Email");
        d.firmante = f;
    }
    return d;
}

namespace {
// Declared ahead because validoEmail, defined next, calls it.
void textoAdmitido(const QString& texto, int largo, const QString& etiqueta, firmante::Campo campo);

void validoEmail(const QString& email)
{
    textoAdmitido(email, kLargoEmailFirmante, QStringLiteral("Correo electrónico"), firmante::Campo::Email);
    // Length and characters are checked first, so an address that is too long reports the length
    // message before any format check.
    if (!emailValido(email))
        throw firmante::Rechazo(kEmailIncorrecto, firmante::Campo::Email);
}

void textoAdmitido(const QString& texto, int largo, const QString& etiqueta, firmante::Campo campo)
{
    // Length is checked before characters. The message names the label and the limit; a bad
    // character is reported with its shown form.
    if (texto.size() > largo)
        throw firmante::Rechazo(mensajeLargo(etiqueta, largo), campo);
    const qsizetype malo = primerCaracterNoAdmitido(texto);
    if (malo >= 0)
        throw firmante::Rechazo(mensajeCaracter(etiqueta, muestroCaracter(texto, malo)), campo);
}
} // namespace

QString textoCaracter(Database& sistema, int caracter)
{
    return sistema.scalar(QStringLiteral("SELECT Descrip FROM Caracter WHERE IdCaracter=?"), {caracter}).toString();
}

std::vector<Caracter> leoCaracteres(const Database& sistema)
{
    std::vector<Caracter> out;
    // Rows are ordered by description using the ESPANOL collation of the sistema connection.
    for (const Row& r : sistema.query(QStringLiteral("select * from Caracter order by descrip COLLATE ESPANOL")))
        out.push_back({int(r.integer(u"IdCaracter")), r.text(u"descrip")});
    return out;
}

std::vector<DocumentType> tiposDocumentoFirmante(const Database& sistema)
{
    return loadDocumentTypes(sistema, TablaDocumentos::Firmante);
}

QString validoFirmante(Database& sistema, const Firmante& f)
{
    // The checks run in a fixed order and stop at the first failure. An empty name with no role
    // reports only Campo::Nombre.
    if (f.nombre.trimmed().isEmpty())
        throw firmante::Rechazo(kFaltaNombre, firmante::Campo::Nombre);
    // The length counts the untrimmed name, so surrounding spaces count towards the 30 characters.
    // Trimming is used only for the emptiness test.
    if (f.nombre.size() > kLargoNombreFirmante)
        throw firmante::Rechazo(mensajeLargo(QStringLiteral("Nombre y Apellido"), kLargoNombreFirmante), firmante::Campo::Nombre);
    if (const qsizetype malo = primerCaracterNoNombre(f.nombre); malo >= 0)
        throw firmante::Rechazo(mensajeCaracter(QStringLiteral("Nombre y Apellido"), muestroCaracter(f.nombre, malo)),
                                firmante::Campo::Nombre);
    // A missing role and an id absent from Caracter both give the same message.
    if (!f.caracter || !sistema.exists(QStringLiteral("SELECT 1 FROM Caracter WHERE IdCaracter=?"), {*f.caracter}))
        throw firmante::Rechazo(kFaltaCaracter, firmante::Campo::Caracter);
    // An unselected type and an id unknown to the Firmante document table both end in
    // kFaltaTipoDoc.
    const std::optional<DocumentType> tipo = f.tipoDoc ? loadDocumentType(sistema, TablaDocumentos::Firmante, *f.tipoDoc) : std::nullopt;
    if (!tipo)
        throw firmante::Rechazo(kFaltaTipoDoc, firmante::Campo::TipoDoc);
    const QString nro = f.nroDoc.trimmed();
    if (nro.isEmpty())
        throw firmante::Rechazo(kFaltaNroDoc, firmante::Campo::NroDoc);
    if (tipo->controlCUIT) {
        // The CUIT entry refuses a wrong CUIT by itself; the same rule for every caller.
        const QString digits = soloDigitos(nro);
        // Example: "20-12345678-9" gives digits "20123456789" (11). If validarCuit accepts them,
        // the e-mail is checked and formatCuit's form is returned.
        if (digits.size() != 11 || !validarCuit(digits))
            throw firmante::Rechazo(kDocumentoIncorrecto, firmante::Campo::NroDoc);
        validoEmail(f.email);
        return formatCuit(digits);
    }
    // The header record carries 11 characters of the number: a longer one would be cut.
    const int largo = tipo->largoMaximo > 0 ? std::min(tipo->largoMaximo, kLargoNroDocFirmante) : kLargoNroDocFirmante;
    // soloNumeros compares the digits-only form with the trimmed number, so "12.345" is refused
    // for such a type.
    if (nro.size() > largo || (tipo->soloNumeros && soloDigitos(nro) != nro) || primerCaracterNoAdmitido(nro) >= 0)
        throw firmante::Rechazo(kDocumentoIncorrecto, firmante::Campo::NroDoc);
    validoEmail(f.email);
    return nro;
}

QString actividadElegida(const QString& eleccion)
{
    // " c " gives "C"; "", "e" or any other text gives "E".
    return eleccion.trimmed().compare(QStringLiteral("C"), Qt::CaseInsensitive) == 0 ? QStringLiteral("C") : QStringLiteral("E");
}

void guardoAgente(Connections& db, AgentContext& agent, const QString& actividad, const Firmante& firma)
{
    // Works on a copy, so normalising the name leaves the caller's Firmante unchanged.
    Firmante firmante = firma;
    firmante.nombre = comoNombre(firmante.nombre); // as the entry's filter leaves it, whoever entered it
    // Checking happens before the transaction opens, so a refusal writes nothing. It also
    // guarantees that caracter and tipoDoc hold values for the dereferences below.
    const QString nroDoc = validoFirmante(db.sistema, firmante);
    const QString act = actividadElegida(actividad);
    Database& app = db.aplicacion;
    Transaction tx(app);
    escriboFormales(app, agent.cuit, act);
    // An empty e-mail is stored as NULL. The cuit comes last to match the last placeholder of both
    // the UPDATE and the INSERT.
    const QVariantList values = {
        firmante.nombre, *firmante.caracter, *firmante.tipoDoc, nroDoc, firmante.email.isEmpty() ? QVariant() : QVariant(firmante.email),
        agent.cuit};
    if (app.exists(QStringLiteral("SELECT 1 FROM DatosFirmante WHERE cuit=?"), {agent.cuit}))
        app.execute(QStringLiteral("UPDATE DatosFirmante SET Fir_ApelliyNombre=?, Fir_Caracter=?, Fir_TipoDocume=?, "
                                   "Fir_NroDocume=?, Fir_Email=? WHERE cuit=?"),
                    values);
    else
        app.execute(QStringLiteral("INSERT INTO DatosFirmante (Fir_ApelliyNombre, Fir_Caracter, Fir_TipoDocume, Fir_NroDocume, "
                                   "Fir_Email, cuit) VALUES (?, ?, ?, ?, ?, ?)"),
                    values);
    // If any write or the commit throws, the next line is not reached and the in-memory context
    // keeps its old activity.
    tx.commit();
    agent.actividad = act;
}

void guardoAgente(Session& session, const QString& actividad, const Firmante& firmante)
{
    // Passes the session's connections and agent context to the overload above.
    guardoAgente(session.db, session.agent, actividad, firmante);
}

void guardoActividad(Connections& db, AgentContext& agent, const QString& actividad)
{
    const QString act = actividadElegida(actividad);
    Transaction tx(db.aplicacion);
    // Only DatosFormales is written; any DatosFirmante row is left as it is.
    escriboFormales(db.aplicacion, agent.cuit, act);
    tx.commit();
    agent.actividad = act;
}

} // namespace velda
