#pragma once

#include "common/TestHost.h"

#include "fines/Multas.h"

namespace velda::test {

inline const QString kCuitMultas = QStringLiteral("30712345671");

// An agent of activity C with its signer and a fine declaration 2006-1.
class FixtureMultas {
public:
    explicit FixtureMultas(const QString& razonSocial = QStringLiteral("Corralón Ñandú S.A."))
    {
        Session& s = host.start(kCuitMultas);
        s.agent.actividad = QStringLiteral("C");
        s.agent.razonSocial = razonSocial;
        key = DeclarationKey{kCuitMultas, QStringLiteral("C"), 3, 0, 2006, 1};
        s.current = key;
        Database& db = s.db.aplicacion;
        db.execute(QStringLiteral("INSERT INTO DatosFormales (Cuit, Actividad) VALUES (?, 'C')"), {kCuitMultas});
        db.execute(QStringLiteral("INSERT INTO DatosFirmante (cuit, Fir_ApelliyNombre, Fir_Caracter, Fir_TipoDocume, Fir_NroDocume, "
                                  "Fir_Email) VALUES (?, ?, 1, 1, ?, ?)"),
                   {kCuitMultas, QStringLiteral("Pérez Juan"), QStringLiteral("20-12345678-6"), QStringLiteral("juan@x.com")});
        db.execute(QStringLiteral("INSERT INTO ddjj (Cuit, Actividad, Dj_TipoDJ, Dj_NroRectif, Dj_Secuencia, Dj_Anio, Dj_Periodo, "
                                  "Dj_Generada) VALUES (?, 'C', 3, 0, 0, 2006, 1, 'No')"),
                   {kCuitMultas});
    }

    Session& s() { return host.session(); }
    Database& db() { return host.session().db.aplicacion; }

    static Multa multa(int tipo, const QString& importe, const QDate& pago = QDate::currentDate().addDays(5))
    {
        Multa m;
        m.tipo = tipo;
        m.fechaPago = pago;
        m.importe = importe;
        return m;
    }

    TestHost host;
    DeclarationKey key;
};

} // namespace velda::test
