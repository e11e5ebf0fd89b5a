/*
 * This sets up each fines test with a started host and a declaration for the agent, and builds
 * fines from typed amounts. The constructor passes the host and the business name to
 * inicioConDeclaracion and keeps the returned key. s() and db() reach that host's session and
 * application database. multa() fills only the type, the payment date (five days ahead by default)
 * and the parsed amount.
 */
#pragma once

#include "common/Agente.h"

#include "fines/Multas.h"

namespace velda::test {

inline const QString kCuitMultas = kCuitAgente;

// An agent of activity C with its signer and a fine declaration 2006-1.
class FixtureMultas {
public:
    explicit FixtureMultas(const QString& razonSocial = QStringLiteral("Corralón Ñandú S.A."))
        : key(inicioConDeclaracion(host, 3, razonSocial))
    {}

    Session& s() { return host.session(); }
    Database& db() { return host.session().db.aplicacion; }

    static Multa multa(int tipo, const QString& importe, const QDate& pago = QDate::currentDate().addDays(5))
    {
        Multa m;
        m.tipo = tipo;
        m.fechaPago = pago;
        m.importe = leoImporteMulta(importe);
        return m;
    }

    // host is declared before key, so it is built first; key's initializer uses it.
    TestHost host;
    DeclarationKey key;
};

} // namespace velda::test
