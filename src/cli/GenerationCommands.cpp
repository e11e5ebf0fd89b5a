/*
 * Registers "generate", which reviews a declaration and, when the review passes, writes its
 * presentation archive and prints the path. The key comes from the options and the agent, and the
 * due date comes from --due, then the stored date, then the system's date for the period. Earlier
 * archives with the same prefix stop the run unless --overwrite is given. The review and the
 * generation each report progress on the shared progress line, which is ended after each stage.
 */
#include "Cli.h"

#include "forms/Formats.h"
#include "generation/Presentacion.h"
#include "generation/Revision.h"
#include "store/Error.h"

#include <QDir>

namespace velda::cli {

namespace {
// A progress line for one stage of the work, every tenth.
std::function<void(int, int)> avance(Context& ctx, const QString& etapa)
{
    // ultimo starts at -10, so the first call, even at 0%, differs in its tens from -1 and is
    // shown.
    return [&ctx, etapa, ultimo = -10](int hecho, int total) mutable { // 0% shows too: the stage has started
        // A total of 0 is treated as 1 to avoid dividing by zero. The product is taken in 64 bits
        // so that hecho times 100 cannot overflow.
        const int pct = int(qint64(hecho) * 100 / std::max(1, total));
        // A line is printed only when the tens digit changes: after 10%, 13% prints nothing and
        // 20% prints.
        if (pct / 10 != ultimo / 10) {
            ultimo = pct;
            ctx.progress(QStringLiteral("%1... %2%").arg(etapa).arg(pct));
        }
    };
}

int generar(Context& ctx, const Options& o)
{
    Connections& c = ctx.start();
    if (ctx.agent().actividad.isEmpty())
        throw Error::rule(QStringLiteral("El agente no tiene registrada su actividad."));
    const DeclarationKey key = claveDeOpciones(o, ctx.agent().cuit, ctx.agent().actividad);

    verificoRazonSocial(ctx.agent().razonSocial);
    const DatosPresentacion d = cargoPresentacion(c.aplicacion, key);

    OpcionesGeneracion op;
    op.destino = QDir(o.value(QStringLiteral("out"))).absolutePath();
    if (o.has(QStringLiteral("due"))) {
        op.vencimiento = parseFecha(o.value(QStringLiteral("due")));
    } else {
        // Without --due, the stored due date is used if valid, otherwise the system's date for the
        // period.
        op.vencimiento = d.vencimiento.isValid() ? d.vencimiento : d.vencimientoSistema;
    }
    // This also catches a --due that did not parse, because parseFecha then gives an invalid date.
    if (!op.vencimiento.isValid())
        throw Error::rule(presentacion::kFechaInvalida);
    op.programaZip = ctx.settings().zipProgram();
    verificoAgenteYDestino(ctx.agent(), op);

    // Without anyone to ask, earlier archives are replaced only when told to:
    // even one a run cut short left behind may already have been uploaded.
    const QString prefijo = prefijoPresentacion(key.cuit, d.anio, d.periodo, d.tipoTexto, d.rectif);
    op.sobreescribir = o.has(QStringLiteral("overwrite"));
    if (!op.sobreescribir && !archivosPrevios(op.destino, prefijo).isEmpty())
        throw Error::rule(presentacion::kYaGenerado + QStringLiteral(" Para reemplazarlo use --overwrite."));

    // The same check the screen runs, with the same list: what it refuses is never filed.
    const auto aprobada = [&] {
        try {
            return revision::apruebo(c.aplicacion, c.sistema, key, o.has(QStringLiteral("round-amounts")),
                                     avance(ctx, QStringLiteral("Revisando")));
        } catch (const revision::Rechazada& e) {
            ctx.endProgress();
            ctx.err << e.revision().texto().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            if (e.revision().soloRedondeos())
                ctx.err << QStringLiteral("Para presentarlos redondeados a un decimal use --round-amounts.\n");
            throw;
        }
    }();
    // Closes the review's progress line before the generation stage starts its own.
    ctx.endProgress();

    op.progreso = avance(ctx, QStringLiteral("Generando"));
    const ResultadoGeneracion r = generarPresentacion(c.aplicacion, ctx.agent(), aprobada, op);
    ctx.endProgress();
    for (const QString& a : r.avisos)
        ctx.err << a << "\n";
    ctx.out << QDir::toNativeSeparators(r.archivo) << "\n";
    return 0;
}
} // namespace

void registerGenerationCommands(Commands& commands)
{
    commands[QStringLiteral("generate")] = {
        QStringLiteral("Revisa la declaración como check y, sin problemas, genera su archivo de presentación e imprime su ruta; con "
                       "problemas los lista, no genera nada y sale con 1."),
        QStringLiteral("generate --year AÑO --period 1|2|3 [--type TIPO] [--rectif N] --out CARPETA [--due dd/mm/aaaa] [--overwrite] "
                       "[--round-amounts]"),
        generar,
        kOpcionesDeclaracion +
            QStringLiteral("  --out CARPETA      la carpeta, existente, donde queda el archivo\n"
                           "  --due dd/mm/aaaa   la fecha de vencimiento (por omisión la guardada, si no la del período)\n"
                           "  --overwrite        reemplaza los archivos anteriores de la declaración en CARPETA cuando el nuevo está "
                           "listo; sin ella, no se generan otra vez\n"
                           "  --round-amounts    presenta redondeados a un decimal los importes que versiones anteriores guardaron "
                           "con más; sin ella, son problemas como cualquier otro\n")};
}

} // namespace velda::cli
