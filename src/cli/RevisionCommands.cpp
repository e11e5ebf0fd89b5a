/*
 * Implements check and export, both on the declaration picked by the shared year and period
 * options. Option and file problems are caught before ctx.start() and become exit code 2, so
 * nothing is opened for a bad command line; only check maps a Damaged error to 1. check runs
 * revisoDeclaracion on both connections and prints each problem, or writes the whole report to
 * --log through guardoLog. export writes the declaration through importacion::exportoDeclaracion,
 * either fixed-width or delimited. Each sends its summary line to stderr when its main output went
 * to standard output, and to stdout otherwise.
 */
#include "Cli.h"

#include "details/Detalle.h"
#include "generation/Revision.h"
#include "import/Exportacion.h"
#include "import/Importacion.h"
#include "store/Error.h"

namespace velda::cli {

namespace {

// These exit codes match the help texts: 0 means nothing wrong, 1 means problems found or data
// refused, and 2 means a usage or file error.
constexpr int kLimpia = 0;
constexpr int kConProblemas = 1;
constexpr int kUsoOEntradaSalida = 2;

int runCheck(Context& ctx, const Options& opt)
{
    QString salida;
    DeclarationKey k;
    try {
        // An empty default makes --log optional, and the overwrite check applies only when it was
        // given.
        salida = opt.value(QStringLiteral("log"), {});
        if (!salida.isEmpty())
            exijoSobrescribir(opt, salida);
        k = declaracionDeOpciones(ctx, opt);
    } catch (const Error& e) {
        ctx.err << e.message() << "\n";
        // Damaged data is a refusal of the data, not of the command line.
        return e.kind() == err::Damaged ? kConProblemas : kUsoOEntradaSalida;
    }
    Connections& db = ctx.start();
    // The review reads both databases for the key obtained above.
    const revision::Revision r = revision::revisoDeclaracion(db.aplicacion, db.sistema, k);
    // Without --log only the problem lines are printed. With it, r.texto() goes to the file
    // through guardoLog, which the help describes as code page 1252 with CR LF.
    if (salida.isEmpty()) {
        for (const revision::Problema& p : r.problemas)
            ctx.out << p.texto() << "\n";
    } else {
        // A failure to write the log is a file error, code 2, not a finding about the data.
        try {
            escriboSalida(ctx, salida, [&](const QString& f) { importacion::guardoLog(f, r.texto()); });
        } catch (const Error& e) {
            ctx.err << e.message() << "\n";
            return kUsoOEntradaSalida;
        }
    }
    // The summary goes with the list: after it on the standard output, or beside the list written there.
    (esEstandar(salida) ? ctx.err : ctx.out) << r.resumen.texto() << "\n";
    // The exit code follows the review, not the output: it is 1 whenever limpia() is false, even
    // after the list was written successfully.
    return r.limpia() ? kLimpia : kConProblemas;
}

int runExport(Context& ctx, const Options& opt)
{
    QString archivo;
    // Fixed width with ';' is the starting point. --delimiter switches to delimited output, and
    // delimitadorDeOpcion turns its text into the separator character.
    importacion::TipoArchivo tipo = importacion::TipoArchivo::AnchoFijo;
    QChar delim = u';';
    DeclarationKey k;
    try {
        archivo = opt.value(QStringLiteral("file"));
        exijoSobrescribir(opt, archivo);
        if (opt.has(QStringLiteral("delimiter"))) {
            tipo = importacion::TipoArchivo::Delimitado;
            delim = delimitadorDeOpcion(opt.value(QStringLiteral("delimiter")));
        }
        k = declaracionDeOpciones(ctx, opt);
    } catch (const Error& e) {
        ctx.err << e.message() << "\n";
        return kUsoOEntradaSalida;
    }
    Connections& db = ctx.start();
    // The address record type is derived from the declaration's activity and passed to the
    // exporter along with the key.
    const int tipoReg = detalle::tipoDomicilio(detalle::tipoPorActividad(k.actividad));
    qint64 n = 0;
    // n receives what exportoDeclaracion returns, and mensajeExportados turns it into the summary.
    // Errors thrown inside the callback are not caught here, so they leave through main's
    // exit-code mapping.
    escriboSalida(ctx, archivo,
                  [&](const QString& f) { n = importacion::exportoDeclaracion(db.aplicacion, db.sistema, k, tipoReg, f, tipo, delim); });
    (esEstandar(archivo) ? ctx.err : ctx.out) << importacion::mensajeExportados(n, archivo) << "\n";
    return 0;
}

} // namespace

// Both help texts start with kOpcionesDeclaracion, the shared declaration options.
void registerRevisionCommands(Commands& commands)
{
    commands[QStringLiteral("check")] = {
        QStringLiteral("Revisa cada registro de la declaración y su domicilio con las reglas de las pantallas, de la importación y de "
                       "la presentación, sin escribir nada. Sale con 0 si no hay problemas, 1 con la lista si los hay, 2 ante un "
                       "error de uso o de archivo."),
        QStringLiteral("check --year AÑO --period 1|2|3 [--type TIPO] [--rectif N] [--log SALIDA] [--overwrite]"), runCheck,
        kOpcionesDeclaracion +
            QStringLiteral("  --log SALIDA       la lista va a SALIDA (código de página 1252, CR LF; - es la salida estándar y el "
                           "resumen va a la de errores)\n"
                           "  --overwrite        reemplaza SALIDA si existe; sin ella, un SALIDA existente se rechaza\n"
                           "Un problema por línea (\"Registro n (nombre): campo: mensaje\"); al final el resumen: registros, importe "
                           "total (ventas) o superficies (obras) y registros con problemas.\n")};
    commands[QStringLiteral("export")] = {
        QStringLiteral("Escribe las ventas u obras de la declaración, con sus domicilios, como archivo de importación. Sale con 0 si "
                       "lo escribió, 1 si un dato no cabe en el archivo, 2 ante un error de uso o de archivo."),
        QStringLiteral("export --year AÑO --period 1|2|3 [--type TIPO] [--rectif N] --file ARCHIVO [--delimiter ;|,|''|!] [--overwrite]"),
        runExport,
        kOpcionesDeclaracion +
            QStringLiteral("  --file ARCHIVO     el archivo que se escribe: el diseño de importación, código de página 1252, CR LF, "
                           "el importe en décimos; - es la salida estándar\n"
                           "  --delimiter C      el separador: ; , '' (el apóstrofo) o !; sin ella, de ancho fijo\n"
                           "  --overwrite        reemplaza ARCHIVO si existe; sin ella, un ARCHIVO existente se rechaza\n")};
}

} // namespace velda::cli
