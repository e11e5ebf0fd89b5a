#pragma once

#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace velda {

class Database;

// The two tables of document types: the records' buyers and contractors
// (TipoDocumento) and the agent's signer (DocumentoFirmante).
enum class TablaDocumentos { Registros, Firmante };

// One document type: how its number is entered and checked.
struct DocumentType {
    int idTipoDoc = 0;
    QString descrip;
    bool controlCUIT = false; // the number is a CUIT
    bool extPF = false;
    bool extPJ = false;
    bool nacPF = false;
    bool nacPJ = false;
    bool soloNumeros = false;
    int largoMaximo = 0;
    QString mascara;
    int idTipoClaveDoc = 0; // the records' class (works take class 1); 0 for the signer's
};

// Every type of the table, by description in Spanish order.
std::vector<DocumentType> loadDocumentTypes(const Database& db, TablaDocumentos tabla);
// The type with that id (bound); nullopt when there is none or the id is Null.
std::optional<DocumentType> loadDocumentType(const Database& db, TablaDocumentos tabla, const QVariant& id);

} // namespace velda
