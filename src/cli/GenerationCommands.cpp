#include "Cli.h"

#include "forms/Formats.h"
#include "generation/Presentacion.h"
#include "store/Error.h"

#include <QDir>

namespace velda::cli {

namespace {
int generar(Context& ctx, const Options& o)
{
    Connections& c = ctx.start();
    DeclarationKey key;
    key.cuit = ctx.agent().cuit;
    key.actividad = ctx.agent().actividad;
    key.anio = o.integer(QStringLiteral("year"));
    key.periodo = o.integer(QStringLiteral("period"));
    key.tipo = o.integer(QStringLiteral("type"));
    key.rectif = o.has(QStringLiteral("rectif")) ? o.integer(QStringLiteral("rectif")) : 0;
    if (key.actividad.isEmpty())
        throw Error::rule(QStringLiteral("El agente no tiene registrada su actividad."));

    verificoRazonSocial(ctx.agent().razonSocial);
    const DatosPresentacion d = cargoPresentacion(c.aplicacion, key);

    OpcionesGeneracion op;
    op.destino = QDir(o.value(QStringLiteral("out"))).absolutePath();
    if (o.has(QStringLiteral("due"))) {
        op.vencimiento = parseFecha(o.value(QStringLiteral("due")));
    } else {
        op.vencimiento = d.vencimiento.isValid() ? d.vencimiento : d.vencimientoSistema;
    }
    if (!op.vencimiento.isValid())
        throw Error::rule(mensajes::kFechaInvalida);
    op.programaZip = ctx.settings().zipProgram();

    // Without anyone to ask, earlier archives are replaced only when told to:
    // even one a run cut short left behind may already have been uploaded.
    const QString prefijo = prefijoPresentacion(key.cuit, d.anio, d.periodo, d.tipoTexto, d.rectif);
    op.sobreescribir = o.has(QStringLiteral("overwrite"));
    if (!op.sobreescribir && !archivosPrevios(op.destino, prefijo).isEmpty())
        throw Error::rule(mensajes::kYaGenerado + QStringLiteral(" Para reemplazarlo use --overwrite."));

    int ultimo = -10; // 0% shows too: the generation has started
    op.progreso = [&](int hecho, int total) {
        const int pct = int(qint64(hecho) * 100 / std::max(1, total));
        if (pct / 10 != ultimo / 10) {
            ultimo = pct;
            ctx.progress(QStringLiteral("Generando... %1%").arg(pct));
        }
    };
    const ResultadoGeneracion r = generarPresentacion(c.aplicacion, ctx.agent(), key, op);
    ctx.endProgress();
    for (const QString& a : r.avisos)
        ctx.err << a << "\n";
    ctx.out << QDir::toNativeSeparators(r.archivo) << "\n";
    return 0;
}
} // namespace

void registerGenerationCommands(Commands& commands)
{
    commands[QStringLiteral("generate")] = Command{QStringLiteral("Genera el archivo de presentación de una declaración jurada."),
                                                   QStringLiteral("generate --year AAAA --period P --type T [--rectif N] "
                                                                  "--out CARPETA [--due dd/mm/aaaa] [--overwrite]\n"
                                                                  "  --due        fecha de vencimiento (por omisión la "
                                                                  "guardada, si no la del período)\n"
                                                                  "  --overwrite  reemplaza los archivos anteriores de la "
                                                                  "declaración cuando el nuevo está listo"),
                                                   generar};
}

} // namespace velda::cli
