/*
 * Reads document types from one of two tables, chosen by TablaDocumentos, into DocumentType
 * values. Both loaders build their query with tablaDe and turn each row into a value with
 * tipoDeFila, so a column that a table lacks leaves that field at its default (false, 0 or empty).
 */
#include "TiposDocumento.h"

#include "Validacion.h"
#include "store/Database.h"

namespace velda {

namespace {
QString tablaDe(TablaDocumentos tabla)
{
    // Firmante picks DocumentoFirmante; any other value, Registros included, picks TipoDocumento.
    return tabla == TablaDocumentos::Firmante ? QStringLiteral("DocumentoFirmante") : QStringLiteral("TipoDocumento");
}

DocumentType tipoDeFila(const Row& r)
{
    // The signer's table has no class.
    const auto get = [&](QStringView col) { return r.has(col) ? r.value(col) : QVariant(); };
    DocumentType t;
    t.idTipoDoc = get(u"idTipoDoc").toInt();
    t.descrip = get(u"descrip").toString();
    // Flags go through flagValue, so a missing column, read as a null QVariant, gives false.
    t.controlCUIT = flagValue(get(u"controlCUIT"));
    t.extPF = flagValue(get(u"extPF"));
    t.extPJ = flagValue(get(u"extPJ"));
    t.nacPF = flagValue(get(u"nacPF"));
    t.nacPJ = flagValue(get(u"nacPJ"));
    t.soloNumeros = flagValue(get(u"soloNumeros"));
    t.largoMaximo = get(u"largoMaximo").toInt();
    t.mascara = get(u"mascara").toString();
    t.idTipoClaveDoc = get(u"idTipoClaveDoc").toInt();
    return t;
}
} // namespace

std::vector<DocumentType> loadDocumentTypes(const Database& db, TablaDocumentos tabla)
{
    std::vector<DocumentType> out;
    for (const Row& r : db.query(QStringLiteral("select * from %1 order by descrip COLLATE ESPANOL").arg(tablaDe(tabla))))
        out.push_back(tipoDeFila(r));
    return out;
}

std::optional<DocumentType> loadDocumentType(const Database& db, TablaDocumentos tabla, const QVariant& id)
{
    if (id.isNull())
        return std::nullopt;
    // The id is bound as a parameter, and only the first row returned is used.
    const Rows rows = db.query(QStringLiteral("select * from %1 where idTipoDoc=?").arg(tablaDe(tabla)), {id});
    if (rows.empty())
        return std::nullopt;
    return tipoDeFila(rows.front());
}

} // namespace velda
