#pragma once

#include <QString>
#include <QVariantList>

namespace velda {

// Filled once at start-up; `actividad` is written only by the agent data screen.
struct AgentContext {
    QString lineaComando; // the command line exactly as the host passed it
    QString cuit;         // its digits: the value of every `cuit` column
    QString razonSocial;
    QString actividad; // "C" or "E"; empty until the agent row is read or saved
};

// Declaration types (Dj_TipoDJ): the one whose rectification number is entered,
// and the one of fine payments, which holds fines and nothing else.
constexpr int kTipoRectificativa = 2;
constexpr int kTipoMultas = 3;

// What every work on a declaration says when it is not there.
inline const QString kDeclaracionInexistente = QStringLiteral("La declaración jurada no existe.");

// The declaration every detail, presentation and fine screen works on.
struct DeclarationKey {
    QString cuit;
    QString actividad;
    int tipo = 0;    // Dj_TipoDJ
    int rectif = 0;  // Dj_NroRectif
    int anio = 0;    // Dj_Anio
    int periodo = 0; // Dj_Periodo

    bool operator==(const DeclarationKey&) const = default;
};

namespace declaracion {
// The fields of a declaration's key, as a refusal names them (ErrorDeCampo).
enum class Campo { Anio, Periodo, Tipo, Rectif };
} // namespace declaracion

// A WHERE condition with its bound values, so outside text never becomes SQL.
struct Condition {
    QString sql;
    QVariantList params;

    Condition operator&&(const Condition& o) const
    {
        if (sql.isEmpty())
            return o;
        if (o.sql.isEmpty())
            return *this;
        Condition c{sql + QStringLiteral(" and ") + o.sql, params};
        c.params += o.params;
        return c;
    }
};

} // namespace velda
