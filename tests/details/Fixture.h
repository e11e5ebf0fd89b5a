/*
 * Shared fixture for the detail tests. SetUp starts a TestHost session for agent kAgente and makes
 * a yard declaration current. Tests then reach the session's application database and key through
 * db(), key() and session(), which dereference s_ and so work only after SetUp. The static
 * builders return valid records that tests change one field at a time. usarActividad changes the
 * agent's activity and the current key together, so records saved after it fall under the new
 * activity.
 */
#pragma once

#include "../common/Declaraciones.h"
#include "../common/TestHost.h"

#include "details/Corralones.h"
#include "details/Domicilios.h"
#include "details/EmpConstructoras.h"

#include <gtest/gtest.h>

namespace velda::test {

// The agent's CUIT written without dashes; the sale checks refuse a buyer with this same number.
inline const QString kAgente = QStringLiteral("30712345671");
inline const QString kComprador = QStringLiteral("20-12345678-6");

// A started host with a yard declaration of period 1/2006 current.
class DetalleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // host_ owns the session; s_ points into it and stays valid for the whole test.
        s_ = &host_.start(kAgente);
        usarActividad(QStringLiteral("C"));
    }
    void usarActividad(const QString& act)
    {
        s_->agent.actividad = act;
        // Fields in the order cargo inserts them: type 1, rectification 0, year 2006, period 1.
        s_->current = DeclarationKey{kAgente, act, 1, 0, 2006, 1};
    }
    Database& db() { return s_->db.aplicacion; }
    const DeclarationKey& key() const { return s_->current; }
    Session& session() { return *s_; }

    // The buyer both kinds of record start from: a CUIT-checked document.
    template <class Registro> static Registro comprador(const QString& nombre)
    {
        Registro r;
        r.apellidoNombre = nombre;
        r.tipoDocume = 1;
        r.controlCUIT = true;
        r.documento = kComprador;
        return r;
    }
    static detalle::Venta venta(const QString& nombre = QStringLiteral("PEREZ JUAN"), qint64 emision = 123)
    {
        auto v = comprador<detalle::Venta>(nombre);
        v.fechaEmision = QDate(2006, 2, 15);
        v.sucursal = 1;
        v.nroEmision = emision;
        v.importe = Importe::deDecimos(12345);
        return v;
    }
    static detalle::Obra obra(const QString& nombre = QStringLiteral("CONSTRUCTORA SUR"))
    {
        auto o = comprador<detalle::Obra>(nombre);
        o.fechaInicio = QDate(2006, 1, 10);
        o.fechaFin = QDate(2006, 12, 20);
        o.porcEjecucion = 40;
        o.supCub = 120;
        o.supSemiCub = 0;
        return o;
    }
    static detalle::Domicilio domicilio() { return domicilioDePrueba(); }
    // scalar returns a 64-bit value; it is narrowed to int for counting rows.
    int cuenta(const QString& sql, const QVariantList& p = {}) { return int(db().scalar(sql, p).toLongLong()); }

    TestHost host_;
    Session* s_ = nullptr;
};

} // namespace velda::test
