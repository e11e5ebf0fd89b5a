#pragma once

#include <QString>
#include <QStringList>

namespace velda {

// What a screen or a command asks of the report service: the report, its
// selection and formulas, and where it goes. Every request sets every field;
// unset means preview.
struct PedidoImpresion {
    QString reporte;       // report name without folder or extension, e.g. "datcorr"
    QString seleccion;     // selection formula, "" for none
    QStringList formulas;  // "name=expression" texts, slot 0 first
    int destino = 0;       // 0 preview window, 1 printer, 2 file
    QString nombreArchivo; // destination file when destino is 2
    int tipoArchivo = 0;
    QString titulo;
};

} // namespace velda
