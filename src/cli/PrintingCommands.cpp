/*
 * Implements the report command. It turns the report name and options into a PedidoImpresion, then
 * has impresion::generoPdf draw it into the file that escriboSalida supplies for --pdf. Five names
 * map to builders in pedidos. Any other name is passed on as the report name and needs a
 * --formulas file, whose non-blank lines become the request's formulas. A nonzero result from
 * generoPdf becomes an Error whose kind depends on whether it is the disk-full code, a file error
 * or anything else. registerPrintingCommands publishes the command with help text that lists each
 * fine report's formulas.
 */
#include "Cli.h"

#include "declarations/Declaraciones.h"
#include "printing/Errores.h"
#include "printing/Motor.h"
#include "printing/Pedidos.h"
#include "store/Error.h"

#include <QFile>
#include <QFileInfo>

namespace velda::cli {

namespace {

// The declaration named by --year, --period, --type (1) and --rectif (0) for the given activity; it must exist.
DeclarationKey declaracion(Context& ctx, const Options& opt, const QString& actividad)
{
    // The key is built from the options, the agent's CUIT, the activity letter and a trailing 1.
    // exijoDeclaracion checks it against the application connection, so no request is built for an
    // absent declaration.
    const DeclarationKey k = claveDeOpciones(opt, ctx.agent().cuit, actividad, 1);
    exijoDeclaracion(ctx.start().aplicacion, k, QStringLiteral(" de actividad ") + actividad);
    return k;
}

// Formula texts, one per line, as a screen passes them ("name=expression"); blank lines skipped.
QStringList formulasDeArchivo(const QString& ruta)
{
    // Entrada resolves the path given on the command line; per the help, - stands for standard
    // input. The file opened is whatever its archivo() names.
    const Entrada entrada(ruta);
    QFile f(entrada.archivo());
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Error(err::FileNotFound, QStringLiteral("No se pudo leer el archivo de fórmulas '%1'.").arg(ruta));
    QStringList out;
    // The whole file is read at once as UTF-8 and split on LF only. Trimming each line also drops
    // the CR of CR LF files and any surrounding spaces, so "  a=1\r" becomes "a=1".
    for (const QString& l : QString::fromUtf8(f.readAll()).split(u'\n'))
        if (!l.trimmed().isEmpty())
            out << l.trimmed();
    return out;
}

int runReport(Context& ctx, const Options& opt)
{
    // Exactly one positional argument, the report name, is accepted. Otherwise the available names
    // are listed and usage code 2 is returned before the store is started.
    if (opt.positional().size() != 1) {
        ctx.err << "Indique el reporte: " << impresion::reportesDisponibles().join(QStringLiteral(", ")) << "\n";
        return 2;
    }
    const QString nombre = opt.positional().front();
    const QString pdf = opt.value(QStringLiteral("pdf"));
    // This runs before ctx.start(), so an existing target without --overwrite is refused before
    // any database work.
    exijoSobrescribir(opt, pdf);
    Connections& db = ctx.start();
    const AgentContext& agent = ctx.agent();

    PedidoImpresion pedido;
    // Matching is case-insensitive, so Tablas1 in the help and tablas1 here select the same
    // report.
    const QString n = nombre.toLower();
    if (n == u"datformd") {
        pedido = pedidos::datosAgente(agent.razonSocial);
    } else if (n == u"datcorr" || n == u"datecons") {
        pedido = pedidos::detalleDeclaracion(declaracion(ctx, opt, n == u"datcorr" ? QStringLiteral("C") : QStringLiteral("E")),
                                             agent.razonSocial);
    } else if (n == u"disimp") {
        // Without --group the default follows the agent's activity: E gives group 2 and anything
        // else gives group 1.
        const int grupo = opt.has(QStringLiteral("group")) ? opt.integer(QStringLiteral("group")) : (agent.actividad == u"E" ? 2 : 1);
        pedido = pedidos::estructuraImportacion(grupo);
    } else if (n == u"tablas1") {
        pedido = pedidos::tablasCodigos();
    } else {
        // The fine reports take the formulas the fine screen computes.
        pedido.reporte = nombre;
        pedido.nombreArchivo = QStringLiteral("salida.txt");
        pedido.titulo = QStringLiteral("Impresión");
        if (!opt.has(QStringLiteral("formulas")))
            throw Error::rule(QStringLiteral("El reporte %1 necesita --formulas ARCHIVO con una fórmula por línea.").arg(nombre));
    }
    // Formulas are loaded for any report when the option is given, though only the fine reports
    // require them.
    if (opt.has(QStringLiteral("formulas")))
        pedido.formulas = formulasDeArchivo(opt.value(QStringLiteral("formulas")));
    // Destination 2 and the --pdf file name are set on every request, replacing whatever the
    // builder or the branch above put there.
    pedido.destino = 2;
    pedido.nombreArchivo = pdf;

    // escriboSalida supplies the concrete file. generoPdf receives its absolute path and whether
    // --overwrite was given.
    escriboSalida(ctx, pdf, [&](const QString& archivo) {
        const int rc = impresion::generoPdf(db.aplicacion, agent.cuit, pedido, QFileInfo(archivo).absoluteFilePath(),
                                            opt.has(QStringLiteral("overwrite")));
        // Disk-full gets its own kind and a message naming the file. Other nonzero codes become Io
        // when esDeArchivo says they concern a file, and External otherwise. The text is "Error
        // <code>", followed by the library's message when there is one.
        if (rc == impresion::error::DiscoLleno)
            throw Error(err::DiskFull, impresion::mensajeError(rc, archivo));
        if (rc) {
            const QString m = impresion::mensajeError(rc);
            throw Error(impresion::esDeArchivo(rc) ? err::Io : err::External,
                        QStringLiteral("Error %1").arg(rc) + (m.isEmpty() ? QString() : QStringLiteral(": ") + m));
        }
    });
    // The path is echoed only for a named file; with - the standard output carries the PDF itself.
    if (!esEstandar(pdf))
        ctx.out << QFileInfo(pdf).absoluteFilePath() << "\n";
    return 0;
}

} // namespace

// The help text embeds kOpcionesDeclaracion and the formula names that formulasDelReporte gives
// for rpdetmul and r111, read when registration runs.
void registerPrintingCommands(Commands& commands)
{
    commands[QStringLiteral("report")] = {
        QStringLiteral("Genera en PDF un reporte con la selección y las fórmulas que pasa su pantalla."),
        QStringLiteral("report NOMBRE --pdf ARCHIVO [--overwrite] [--year AÑO --period 1|2|3 [--type TIPO] [--rectif N]] [--group ID] "
                       "[--formulas ARCHIVO]"),
        runReport,
        QStringLiteral("  NOMBRE             datformd (datos del agente), datcorr (ventas de corralón) y datecons (obras), con "
                       "--year y --period; disimp (diseños de importación); Tablas1 (tablas de códigos); rpdetmul y r111 (detalle y "
                       "formulario de pago de una multa), con --formulas\n"
                       "  --pdf ARCHIVO      el PDF que se escribe; - es la salida estándar\n"
                       "  --overwrite        reemplaza ARCHIVO si existe; sin ella, un ARCHIVO existente se rechaza\n") +
            kOpcionesDeclaracion +
            QStringLiteral("  --group ID         disimp: 1 ventas, 2 obras (por omisión, el de la actividad del agente)\n"
                           "  --formulas ARCHIVO una fórmula nombre=expresión por línea, como las pasa la pantalla de multas; "
                           "- es la entrada estándar. Las fórmulas:\n"
                           "                     rpdetmul: %1\n"
                           "                     r111: %2\n")
                .arg(impresion::formulasDelReporte(QStringLiteral("rpdetmul")).join(QStringLiteral(", ")),
                     impresion::formulasDelReporte(QStringLiteral("r111")).join(QStringLiteral(", ")))};
}

} // namespace velda::cli
