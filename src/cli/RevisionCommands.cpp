#include "Cli.h"

#include "details/Detalle.h"
#include "generation/Revision.h"
#include "import/Exportacion.h"
#include "import/Importacion.h"
#include "store/Error.h"

namespace velda::cli {

namespace {

constexpr int kLimpia = 0;
constexpr int kConProblemas = 1;
constexpr int kUsoOEntradaSalida = 2;

int runCheck(Context& ctx, const Options& opt)
{
    QString salida;
    DeclarationKey k;
    try {
        salida = opt.value(QStringLiteral("log"), {});
        k = declaracionDeOpciones(ctx, opt, std::nullopt);
    } catch (const Error& e) {
        ctx.err << e.message() << "\n";
        return kUsoOEntradaSalida;
    }
    Connections& db = ctx.start();
    const revision::Revision r = revision::revisoDeclaracion(db.aplicacion, db.sistema, k);
    if (salida.isEmpty()) {
        for (const revision::Problema& p : r.problemas)
            ctx.out << p.texto() << "\n";
    } else {
        try {
            importacion::guardoLog(salida, r.texto());
        } catch (const Error& e) {
            ctx.err << e.message() << "\n";
            return kUsoOEntradaSalida;
        }
    }
    ctx.out << r.resumen.texto() << "\n";
    return r.limpia() ? kLimpia : kConProblemas;
}

int runExport(Context& ctx, const Options& opt)
{
    QString archivo;
    importacion::TipoArchivo tipo = importacion::TipoArchivo::AnchoFijo;
    QChar delim = u';';
    DeclarationKey k;
    try {
        archivo = opt.value(QStringLiteral("file"));
        if (opt.has(QStringLiteral("delimiter"))) {
            tipo = importacion::TipoArchivo::Delimitado;
            delim = delimitadorDeOpcion(opt.value(QStringLiteral("delimiter")));
        }
        k = declaracionDeOpciones(ctx, opt, std::nullopt);
    } catch (const Error& e) {
        ctx.err << e.message() << "\n";
        return kUsoOEntradaSalida;
    }
    Connections& db = ctx.start();
    const int tipoReg = detalle::tipoDomicilio(detalle::tipoPorActividad(k.actividad));
    const qint64 n = importacion::exportoDeclaracion(db.aplicacion, db.sistema, k, tipoReg, archivo, tipo, delim);
    ctx.out << importacion::mensajeExportados(n, archivo) << "\n";
    return 0;
}

} // namespace

void registerRevisionCommands(Commands& commands)
{
    commands[QStringLiteral("check")] = {
        QStringLiteral("Revisa cada registro de la declaración y su domicilio con las reglas de las pantallas, de la importación y de "
                       "la presentación, sin escribir nada. Sale con 0 si no hay problemas, 1 con la lista si los hay, 2 ante un "
                       "error de uso."),
        QStringLiteral("check --year AAAA --period P --type T [--rectif N] [--log SALIDA]\n"
                       "  un problema por línea (\"Registro n (nombre): campo: mensaje\") y al final el resumen: registros, importe "
                       "total (ventas)\n"
                       "  o superficies (obras) y registros con problemas; con --log la lista va a SALIDA (código de página 1252)"),
        runCheck};
    commands[QStringLiteral("export")] = {
        QStringLiteral("Escribe las ventas u obras de la declaración, con sus domicilios, como archivo de importación. Sale con 0 si "
                       "lo escribió, 1 si un dato no cabe en el archivo, 2 ante un error de uso."),
        QStringLiteral("export --year AAAA --period P --type T [--rectif N] --file ARCHIVO [--delimiter ;|,|''|!]\n"
                       "  sin --delimiter, de ancho fijo; con el diseño de importación, código de página 1252 y fin de línea CR LF;\n"
                       "  el importe en décimos, como lo lee la importación"),
        runExport};
}

} // namespace velda::cli
