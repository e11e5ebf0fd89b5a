/*
 * Maps the report engine's numeric results to the user's messages in Spanish and picks out the
 * numbers that concern the output file. The table is a function-local static, built on the first
 * call and shared by every later one. The two-argument form handles a full disk on its own, so the
 * message reads like the store's own write error and names the file. Every other number goes to
 * the plain lookup.
 */
#include "Errores.h"

#include "store/OutputFile.h"

#include <QFileInfo>
#include <QHash>

#include <cerrno>

namespace velda::impresion {

QString mensajeError(int numero)
{
    // Several numbers share these two texts, so each is built once and reused in the table below.
    static const QString interno = QStringLiteral("Error interno.");
    static const QString dll = QStringLiteral("La DLL de la base de datos está dañada.");
    // The platform branches keep the same number with a text fitting each desktop. Off Windows,
    // the default-printer text also points the user to saving a PDF from the preview.
    static const QHash<int, QString> tabla = {
        {20500, QStringLiteral("No hay memoria disponible para completar la llamada.")},
        {20501, interno},
        {20503, interno},
        {20508, interno},
        {20511, interno},
        {20512, interno},
        {20517, interno},
        {20538, interno},
        {20999, interno},
        {20502,
         QStringLiteral("Ha especificado un controlador de ventana no válido o ha especificado un formulario MDI como primario de la "
                        "ventana de impresión.")},
        {20504, QStringLiteral("Ha especificado un informe que no existe.")},
        {20505, QStringLiteral("La propiedad Destination debe tener el valor 0, 1 ó 2. Ha especificado un valor de destino diferente.")},
        {20506,
         QStringLiteral("Ha intentado establecer un nombre de archivo Nth, y éste se encuentra fuera de rango:     0< =  archivoN < N "
                        "archivos.")},
        {20507, QStringLiteral("El archivo especificado es incorrecto.")},
        {20509,
         QStringLiteral("Ha especificado un campo de la base de datos no válido como campo de ordenación. El programa no puede agregar "
                        "el campo de ordenación especificado.")},
        {20510, QStringLiteral("El nombre del fórmula especificado no es válido o no existe.")},
        {20513, QStringLiteral("No se encuentra el controlador de impresora que ha especificado.")},
        {20514,
         QStringLiteral("El nombre especificado para la impresión a archivo ya existe. Debe eliminar el archivo e imprimir otra vez o "
                        "especificar otro diferente.")},
        {20515, QStringLiteral("Hay un error en el texto reemplazado en la fórmula. Revise la sintaxis y repítala.")},
        {20520, QStringLiteral("Está intentando iniciar un trabajo de impresión que ya está iniciado. Esto puede suceder si el usuario "
                               "comienza una impresión e intenta iniciar otra antes de que la actual haya terminado.")},
        {20521, QStringLiteral("El campo de resumen especificado como campo de orden de grupo no es válido o no existe.")},
#ifdef Q_OS_WIN
        {20522, QStringLiteral("No quedan recursos del sistema en Windows para procesar la función.")},
#else
        {20522, QStringLiteral("No quedan recursos del sistema para procesar la función.")},
#endif
        {20524, QStringLiteral("Ha intentado iniciar una impresión mientras el motor de informes está imprimiendo otro trabajo.")},
        {20525, QStringLiteral("Error al intentar abrir el informe.")},
#ifdef Q_OS_WIN
        {20526,
         QStringLiteral("No ha especificado una impresora predeterminada. Especifique una a través del Panel de control de Windows.")},
#else
        {20526, QStringLiteral("No hay una impresora predeterminada. Elija una en la configuración de impresoras del escritorio, o "
                               "guarde el reporte con \"Guardar como PDF\" en la vista previa.")},
#endif
        {20527, QStringLiteral("Ha ocurrido un problema al conectarse con el servidor SQL.")},
        {20529, QStringLiteral("Cuando se imprime a archivo o al ordenar, el programa requiere más espacio libre en disco.")},
        {20530, QStringLiteral("Al intentar imprimir a archivo, el programa ha encontrado un problema además del disco lleno.")},
        {20531, QStringLiteral("La contraseña especificada es incorrecta.")},
        {20532, dll},
        {20534, dll},
        {20533, QStringLiteral("Algo ha ido mal con la base de datos que ha especificado. Necesita verificarla con el comando Base de "
                               "datos|Verificar.")},
        {20535, QStringLiteral("Ha intentado conectarse utilizando parámetros de sesión incompletos o incorrectos.")},
        {20536, QStringLiteral("Ha intentado conectarse utilizando parámetros de inicio de sesión incompletos o incorrectos.")},
        {20537, QStringLiteral("La tabla especificada no se encuentra.")},
    };
    // QHash::value gives an empty QString for a number not in the table, which is what callers get
    // for an unknown number.
    return tabla.value(numero);
}

bool esDeArchivo(int numero)
{
    // Exactly four numbers: a bad file name, a file that already exists, a full disk, and any
    // other failure while writing.
    return numero == error::ArchivoIncorrecto || numero == error::ArchivoExiste || numero == error::DiscoLleno ||
           numero == error::FalloArchivo;
}

QString mensajeError(int numero, const QString& archivo)
{
    // ENOSPC makes errorEscritura phrase this as a full-disk write failure. The path is made
    // absolute so the message names the exact file.
    if (numero == error::DiscoLleno)
        return errorEscritura(QFileInfo(archivo).absoluteFilePath(), ENOSPC, {}).message();
    // Every other number, whether about the file or not, keeps the table's text.
    return mensajeError(numero);
}

} // namespace velda::impresion
