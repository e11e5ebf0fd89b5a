#pragma once

#include <QLocale>
#include <QString>
#include <functional>

namespace velda {

inline const QString kErrSeparadores = QStringLiteral("ERROR DE CONFIGURACION DE WINDOWS \r\n"
                                                      "Para que el sistema funcione en las condiciones bajo las cuales ha sido creado debe "
                                                      "configurar el sistema numérico de Windows de la siguiente manera:\r\n"
                                                      "Separador de decimales : , (coma)\r\n"
                                                      "Separador de miles : . (punto)\r\n"
                                                      "Para ello dirigase al Panel de Control --> Configuración Regional o Internacional");

inline const QString kErrFormatoFecha =
    QStringLiteral("ERROR DE CONFIGURACION DE WINDOWS \r\n"
                   "Su sistema Windows está configurado de forma no compatible con los testeos realizados "
                   "al sistema que intenta ejecutar. Esto puede provocar errores inesperados. Como medida preventiva le "
                   "pedimos por favor cambie dicha configuración.\r\n"
                   "Ingrese al Panel de Control de Windows --> Configuración Regional o Internacional y cambie "
                   "la configuración como se indica: \r\n"
                   "Formato de fecha: dd/MM/aaaa\r\n"
                   "Separador: /");

using Reporte = std::function<void(const QString& message)>;

// The regional checks only warn: our own parsing and formatting never depend on
// the locale (Formats.h), but other programs the user feeds our files to might.

// True when the thousands separator is "." and the decimal separator ",".
bool separadoresCorrectos(const QString& miles, const QString& decimales);
// True when "10/12/90" read and written back with the short date format gives
// ten characters with "/" and month 12 (day/month/four-digit year).
bool formatoFechaCorrecto(const QString& formatoCorto);

// Report the message above through `reporte` and return false when the locale is wrong.
bool verificoSeparadores(const QLocale& locale, const Reporte& reporte);
bool verificoFormatoFecha(const QLocale& locale, const Reporte& reporte);

// The messages send the user to the Windows control panel: on any other desktop
// there is no such setting to change, and since nothing of ours depends on the
// locale, a warning there would only nag at every start.
#ifdef Q_OS_WIN
inline constexpr bool kEscritorioWindows = true;
#else
inline constexpr bool kEscritorioWindows = false;
#endif

// "Ver > Calculadora" when no calculator can be started.
inline const QString kSinCalculadora = kEscritorioWindows
                                           ? QStringLiteral("La calculadora de Windows no está disponible.")
                                           : QStringLiteral("No hay una calculadora instalada. Instale la del escritorio (por ejemplo "
                                                            "gnome-calculator, kcalc o galculator) o indique una en el archivo velda.ini, "
                                                            "sección [programas], clave calculadora.");

// The start-up checks: both of the above on a Windows desktop, none elsewhere.
// True when nothing was reported.
bool verificoConfiguracionRegional(const QLocale& locale, const Reporte& reporte, bool escritorioWindows = kEscritorioWindows);

// The payment forms draw their Interleaved 2 of 5 bars themselves, so there is
// no font to look for: always true.
bool verificoFuenteBarras();

} // namespace velda
