/*
 * Gives the declaration tests a started TestHost session for kCuit whose agent is saved with
 * activity "C" and a complete signer. It adds helpers that create declarations through the real
 * guardoDeclaracion and that write sales, addresses, fines and the generated state straight into
 * the application database with SQL. count is the shared read-back used by the store and screen
 * tests. SetUp must run before any helper, because they all reach the database through session_.
 */
#pragma once

#include "common/TestHost.h"
#include "declarations/Agente.h"
#include "declarations/Declaraciones.h"

#include <gtest/gtest.h>

namespace velda::test {

// The same CUIT, plain and hyphenated. Tests store fines under both forms and expect them to count
// as the same declaration's.
inline const QString kCuit = QStringLiteral("30712345671");
inline const QString kCuitGuiones = QStringLiteral("30-71234567-1");

// A started host whose agent is a yard with a signer (data complete).
class DeclFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        session_ = &host_.start(kCuit);
        Firmante f{QStringLiteral("PEREZ JUAN"), 1, 4, QStringLiteral("12345678"), {}};
        guardoAgente(*session_, QStringLiteral("C"), f);
    }
    Session& s() { return *session_; }
    Database& app() { return session_->db.aplicacion; }
    // Reads the declaration types from the system database on every call.
    std::vector<TipoDDJJ> tipos() { return leoTiposDDJJ(session_->db.sistema); }

    // Numbers go in as text because EntradaDDJJ carries entry-field strings. The default rectif of
    // 0 passes validation for the original and fines types.
    DeclarationKey add(int anio, int periodo, int tipo, int rectif = 0)
    {
        return guardoDeclaracion(app(), s().agent,
                                 EntradaDDJJ{QString::number(anio), QString::number(periodo), tipo, QString::number(rectif)}, tipos());
    }
    int count(const QString& table, const DeclarationKey& k)
    {
        // Compares the stored cuit with hyphens removed, so rows kept under either CUIT form match
        // k. The table name is spliced in with arg, while the key values are bound in the order of
        // the placeholders.
        return app()
            .scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE replace(cuit,'-','')=? AND Actividad=? AND Dj_Anio=? AND Dj_Periodo=? "
                                   "AND Dj_TipoDJ=? AND Dj_NroRectif=?")
                        .arg(table),
                    {k.cuit, k.actividad, k.anio, k.periodo, k.tipo, k.rectif})
            .toInt();
    }
    // One sale with its address, and one fine stored with the given CUIT form.
    void fillDetail(const DeclarationKey& k, int codigo = 1)
    {
        // The order follows the column lists below, with Dj_Secuencia fixed at 0 in the SQL. The
        // sale and its address share Com_Codigo, which ties the address to that sale.
        const QVariantList key = {k.cuit, k.actividad, k.tipo, k.rectif, k.anio, k.periodo, codigo};
        app().execute(QStringLiteral("INSERT INTO DatosCorralones (Cuit, Actividad, Dj_TipoDJ, Dj_NroRectif, Dj_Secuencia, Dj_Anio, "
                                     "Dj_Periodo, Com_Codigo, Com_ApellidoNombre) VALUES (?,?,?,?,0,?,?,?,'COMPRADOR')"),
                      key);
        app().execute(QStringLiteral("INSERT INTO Domicilio (Cuit, Actividad, Dj_TipoDJ, Dj_NroRectif, Dj_Secuencia, Dj_Anio, Dj_Periodo, "
                                     "Com_Codigo, Djd_TipoDomicilio, t_Calle) VALUES (?,?,?,?,0,?,?,?,1,'CALLE')"),
                      key);
    }
    void fillFine(const DeclarationKey& k, const QString& cuitForm, int tipoMulta = 1)
    {
        // The caller picks which CUIT form is stored. The column order here differs from
        // DatosCorralones, so the values are listed separately.
        app().execute(QStringLiteral("INSERT INTO liqMulta (cuit, Actividad, DJ_Anio, DJ_Periodo, DJ_TipoDJ, DJ_NroRectif, Tipo, doble) "
                                     "VALUES (?,?,?,?,?,?,?,'x')"),
                      {cuitForm, k.actividad, k.anio, k.periodo, k.tipo, k.rectif, tipoMulta});
    }
    void markGenerated(const DeclarationKey& k)
    {
        // Fixed generation date, time and due date, which the branch tests expect to be either
        // cleared or kept. The WHERE compares cuit without stripping hyphens, so it matches rows
        // stored in the form that k carries.
        app().execute(QStringLiteral("UPDATE ddjj SET Dj_Generada='Si', Dj_FechaGenerada='2006-05-10 00:00:00', "
                                     "Dj_Hora='1899-12-30 10:20:30', Dj_FechaVencimiento='2006-05-20 00:00:00' WHERE cuit=? AND "
                                     "Dj_Anio=? AND Dj_Periodo=? AND Dj_TipoDJ=? AND Dj_NroRectif=? AND Actividad=?"),
                      {k.cuit, k.anio, k.periodo, k.tipo, k.rectif, k.actividad});
    }

    TestHost host_;
    // Points into host_, which owns the session. It is null until SetUp runs.
    Session* session_ = nullptr;
};

} // namespace velda::test
