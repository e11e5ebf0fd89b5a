#pragma once

#include "../common/Agente.h"
#include "../common/Proceso.h"

#include "printing/Motor.h"

#include <gtest/gtest.h>

namespace velda::test {

inline const QString kAgente = kCuitAgente;

// A started host whose agent is a yard with its signer, a declaration 2006-1 with
// two sales carrying addresses, one without, and a sale of another declaration.
class ReportesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_ = &host_.start(kAgente);
        Database& db = s_->db.aplicacion;
        guardoAgente(db, QStringLiteral("C"),
                     {QStringLiteral("GOMEZ MARIA LAURA"), 4, QStringLiteral("23456789"), QStringLiteral("mlgomez@ejemplo.com.ar")});
        // Stored with two decimals, as earlier versions did: printed with the one decimal the presentation carries.
        venta(2006, 1, 1, QStringLiteral("PEREZ JUAN CARLOS"), 4, QStringLiteral("20345678"), 15230.46, true);
        venta(2006, 1, 2, QStringLiteral("D'ANGELO \"EL TANO\" ROBERTO"), 1, QStringLiteral("30-70912345-5"), 248900.00, true);
        venta(2006, 1, 3, QStringLiteral("SIN DOMICILIO SRL"), 4, QStringLiteral("11222333"), 999.99, false);
        venta(2006, 2, 1, QStringLiteral("OTRO PERIODO SA"), 4, QStringLiteral("11222334"), 1.00, true);
    }

    void venta(int anio, int periodo, int codigo, const QString& nombre, int tipoDoc, const QString& doc, double importe, bool conDomicilio)
    {
        Database& db = s_->db.aplicacion;
        const QVariantList k{kAgente, QStringLiteral("C"), 1, 0, 0, anio, periodo, codigo};
        db.execute(
            QStringLiteral("INSERT INTO DatosCorralones (Cuit, Actividad, Dj_TipoDJ, Dj_NroRectif, Dj_Secuencia, Dj_Anio, Dj_Periodo, "
                           "Com_Codigo, Com_ApellidoNombre, Com_TipoDocume, Com_CUIT, Com_FechaEmision, Com_NroSucursal, Com_NroEmision, "
                           "Com_NroRemito, Com_Importe) VALUES (?,?,?,?,?,?,?,?,?,?,?,'2006-01-12 00:00:00',1,'1523','0001-00000231',?)"),
            k + QVariantList{nombre, tipoDoc, doc, importe});
        if (conDomicilio)
            db.execute(
                QStringLiteral("INSERT INTO Domicilio (cuit, Actividad, Dj_TipoDJ, Dj_NroRectif, Dj_Secuencia, Dj_Anio, Dj_Periodo, "
                               "Com_Codigo, Djd_TipoDomicilio, t_Calle, n_Numero, b_Sin_Numero, n_Ruta, n_Localidad, n_Partido, "
                               "n_CPostal, n_Provincia) VALUES (?,?,?,?,?,?,?,?,1,'AV. SAN MARTIN',1234,0,0,'PUERTO VALDORA',101,1900,2)"),
                k);
    }

    Database& db() { return s_->db.aplicacion; }
    QString archivo(const QString& nombre) const { return QDir(host_.root()).filePath(nombre); }

    // The text of a PDF as a reader would copy it.
    static QString textoPdf(const QString& pdf)
    {
        return corro(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, {.milisegundos = 30000}).out;
    }

    TestHost host_;
    Session* s_ = nullptr;
};

} // namespace velda::test
