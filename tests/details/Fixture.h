#pragma once

#include "../common/TestHost.h"

#include "details/Corralones.h"
#include "details/Domicilios.h"
#include "details/EmpConstructoras.h"

#include <gtest/gtest.h>

namespace velda::test {

inline const QString kAgente = QStringLiteral("30712345671");
inline const QString kComprador = QStringLiteral("20-12345678-6");

// A started host with a yard declaration of period 1/2006 current.
class DetalleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_ = &host_.start(kAgente);
        usarActividad(QStringLiteral("C"));
    }
    void usarActividad(const QString& act)
    {
        s_->agent.actividad = act;
        s_->current = DeclarationKey{kAgente, act, 1, 0, 2006, 1};
    }
    Database& db() { return s_->db.aplicacion; }
    const DeclarationKey& key() const { return s_->current; }
    Session& session() { return *s_; }

    static detalle::Venta venta(const QString& nombre = QStringLiteral("PEREZ JUAN"), qint64 emision = 123)
    {
        detalle::Venta v;
        v.apellidoNombre = nombre;
        v.tipoDocume = 1;
        v.controlCUIT = true;
        v.documento = kComprador;
        v.fechaEmision = QDate(2006, 2, 15);
        v.sucursal = 1;
        v.nroEmision = emision;
        v.importe = 123456;
        return v;
    }
    static detalle::Obra obra(const QString& nombre = QStringLiteral("CONSTRUCTORA SUR")) 
    {
        detalle::Obra o;
        o.apellidoNombre = nombre;
        o.tipoDocume = 1;
        o.controlCUIT = true;
        o.documento = kComprador;
        o.fechaInicio = QDate(2006, 1, 10);
        o.fechaFin = QDate(2006, 12, 20);
        o.porcEjecucion = 40;
        o.supCub = 120;
        o.supSemiCub = 0;
        return o;
    }
    static detalle::Domicilio domicilio()
    {
        detalle::Domicilio d;
        d.calle = QStringLiteral("SAN MARTIN");
        d.numero = QStringLiteral("123");
        d.provincia = 2;
        d.cPostal = QStringLiteral("1900");
        d.localidad = QStringLiteral("PUERTO VALDORA");
        d.partido = QStringLiteral("000");
        d.partida = QStringLiteral("000000");
        d.digito = QStringLiteral("0");
        return d;
    }
    int cuenta(const QString& sql, const QVariantList& p = {}) { return int(db().scalar(sql, p).toLongLong()); }

    TestHost host_;
    Session* s_ = nullptr;
};

} // namespace velda::test
