/*
 * User-facing message texts, grouped by namespace: declarations, their copy, the presentation
 * archive, fines and the payment bar code. Each is an inline const QString, so every translation
 * unit that includes this header shares one definition. Texts containing %1 or %2 are QString::arg
 * templates, and each blank of a message is part of its text.
 */
#pragma once

// Texts of the subsystems whose texts have not yet moved beside the code that
// shows them.

#include <QString>

// Declarations: what a new declaration's checks and the list say, and the copy.

namespace velda::msgDJ {
// These texts name the fields a new declaration requires: year, period, type and, for a
// rectification, its number.
inline const QString kFaltaAnio = QStringLiteral("Debe Ingresar el año de la Declaración Jurada que desea presentar.");
inline const QString kFaltaPeriodo = QStringLiteral("Debe Seleccionar el Período de la Declaración Jurada que desea presentar.");
inline const QString kFaltaTipo = QStringLiteral("Debe Seleccionar el tipo de Declaración Jurada.");
inline const QString kFaltaRectif = QStringLiteral("Debe Ingresar el Número de Rectificativa.");
// Periods are written as year-period, as in "2005-3".
inline const QString kDesde2005 = QStringLiteral("La declaración jurada se presenta a partir del período 2005-3.");
// The accepted year range is 2005 to 2500, and the period range is 1 to 3.
inline const QString kAnioFueraDeRango = QStringLiteral("El año debe estar entre 2005 y 2500.");
inline const QString kPeriodoInvalido = QStringLiteral("El período debe ser 1, 2 o 3.");
// %1 takes the declaration type that was not found.
inline const QString kTipoInexistente = QStringLiteral("No existe el tipo de Declaración Jurada %1.");
// Same text as declaracion::kRectifInvalida, which exijoClaveValida throws for a number outside 1
// to 32767.
inline const QString kRectifInvalida = QStringLiteral("El Número de Rectificativa debe ser un número entero entre 1 y 32767.");
// Same wording as the message exijoClaveValida throws when a non-rectification carries a non-zero
// number.
inline const QString kRectifSinRectificativa = QStringLiteral("Sólo una declaración jurada Rectificativa lleva número de rectificativa.");
inline const QString kYaExiste = QStringLiteral("La declaración jurada ya existe.");
// The long runs of dots are part of the progress text shown while deleting.
inline const QString kEliminando =
    QStringLiteral("Eliminando la Declaración Jurada..........Esta operación puede tardar unos minutos............");
inline const QString kEliminandoDatos = QStringLiteral("Eliminando los datos...........   Esta operación puede tardar unos minutos.......");
inline const QString kEliminada = QStringLiteral("La Declaración Jurada ha sido eliminada. ");
inline const QString kDatosEliminados = QStringLiteral("Los datos fueron eliminados. ");
inline const QString kNoSePudoEliminar = QStringLiteral("No se pudo eliminar los datos.");
inline const QString kConfirmaEliminar = QStringLiteral("Está seguro de eliminar la Declaración Jurada actual?");
// Two literals concatenated into one sentence; the first ends in a blank so the words stay apart.
inline const QString kConfirmaRama = QStringLiteral("Está usted seguro de eliminar la información contenida en ") +
                                     QStringLiteral("la rama dependiente del objeto seleccionado?");
inline const QString kNoImplementada = QStringLiteral("Función no implementada aún");
inline const QString kNoCopiaMultas = QStringLiteral("No puede copiar MULTAS.");
} // namespace velda::msgDJ

// The copy of a declaration.
namespace velda::msgCopia {
inline const QString kTitulo = QStringLiteral("Copia de declaración jurada");
// Built from two literals, the first ending in a blank.
inline const QString kDestinoExiste = QStringLiteral("La declaración jurada destino ya existe. Si usted desea sobreescribirla por ") +
                                      QStringLiteral("favor primero elimine la misma a través de las opciones del formulario anterior.");
inline const QString kExito = QStringLiteral("La copia se realizó con éxito.");
inline const QString kRealizada = QStringLiteral("Se realizó correctamente la copia de la declaración jurada");
inline const QString kCopiando = QStringLiteral("Copiando DDJJ...");
// %1 and %2 fill the year-period pair around the hyphen.
inline const QString kSinNumero = QStringLiteral("No quedan números de rectificativa libres para el período %1-%2.");
inline const QString kCancelada = QStringLiteral("La copia fue cancelada; no se copió ningún dato.");
inline const QString kExcedida = QStringLiteral("No se puede copiar la declaración jurada. ");
} // namespace velda::msgCopia

// Generation: the presentation archive.

namespace velda::mensajes {
inline const QString kGenerada = QStringLiteral("La Declaración Jurada ha sido generada con éxito.");
inline const QString kFechaInvalida = QStringLiteral("No es una fecha válida");
inline const QString kYaExisteHoy = QStringLiteral("Ya existe un archivo del contribuyente generado hoy en esta carpeta.");
inline const QString kYaGenerado = QStringLiteral("Ya se generó un archivo de salida para esta DDJJ.");
// Built from kYaGenerado, so it must be defined after it in this header; a carriage return
// separates it from the question.
inline const QString kSobreescribir = kYaGenerado + QStringLiteral("\r") + QStringLiteral("¿Desea sobreescribirlo?");
inline const QString kTituloAtencion = QStringLiteral("ATENCION !!!");
inline const QString kSinFirmante = QStringLiteral("Faltan los datos del firmante del agente.");
} // namespace velda::mensajes

// Fines: the fine screen and the payment bar code.

namespace velda::msgMulta {
inline const QString kMayorACero = QStringLiteral("El campo debe ser mayor a 0.");
inline const QString kExpediente = QStringLiteral("El nro de expediente no es correcto.");
inline const QString kFechaPasada = QStringLiteral("La fecha de pago no puede ser anterior a la fecha del dia.");
inline const QString kYaDeclarada = QStringLiteral("Ya existe declarada una multa con los valores ingresados.");
inline const QString kYaCargada = QStringLiteral("La multa ya se encuentra cargada para este período.");
inline const QString kFechaProceso = QStringLiteral("La Fecha de Pago No Debe ser Anterior a la Fecha de Proceso");
inline const QString kConfirmaEliminar = QStringLiteral("¿Confirma eliminación?");
inline const QString kNoExiste = QStringLiteral("No existe una multa de ese tipo en la declaración jurada.");
// %1 takes the fine type that was not found.
inline const QString kTipoInexistente = QStringLiteral("No existe el tipo de multa %1.");
inline const QString kNoEsDeMultas = QStringLiteral("Las multas se cargan en una declaración jurada de tipo Pago de multas.");
// The resolution number accepts at most eight digits.
inline const QString kResolucion = QStringLiteral("El nro de resolución debe ser un número entero entre 0 y 99999999.");
// %1 takes the name of the missing field.
inline const QString kFaltaCampo = QStringLiteral("Debe completar el campo %1.");
inline const QString kAyuda =
    QStringLiteral(" En caso de tener resolución de la autoridad de aplicación tenga bien consignar el Nro. de resolución y el Nro. "
                   "de expediente correspondiente, sino solo incorpore tipo de multa, fecha de pago e importe.");
} // namespace velda::msgMulta

namespace velda::msgBarras {
// The limit 9.999.999,9 is seven whole digits and one tenth, the widest amount this message allows
// on the bar code.
inline const QString kImporteExcedido =
    QStringLiteral("El importe no puede ser mayor a 9.999.999,9: el código de barras del formulario de pago no admite importes mayores.");
inline const QString kImporteInvalido = QStringLiteral("El importe debe ser un número positivo con un decimal (por ejemplo 1.234,5).");
// Bar type is accepted only from 1 to 7.
inline const QString kTipoBarra = QStringLiteral("El tipo de barra debe estar entre 1 y 7.");
inline const QString kFechaPago = QStringLiteral("Falta la fecha de pago del código de barras.");
// The CUIT on the bar code must be exactly 11 digits; kCuitInvalida covers one of that length that
// fails validation.
inline const QString kCuit = QStringLiteral("La C.U.I.T. del código de barras debe tener 11 dígitos.");
inline const QString kCuitInvalida = QStringLiteral("La C.U.I.T. del código de barras no es válida.");
// The bar code digits are handled in pairs, so an odd count is refused.
inline const QString kParImpar = QStringLiteral("El código de barras debe tener una cantidad par de dígitos.");
// %1 takes the digit pair missing from the codBarras table.
inline const QString kFaltaPar = QStringLiteral("La tabla de caracteres del código de barras (codBarras) no tiene el par %1.");
} // namespace velda::msgBarras
