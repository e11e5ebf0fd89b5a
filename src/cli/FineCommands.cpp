#include "Cli.h"

#include "declarations/Declaraciones.h"
#include "fines/CodigoBarras.h"
#include "fines/Impresos.h"
#include "fines/Multas.h"
#include "fines/PresentacionMulta.h"
#include "forms/Formats.h"
#include "printing/Errores.h"
#include "printing/Motor.h"
#include "store/Error.h"

#include <QDir>

namespace velda::cli {

namespace {

const QString kUsoFine = QStringLiteral(
    "fine add --year AÑO --period P [--type 3] [--rectif N] --kind CODIGO --paid dd/mm/aaaa --amount 1.234,5\n"
    "                 [--resolution R] [--expedient C-T-N-A-A]\n"
    "       fine list --year AÑO --period P [--type 3] [--rectif N]\n"
    "       fine delete --year AÑO --period P [--type 3] [--rectif N] --kind CODIGO\n"
    "       fine generate --year AÑO --period P [--type 3] [--rectif N] --kind CODIGO --out CARPETA [--overwrite]\n"
    "                 [--form ARCHIVO.pdf]\n"
    "  --kind        código del tipo de multa (tabla tipoMulta)\n"
    "  --paid        fecha de pago, no anterior a hoy\n"
    "  --amount      importe con un decimal, hasta 9.999.999,9\n"
    "  --resolution  número de resolución (opcional)\n"
    "  --expedient   número de expediente: carácter-tipo-número-año-alcance; tipo y alcance pueden ir vacíos (123--4567-2006-)\n"
    "  --overwrite   reemplaza los archivos anteriores de la multa cuando el nuevo está listo\n"
    "  --form        además guarda el formulario de pago en PDF (nunca sobrescribe un archivo existente)");

const QString kUsoBarcode =
    QStringLiteral("barcode --cuit CUIT --activity C|E --bar-type 1..7 --paid dd/mm/aaaa [--due dd/mm/aaaa] --year AÑO --period P\n"
                   "                --amount 1.234,5 [--total 1.234,5]\n"
                   "  --paid / --due  el pago toma la más tardía de las dos fechas\n"
                   "  --total         importe total (tipo de barra 1); por omisión el importe");

QDate fecha(const Options& o, const QString& nombre)
{
    const QDate d = parseFecha(o.value(nombre));
    if (!d.isValid())
        throw Error::rule(QStringLiteral("La fecha de --%1 no es válida (dd/mm/aaaa).").arg(nombre));
    return d;
}

int periodo(const Options& o)
{
    const int p = o.integer(QStringLiteral("period"));
    if (p < 1 || p > 3)
        throw Error::rule(msgDJ::kPeriodoInvalido);
    return p;
}

DeclarationKey declaracion(Context& ctx, const Options& o)
{
    Connections& c = ctx.start();
    if (ctx.agent().actividad.isEmpty())
        throw Error::rule(QStringLiteral("El agente no tiene registrada su actividad."));
    DeclarationKey key;
    key.cuit = ctx.agent().cuit;
    key.actividad = ctx.agent().actividad;
    key.anio = o.integer(QStringLiteral("year"));
    key.periodo = periodo(o);
    key.tipo = o.has(QStringLiteral("type")) ? o.integer(QStringLiteral("type")) : kTipoMultas;
    key.rectif = o.has(QStringLiteral("rectif")) ? o.integer(QStringLiteral("rectif")) : 0;
    verificoDeclaracionMultas(c.aplicacion, key);
    return key;
}

int tipoMulta(Context& ctx, const Options& o, const std::vector<TipoMulta>& tipos)
{
    const int k = o.integer(QStringLiteral("kind"));
    if (textoTipoMulta(tipos, k).isEmpty())
        throw Error::rule(msgMulta::kTipoInexistente.arg(k));
    (void)ctx;
    return k;
}

QString expedienteTexto(const Multa& m)
{
    if (!m.conExpediente())
        return {};
    QStringList p;
    for (const QString& c : m.expediente)
        p << c;
    return p.join(u'-');
}

void imprimoFila(Context& ctx, const Multa& m, const std::vector<TipoMulta>& tipos)
{
    ctx.out << m.tipo << "\t" << textoTipoMulta(tipos, m.tipo) << "\t" << m.nroRes << "\t" << expedienteTexto(m) << "\t"
            << formatFecha(m.fechaPago) << "\t" << (m.importe ? m.importe->texto() : QString()) << "\n";
}

int agregar(Context& ctx, const Options& o)
{
    const DeclarationKey key = declaracion(ctx, o);
    Connections& c = ctx.start();
    const std::vector<TipoMulta> tipos = leoTiposMulta(c.sistema);
    Multa m;
    m.tipo = tipoMulta(ctx, o, tipos);
    m.fechaPago = fecha(o, QStringLiteral("paid"));
    m.importe = leoImporteMulta(o.value(QStringLiteral("amount")));
    m.nroRes = o.value(QStringLiteral("resolution"), {}).trimmed();
    if (o.has(QStringLiteral("expedient"))) {
        const QStringList partes = o.value(QStringLiteral("expedient")).split(u'-');
        if (partes.size() != 5)
            throw Error::rule(msgMulta::kExpediente);
        for (int i = 0; i < 5; ++i)
            m.expediente[size_t(i)] = partes[i].trimmed();
        m.doble = QStringLiteral("00");
    }
    validoMulta(m);
    const std::vector<Error> fallas = verificarMulta(c.aplicacion, key, m, true);
    if (!fallas.empty()) {
        for (size_t i = 0; i + 1 < fallas.size(); ++i)
            ctx.err << fallas[i].message() << "\n";
        throw fallas.back();
    }
    guardarMulta(c.aplicacion, key, m, true);
    imprimoFila(ctx, *leoMulta(c.aplicacion, key, m.tipo), tipos);
    return 0;
}

int listar(Context& ctx, const Options& o)
{
    const DeclarationKey key = declaracion(ctx, o);
    Connections& c = ctx.start();
    const std::vector<TipoMulta> tipos = leoTiposMulta(c.sistema);
    for (const Row& r : cargoMultas(c.aplicacion, key))
        imprimoFila(ctx, multaDeFila(r), tipos);
    return 0;
}

int eliminar(Context& ctx, const Options& o)
{
    const DeclarationKey key = declaracion(ctx, o);
    Connections& c = ctx.start();
    const int k = tipoMulta(ctx, o, leoTiposMulta(c.sistema));
    if (!eliminoMulta(c.aplicacion, key, k))
        throw Error::rule(msgMulta::kNoExiste);
    ctx.out << "Multa eliminada.\n";
    return 0;
}

int generar(Context& ctx, const Options& o)
{
    const DeclarationKey key = declaracion(ctx, o);
    Connections& c = ctx.start();
    const std::vector<TipoMulta> tipos = leoTiposMulta(c.sistema);
    const int k = tipoMulta(ctx, o, tipos);
    const std::optional<Multa> m = leoMulta(c.aplicacion, key, k);
    if (!m)
        throw Error::rule(msgMulta::kNoExiste);
    verificoRazonSocial(ctx.agent().razonSocial);
    verificoFechaProceso(m->fechaPago);

    OpcionesGeneracion op;
    op.destino = QDir(o.value(QStringLiteral("out"))).absolutePath();
    op.programaZip = ctx.settings().zipProgram();
    op.sobreescribir = o.has(QStringLiteral("overwrite"));
    if (!op.sobreescribir && !archivosPrevios(op.destino, prefijoMulta(key.cuit, key.anio, key.periodo, k)).isEmpty())
        throw Error::rule(mensajes::kYaGenerado + QStringLiteral(" Para reemplazarlo use --overwrite."));

    // The payment form is drawn and written beside its name first, so a fine whose
    // bar code cannot be made, or a form that cannot be written, stops everything
    // before anything is placed; it goes in place with the archive, before the mark.
    std::optional<OutputFile> formulario;
    QString rutaFormulario;
    if (o.has(QStringLiteral("form"))) {
        rutaFormulario = QDir(o.value(QStringLiteral("form"))).absolutePath();
        DatosImpresoMulta d{ctx.agent().cuit, ctx.agent().razonSocial, textoTipoMulta(tipos, k), key.anio, key.periodo, ctx.paths().appDir};
        PedidoImpresion pedido =
            pedidoFormularioPago(c.aplicacion, cargoTablaBarras(c.sistema), d, *m, key.actividad, tipoBarraMulta(tipos, k));
        pedido.destino = 2;
        pedido.nombreArchivo = rutaFormulario;
        if (const int rc = impresion::preparoPdf(c.aplicacion, ctx.agent().cuit, pedido, rutaFormulario, formulario)) {
            const QString m = impresion::mensajeError(rc);
            const QString por = rc == impresion::error::DiscoLleno ? kTextoDiscoLleno
                                : m.isEmpty()                      ? QStringLiteral("error %1.").arg(rc)
                                                                   : QStringLiteral("error %1: %2").arg(rc).arg(m);
            throw Error::rule(QStringLiteral("No se puede escribir el formulario de pago en %1: %2 No se generó la presentación.")
                                  .arg(QDir::toNativeSeparators(rutaFormulario), por));
        }
        op.antesDeMarcar = [&formulario] { formulario->commit(); };
    }

    ctx.err << comentarioPresentacionMulta(key.anio, key.periodo) << "\n";
    const ResultadoGeneracion r = generarPresentacionMulta(c.aplicacion, ctx.agent(), key, k, op);
    for (const QString& a : r.avisos)
        ctx.err << a << "\n";
    ctx.out << QDir::toNativeSeparators(r.archivo) << "\n";
    if (formulario)
        ctx.out << QDir::toNativeSeparators(rutaFormulario) << "\n";
    return 0;
}

int fine(Context& ctx, const Options& o)
{
    return corroSubOrden(ctx, o, {{u"add", agregar}, {u"list", listar}, {u"delete", eliminar}, {u"generate", generar}});
}

int barcode(Context& ctx, const Options& o)
{
    sinArgumentosDesde(o, 0);
    const QString actividad = o.value(QStringLiteral("activity")).trimmed().toUpper();
    if (actividad != u"C" && actividad != u"E")
        throw Error::rule(QStringLiteral("La actividad debe ser C (Corralones) o E (Empresas Constructoras)."));
    const QDate pago = fecha(o, QStringLiteral("paid"));
    const QDate vence = o.has(QStringLiteral("due")) ? fecha(o, QStringLiteral("due")) : QDate();
    const Importe importe = leoImporteMulta(o.value(QStringLiteral("amount"))).value_or(Importe{});
    const Importe total = o.has(QStringLiteral("total")) ? leoImporteMulta(o.value(QStringLiteral("total"))).value_or(Importe{}) : importe;
    ctx.out << numerosCodigoBarras(o.value(QStringLiteral("cuit")), actividad, total, importe, vence, pago, periodo(o),
                                   o.integer(QStringLiteral("year")), o.integer(QStringLiteral("bar-type")))
            << "\n";
    return 0;
}

} // namespace

void registerFineCommands(Commands& commands)
{
    commands[QStringLiteral("fine")] =
        Command{QStringLiteral("Multas de una declaración jurada de pago de multas: add, list (tipo, texto, resolución, "
                               "expediente, fecha de pago, importe), delete, generate."),
                kUsoFine, fine};
    commands[QStringLiteral("barcode")] =
        Command{QStringLiteral("Muestra los 50 dígitos del código de barras de un formulario de pago."), kUsoBarcode, barcode};
}

} // namespace velda::cli
