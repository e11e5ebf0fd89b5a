#pragma once

// The test host's agent set up for the subsystems below the agent's screen:
// its rows written straight into the tables, so that these tests do not hang
// on the agent's own rules.
#include "TestHost.h"

namespace velda::test {

inline const QString kCuitAgente = QStringLiteral("30712345671");

struct FirmanteDePrueba {
    QString nombre = QStringLiteral("Pérez Juan");
    int tipoDocume = 1;
    QString documento = QStringLiteral("20-12345678-6");
    QString email = QStringLiteral("juan@x.com");
};

// The agent's activity and its signer (character 1).
inline void guardoAgente(Database& db, const QString& actividad, const FirmanteDePrueba& f = {})
{
    db.execute(QStringLiteral("INSERT INTO DatosFormales (Cuit, Actividad) VALUES (?, ?)"), {kCuitAgente, actividad});
    db.execute(QStringLiteral("INSERT INTO DatosFirmante (cuit, Fir_ApelliyNombre, Fir_Caracter, Fir_TipoDocume, Fir_NroDocume, "
                              "Fir_Email) VALUES (?, ?, 1, ?, ?, ?)"),
               {kCuitAgente, f.nombre, f.tipoDocume, f.documento, f.email});
}

// A started session of a yard agent with its signer, whose declaration 2006-1
// of type `tipo`, not generated, is the current one.
inline DeclarationKey inicioConDeclaracion(TestHost& host, int tipo, const QString& razonSocial)
{
    Session& s = host.start(kCuitAgente);
    s.agent.actividad = QStringLiteral("C");
    s.agent.razonSocial = razonSocial;
    s.current = DeclarationKey{kCuitAgente, QStringLiteral("C"), tipo, 0, 2006, 1};
    guardoAgente(s.db.aplicacion, QStringLiteral("C"));
    s.db.aplicacion.execute(QStringLiteral("INSERT INTO ddjj (Cuit, Actividad, Dj_TipoDJ, Dj_NroRectif, Dj_Secuencia, Dj_Anio, "
                                           "Dj_Periodo, Dj_Generada) VALUES (?, 'C', ?, 0, 0, 2006, 1, 'No')"),
                            {kCuitAgente, tipo});
    return s.current;
}

} // namespace velda::test
