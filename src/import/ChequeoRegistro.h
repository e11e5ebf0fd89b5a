#pragma once

#include "details/Corralones.h"
#include "details/Domicilios.h"
#include "details/EmpConstructoras.h"
#include "store/Database.h"
#include "store/SharedTypes.h"

#include <QDate>
#include <QVariantList>

#include <functional>
#include <optional>

namespace velda::importacion {

// Reference values the record checks compare with, read once per reading.
struct Referencias {
    qint64 maxPartido = 0;
    qint64 maxProvincia = 0;
    qint64 maxCPostal = 0;
    // The postal codes of province 2, the only one a record may name.
    QList<int> codigosPostales;
    Referencias() = default;
    explicit Referencias(Database& sistema);
};

// The record check of one line's stored values (the slots of the layout, in
// order). Returns the verdict, or nullopt when a value cannot be read as its
// input (a date that is no date, letters where a whole number goes).
struct Contexto {
    Database* sistema = nullptr; // document types
    DeclarationKey key;
    Referencias ref;
    // A document type, nullopt when there is no such type; unset: read from sistema.
    std::function<std::optional<DocumentType>(qint64)> tipoDocumento;
    // What the declaration already holds, which a record may not repeat.
    detalle::VentasDeclaradas ventas;
    detalle::ExpedientesDeclarados expedientes;
    // The record's address as the screens' rules already passed it, when it is a stored one
    // (the check of a declaration): what reads the same is not judged again.
    detalle::DomicilioAdmitido domicilioAdmitido;
};
// The message of the first failing rule, word for word, and the layout position
// (from 0) of the field it is about; an empty message when the record passes.
struct Veredicto {
    QString mensaje;
    int campo = -1;
};
// Where a field the screens' checks name stands in the layout (from 0): buyer and
// operation fields by kind, then the address from b (8 yards, 10 works). -1 for
// none, or a field the layout lacks.
int posicionDeCampo(std::optional<detalle::Campo> campo, bool yard, int b);

std::optional<Veredicto> datosCorralonCorrectos(const Contexto& c, const QVariantList& valores);
std::optional<Veredicto> datosEmpConstructorasCorrectos(const Contexto& c, const QVariantList& valores);

} // namespace velda::importacion
