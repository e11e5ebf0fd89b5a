#pragma once

#include "GeneradorXML.h"
#include "Registros.h"
#include "Revision.h"
#include "XmlWriter.h"

#include "store/Database.h"
#include "store/SharedTypes.h"
#include "store/WorkFolder.h"

#include <QDate>
#include <QDir>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace velda {

namespace presentacion {
inline const QString kGenerada = QStringLiteral("La Declaración Jurada ha sido generada con éxito.");
inline const QString kYaGenerado = QStringLiteral("Ya se generó un archivo de salida para esta DDJJ.");
inline const QString kFechaInvalida = QStringLiteral("No es una fecha válida");
} // namespace presentacion

// "CUIT 30712345671 - PERIODO 200601 - TIPODJ Original -  " or, for a
// rectification, "CUIT … - PERIODO … - TIPODJRectificativa - RECT 1- ".
QString prefijoPresentacion(const QString& cuit, int anio, int periodo, const QString& tipoTexto, int rectif);

// Every character of the agent's name (trimmed) must be allowed in a name;
// throws Error with "El caracter 'x' ingresado en la Razón Social del TORSA no
// es válido.".
void verificoRazonSocial(const QString& razonSocial);

// The declaration type's text as the declaration list shows it.
QString textoTipoDeclaracion(const Database& db, int tipo);

// What the generation screen shows of the current declaration.
struct DatosPresentacion {
    int anio = 0;
    int periodo = 0;
    int tipo = 0;
    int rectif = 0;
    QString tipoTexto;
    bool generada = false;
    QDate fechaGeneracion;    // today when not generated, else the stored date
    QDate vencimiento;        // the stored due date (invalid when none)
    QDate vencimientoSistema; // the authority's due date for the period (invalid
                              // when none)
};
// Throws Error when the declaration does not exist.
DatosPresentacion cargoPresentacion(const Database& db, const DeclarationKey& key);

// The archives of this declaration already in the folder: the prefix without
// its final blank, anything, ".zip". File names only.
QStringList archivosPrevios(const QString& carpeta, const QString& prefijo);
// Removes the earlier archives of `previos` other than `nuevo` from `carpeta`,
// once the new one is in place; a warning for each that could not be removed.
QStringList quitoArchivosPrevios(const QDir& carpeta, const QStringList& previos, const QString& nuevo);

// Opens DDJJ-VELDA (TipoXml="XML_") and writes DATOS-CONTROL and
// DATOS-APLICATIVO; the document element stays open for the caller.
void escriboEncabezado(XmlWriter& doc, const GeneradorXML& gen);

// The signer row REG_01 carries; throws Error when the agent has none.
FirmanteRegistro cargoFirmante(const Database& db, const QString& cuit);

// Copies the file to `final` as an OutputFile, so `final` is either the whole
// copy, on disk, or what it was before; then reads the copy back: a size or MD5
// other than the original's removes it. Throws Error.
void copioEnSuLugar(const QString& origen, const QString& final);

// What the zip program's exit code means, for the archive it was writing; empty
// for a code it does not document.
QString motivoZip(int codigo, const QString& archivoZip);

// Adds each file, under its bare name, to the zip archive (created when
// missing). `avance` hears the part of the files' bytes the program has read.
// A failure of the program is said in words (motivoZip).
void comprimo(const QString& programaZip, const QString& archivoZip, const QStringList& archivos,
              const std::function<void(double parte)>& avance = {});

// Tests a fresh archive before anything relies on it: it holds exactly the
// given files under their bare names, each entry unpacks to the bytes of its
// file, and its headers, sizes and CRC-32 agree with them. Throws Error
// (err::External) naming the archive otherwise.
void verificoArchivo(const QString& archivoZip, const QStringList& archivos);

struct OpcionesGeneracion {
    QString destino;            // the folder the archive goes to
    QDate vencimiento;          // the due date the user confirmed
    bool sobreescribir = false; // replace the declaration's earlier archives once
                                // the new one is in place
    QString programaZip = QStringLiteral("zip");
    QString carpetaTrabajo; // where the fresh work folder is made; empty: the
                            // system's temporary folder
    std::function<void(int hecho, int total)> progreso;
    // Puts the presentation's other outputs in place (the fine's payment form),
    // prepared beforehand, once the archive is and before the declaration is
    // marked; a throw takes the new archive back and marks nothing.
    std::function<void()> antesDeMarcar;
};

// What every presentation checks before it starts: the agent's name, and a
// destination folder that exists. Throws Error.
void verificoAgenteYDestino(const AgentContext& agente, const OpcionesGeneracion& op);

// A fresh work folder for one presentation, under op.carpetaTrabajo or the
// system's temporary folder; throws Error when it cannot be made.
std::unique_ptr<WorkFolder> carpetaDeTrabajo(const OpcionesGeneracion& op);

// Packs the main document into DJVELDA.zip and that, with the control
// document, into `exterior`, checking each archive as it is made. `avance`
// hears the part of the work done, as the packing of the main document goes.
void empaco(const OpcionesGeneracion& op, const QString& principal, const QString& control, const QString& exterior,
            const std::function<void(double parte)>& avance = {});

// Delivers a packed presentation: copied into the destination as `nombreZip`
// with its digest, the declaration marked as generated (with this due date when
// it is valid) in one transaction, and, when asked, its earlier archives
// `previos` removed, with a warning in `avisos` for each that stays. Refuses an
// archive already there that is not being replaced. Returns the archive's path.
QString entrego(Database& db, const DeclarationKey& key, const OpcionesGeneracion& op, const QStringList& previos, const QString& exterior,
                const QString& nombreZip, const QDate& vencimiento, QStringList& avisos);

struct ResultadoGeneracion {
    QString archivo;       // full path of the presentation archive
    qint64 tamanioXml = 0; // bytes of the main document (TAMANIO)
    int registros02 = 0;
    int registros03 = 0;
    QStringList avisos; // earlier archives that could not be removed
};

// Builds the main and control documents of the declaration the check approved
// (revision::apruebo) in a fresh work folder, packs them, puts the archive in
// the destination under prefix + "_" + MD5 + ".zip", and only then marks the
// declaration generated (one transaction). Any failure throws Error and leaves
// the declaration, the destination and the earlier archives as they were;
// intermediate files never outlive the call. A fine-payment declaration is
// refused before anything is done; a file with a damaged page never gets this
// far (the check that approves the declaration reads every page first).
ResultadoGeneracion generarPresentacion(Database& db, const AgentContext& agente, const revision::Aprobada& aprobada,
                                        const OpcionesGeneracion& opciones);

} // namespace velda
