#pragma once

#include <QString>

namespace velda::impresion {

// Numbers the report engine answers with; 0 is success. They keep the numbering
// the screens' messages are keyed by.
namespace error {
constexpr int Ninguno = 0;
constexpr int SinMemoria = 20500;
constexpr int Interno = 20501;
constexpr int ReporteInexistente = 20504;
constexpr int DestinoInvalido = 20505;
constexpr int ArchivoIncorrecto = 20507;
constexpr int FormulaDesconocida = 20510;
constexpr int SinImpresora = 20513;
constexpr int ArchivoExiste = 20514;
constexpr int SintaxisFormula = 20515;
constexpr int TrabajoIniciado = 20520;
constexpr int AlAbrirInforme = 20525;
constexpr int SinImpresoraPredeterminada = 20526;
constexpr int DiscoLleno = 20529;
constexpr int FalloArchivo = 20530;
constexpr int TablaInexistente = 20537;
} // namespace error

// The user's message for an engine number; empty for a number outside the table.
QString mensajeError(int numero);
// The number is about the file written (its name, its place, the disk), not the report.
bool esDeArchivo(int numero);
// The same, for a report being written to `archivo`: a full disk is said as for
// any other file the user asked for, naming it.
QString mensajeError(int numero, const QString& archivo);

} // namespace velda::impresion
