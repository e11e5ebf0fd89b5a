#pragma once

// The requests each screen sends to the report service, kept in one place so the
// screens and velda-cli print the same report with the same selection and formulas.
// Header-only: screens include it without linking the engine.

#include "forms/General.h"
#include "shell/PedidoImpresion.h"
#include "store/SharedTypes.h"

namespace velda::pedidos {

// Agent data screen: no selection, the agent's name as shown there.
inline PedidoImpresion datosAgente(const QString& razonSocial)
{
    PedidoImpresion p;
    p.reporte = QStringLiteral("datformd");
    p.formulas = {asignoFormula(QStringLiteral("razonsocial"), razonSocial)};
    return p;
}

// Yard sales or construction works of a declaration, over the run's report queries.
inline PedidoImpresion detalleDeclaracion(const DeclarationKey& k, const QString& razonSocial)
{
    const bool corralon = k.actividad == u"C";
    const QString v = corralon ? QStringLiteral("vw_Corralones") : QStringLiteral("vw_EmpConst");
    QString sel = QStringLiteral("{%1.CUIT} = '%2' and ").arg(v, k.cuit);
    if (!corralon)
        sel += QStringLiteral("{%1.Actividad} = '%2' and ").arg(v, k.actividad);
    sel += QStringLiteral("{%1.Dj_TipoDJ} = %2 and {%1.Dj_NroRectif} = %3 And {%1.Dj_Secuencia} = %4 And {%1.Dj_Anio} = %5 And "
                          "{%1.Dj_Periodo} = %6 ")
               .arg(v)
               .arg(k.tipo)
               .arg(k.rectif)
               .arg(0)
               .arg(k.anio)
               .arg(k.periodo);
    PedidoImpresion p;
    p.reporte = corralon ? QStringLiteral("datcorr") : QStringLiteral("datecons");
    p.seleccion = sel;
    p.formulas = {asignoFormula(QStringLiteral("razonsocial"), razonSocial)};
    return p;
}

// Import wizard: the layout of a record type, and the code tables.
inline PedidoImpresion estructuraImportacion(int idTipoReg)
{
    PedidoImpresion p;
    p.reporte = QStringLiteral("disimp");
    p.formulas = {QStringLiteral("Grupo=%1").arg(idTipoReg)};
    p.nombreArchivo = QStringLiteral("salida.txt");
    p.titulo = QStringLiteral("Impresión");
    return p;
}

inline PedidoImpresion tablasCodigos()
{
    PedidoImpresion p;
    p.reporte = QStringLiteral("Tablas1");
    p.nombreArchivo = QStringLiteral("salida.txt");
    p.titulo = QStringLiteral("Impresión");
    return p;
}

// A text formula: name= toText('text'), the text quoted as asignoFormula does.
inline QString formulaTexto(const QString& nombre, const QString& texto)
{
    const QString q = asignoFormula(QString(), texto); // "='...'"
    return nombre + QStringLiteral("= toText(") + q.mid(1) + u')';
}

} // namespace velda::pedidos
