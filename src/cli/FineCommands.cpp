/*
 * Registers two command-line commands. "fine" adds, lists, deletes and generates the fines of a
 * fine-payment declaration, and "barcode" prints the digits of a payment-form bar code straight
 * from its options without opening the stores. Every fine subcommand first calls declaracion(),
 * which starts the connections, builds the declaration key from the options and the agent, and
 * checks that key. It then loads the fine types from the system store and checks --kind against
 * them. generate can write the PDF payment form before anything else, and hands its commit to the
 * generation as a callback that runs before the mark.
 */
#include "Cli.h"
#include "Salida.h"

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

const QString kUsoFine =
    QStringLiteral("fine add --year AÑO --period 1|2|3 [--type 3] [--rectif N] --kind CODIGO --paid dd/mm/aaaa --amount 1.234,5\n"
                   "                 [--resolution R] [--expedient C-T-N-A-A]\n"
                   "       fine list --year AÑO --period 1|2|3 [--type 3] [--rectif N] [--format tsv|csv|json]\n"
                   "       fine delete --year AÑO --period 1|2|3 [--type 3] [--rectif N] --kind CODIGO\n"
                   "       fine generate --year AÑO --period 1|2|3 [--type 3] [--rectif N] --kind CODIGO --out CARPETA [--overwrite]\n"
                   "                 [--form ARCHIVO.pdf]");

const QString kOpcionesFine =
    QStringLiteral("  --year, --period, --rectif  los de la declaración de pago de multas (--type 3, el único tipo que lleva multas)\n"
                   "  --kind CODIGO      el tipo de multa (tabla tipoMulta: 1 deberes formales, 2 por omisión, 3 defraudación); una "
                   "multa de cada tipo por declaración\n"
                   "  --paid dd/mm/aaaa  la fecha de pago, no anterior a hoy (add; generate la pide vigente)\n"
                   "  --amount IMPORTE   el importe, de 0,1 a 9.999.999,9, con un decimal como mucho (1.234,56 se rechaza)\n"
                   "  --resolution R     el número de resolución, opcional, hasta 99999999\n"
                   "  --expedient EXP    el expediente, opcional: carácter-tipo-número-año-alcance; tipo y alcance pueden ir "
                   "vacíos (123--4567-2006-)\n"
                   "  --format FORMATO   list: tsv, csv o json, con encabezado y cada dato guardado\n"
                   "  --out CARPETA      generate: la carpeta, existente, donde queda el archivo de presentación\n"
                   "  --form ARCHIVO     generate: también el formulario de pago en PDF; se escribe antes que nada, y si no se "
                   "puede no se genera nada\n"
                   "  --overwrite        generate: reemplaza los archivos anteriores de la multa y un ARCHIVO existente\n");

const QString kUsoBarcode =
    QStringLiteral("barcode --cuit CUIT --activity C|E --bar-type 1..7 --paid dd/mm/aaaa [--due dd/mm/aaaa] --year AÑO --period 1|2|3\n"
                   "                --amount 1.234,5 [--total 1.234,5]");

const QString kOpcionesBarcode =
    QStringLiteral("  --cuit CUIT        la C.U.I.T. del agente, válida, con o sin guiones (esta opción va después de la orden)\n"
                   "  --activity C|E     la actividad: C corralón, E empresa constructora\n"
                   "  --bar-type N       el tipo de barra, de 1 a 7 (códigos 36, 38, 39, 40, 46, 41 y 37): 1 lleva además el "
                   "total; 2, 3 y 4 son las multas de tipo 1, 2 y 3, las que usa la pantalla de multas\n"
                   "  --paid / --due     las fechas de pago y de vencimiento; el código lleva la más tardía\n"
                   "  --year, --period   el año y el cuatrimestre de la declaración\n"
                   "  --amount IMPORTE   el importe, de 0 a 9.999.999,9, con un decimal como mucho\n"
                   "  --total IMPORTE    el importe total (tipo de barra 1); por omisión, el importe\n");

// Maps the field a rejection points at to the option that set it, so messages name the flag the
// user typed, such as --amount for Campo::Importe.
QString opcionDeMulta(multa::Campo campo)
{
    switch (campo) {
    case multa::Campo::Tipo:
        return QStringLiteral("--kind");
    case multa::Campo::Resolucion:
        return QStringLiteral("--resolution");
    case multa::Campo::Expediente:
        return QStringLiteral("--expedient");
    case multa::Campo::FechaPago:
        return QStringLiteral("--paid");
    case multa::Campo::Importe:
        return QStringLiteral("--amount");
    }
    // Reached only for a value outside the enumerators, which gives an empty option name.
    return {};
}

// Parses the named option as dd/mm/aaaa. A date that does not parse becomes a rule error naming
// the option, for example "--paid".
QDate fecha(const Options& o, const QString& nombre)
{
    const QDate d = parseFecha(o.value(nombre));
    if (!d.isValid())
        throw Error::rule(QStringLiteral("La fecha de --%1 no es válida (dd/mm/aaaa).").arg(nombre));
    return d;
}

// The period is a cuatrimestre from 1 to 3, so 0 and 4 are both refused with the declarations' own
// message.
int periodo(const Options& o)
{
    const int p = o.integer(QStringLiteral("period"));
    if (p < 1 || p > 3)
        throw Error::rule(declaracion::kPeriodoInvalido);
    return p;
}

// Builds the key of the declaration the fine belongs to. The type defaults to kTipoMultas and the
// rectification to 0. verificoDeclaracionMultas checks the finished key against the application
// store before any subcommand uses it.
DeclarationKey declaracion(Context& ctx, const Options& o)
{
    Connections& c = ctx.start();
    // The activity is part of the key, so an agent without one cannot name any declaration.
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

// A kind code is accepted only when textoTipoMulta finds text for it among the loaded types. An
// unknown code, such as 9, is a rule error. ctx is not used.
int tipoMulta(Context& ctx, const Options& o, const std::vector<TipoMulta>& tipos)
{
    const int k = o.integer(QStringLiteral("kind"));
    if (textoTipoMulta(tipos, k).isEmpty())
        throw Error::rule(multa::kTipoInexistente.arg(k));
    (void)ctx;
    return k;
}

// Joins the five expedient parts with dashes, and empty parts keep their dashes, so
// {"123","","4567","2006",""} gives "123--4567-2006-". A fine without an expedient gives an empty
// text.
QString expedienteTexto(const Multa& m)
{
    if (!m.conExpediente())
        return {};
    QStringList p;
    for (const QString& c : m.expediente)
        p << c;
    return p.join(u'-');
}

// Prints one tab-separated row with kind code, kind text, resolution, expedient, payment date and
// amount. A fine with no amount prints an empty last column.
void imprimoFila(Context& ctx, const Multa& m, const std::vector<TipoMulta>& tipos)
{
    ctx.out << m.tipo << "\t" << textoTipoMulta(tipos, m.tipo) << "\t" << m.nroRes << "\t" << expedienteTexto(m) << "\t"
            << formatFecha(m.fechaPago) << "\t" << (m.importe ? m.importe->texto() : QString()) << "\n";
}

// Builds a fine from the options, validates it alone and then against the store, saves it, and
// echoes the stored row.
int agregar(Context& ctx, const Options& o)
{
    const DeclarationKey key = declaracion(ctx, o);
    Connections& c = ctx.start();
    const std::vector<TipoMulta> tipos = leoTiposMulta(c.sistema);
    Multa m;
    m.tipo = tipoMulta(ctx, o, tipos);
    m.fechaPago = fecha(o, QStringLiteral("paid"));
    // leoImporteMulta returns an optional amount, which imprimoFila and listar test before use.
    m.importe = leoImporteMulta(o.value(QStringLiteral("amount")));
    m.nroRes = o.value(QStringLiteral("resolution"), {}).trimmed();
    if (o.has(QStringLiteral("expedient"))) {
        // Splitting on '-' keeps empty fields, so "123--4567-2006-" yields exactly five parts.
        // Four or six parts are rejected against the expedient field.
        const QStringList partes = o.value(QStringLiteral("expedient")).split(u'-');
        if (partes.size() != 5)
            throw multa::Rechazo(multa::kExpediente, multa::Campo::Expediente);
        for (int i = 0; i < 5; ++i)
            m.expediente[size_t(i)] = partes[i].trimmed();
        // doble is set to "00" only when an expedient is given. Otherwise it stays empty, and list
        // shows it as no value.
        m.doble = QStringLiteral("00");
    }
    // validoMulta checks the fine on its own before verificarMulta compares it with the stored
    // declaration.
    validoMulta(m);
    const std::vector<multa::Rechazo> fallas = verificarMulta(c.aplicacion, key, m, true);
    if (!fallas.empty()) {
        // Every rejection but the last is printed with its option name. The last one is thrown, so
        // it becomes the command's error and exit.
        for (size_t i = 0; i + 1 < fallas.size(); ++i)
            ctx.err << rechazoConOpcion(fallas[i], opcionDeMulta).message() << "\n";
        throw fallas.back();
    }
    guardarMulta(c.aplicacion, key, m, true);
    // The row is read back after saving, so the output shows what the store holds rather than what
    // was typed.
    imprimoFila(ctx, *leoMulta(c.aplicacion, key, m.tipo), tipos);
    return 0;
}

int listar(Context& ctx, const Options& o)
{
    const DeclarationKey key = declaracion(ctx, o);
    Connections& c = ctx.start();
    const std::vector<TipoMulta> tipos = leoTiposMulta(c.sistema);
    const Formato formato = formatoDeOpciones(o);
    // The default table format prints the same rows as add. Every other format goes through
    // Listado with the twelve named columns.
    if (formato == Formato::Tabla) {
        for (const Row& r : cargoMultas(c.aplicacion, key))
            imprimoFila(ctx, multaDeFila(r), tipos);
        return 0;
    }
    Listado l(ctx.out, formato,
              {QStringLiteral("tipo"), QStringLiteral("tipo_descripcion"), QStringLiteral("resolucion"), QStringLiteral("caracteristica"),
               QStringLiteral("tipo_expediente"), QStringLiteral("numero_expediente"), QStringLiteral("anio_expediente"),
               QStringLiteral("alcance"), QStringLiteral("doble"), QStringLiteral("fecha_pago"), QStringLiteral("importe"),
               QStringLiteral("fecha_proceso")});
    // Blank text becomes an empty value, and other text becomes an integer after trimming, so " 42
    // " gives 42. Non-numeric text gives 0, as QString::toLongLong does.
    const auto numero = [](const QString& t) { return t.trimmed().isEmpty() ? Valor() : Valor(t.trimmed().toLongLong()); };
    for (const Row& r : cargoMultas(c.aplicacion, key)) {
        const Multa m = multaDeFila(r);
        l.fila({qint64(m.tipo), textoTipoMulta(tipos, m.tipo), numero(m.nroRes), numero(m.expediente[0]), numero(m.expediente[1]),
                numero(m.expediente[2]), numero(m.expediente[3]), numero(m.expediente[4]), m.doble.isEmpty() ? Valor() : Valor(m.doble),
                m.fechaPago, m.importe ? Valor(*m.importe) : Valor(), fechaDeValor(r.value(u"FechaProceso"))});
    }
    return 0;
}

int eliminar(Context& ctx, const Options& o)
{
    const DeclarationKey key = declaracion(ctx, o);
    Connections& c = ctx.start();
    const int k = tipoMulta(ctx, o, leoTiposMulta(c.sistema));
    // eliminoMulta returns false when no fine of that kind is stored, and that is reported as a
    // missing fine.
    if (!eliminoMulta(c.aplicacion, key, k))
        throw Error::rule(multa::kNoExiste);
    ctx.out << "Multa eliminada.\n";
    return 0;
}

int generar(Context& ctx, const Options& o)
{
    // "-" is refused for --form because standard output already carries the path of the
    // presentation file.
    if (esEstandar(o.value(QStringLiteral("form"), {})))
        throw ErrorDeUso(QStringLiteral("--form no admite -: la salida estándar lleva la ruta del archivo de presentación."));
    const DeclarationKey key = declaracion(ctx, o);
    Connections& c = ctx.start();
    const std::vector<TipoMulta> tipos = leoTiposMulta(c.sistema);
    const int k = tipoMulta(ctx, o, tipos);
    const std::optional<Multa> m = leoMulta(c.aplicacion, key, k);
    if (!m)
        throw Error::rule(multa::kNoExiste);
    verificoRazonSocial(ctx.agent().razonSocial);
    // The stored payment date is checked here, so generate needs a date that is still valid,
    // whatever add accepted.
    verificoFechaProceso(m->fechaPago);

    OpcionesGeneracion op;
    op.destino = QDir(o.value(QStringLiteral("out"))).absolutePath();
    op.programaZip = ctx.settings().zipProgram();
    op.sobreescribir = o.has(QStringLiteral("overwrite"));
    // Without --overwrite, any earlier file in the folder with this fine's prefix (CUIT, year,
    // period and kind) stops generation before anything is written.
    if (!op.sobreescribir && !archivosPrevios(op.destino, prefijoMulta(key.cuit, key.anio, key.periodo, k)).isEmpty())
        throw Error::rule(presentacion::kYaGenerado + QStringLiteral(" Para reemplazarlo use --overwrite."));

    // The payment form is drawn and written beside its name first, so a fine whose
    // bar code cannot be made, or a form that cannot be written, stops everything
    // before anything is placed; it goes in place with the archive, before the mark.
    std::optional<OutputFile> formulario;
    QString rutaFormulario;
    if (o.has(QStringLiteral("form"))) {
        rutaFormulario = QDir(o.value(QStringLiteral("form"))).absolutePath();
        // An existing form file is refused unless the options allow overwriting it.
        exijoSobrescribir(o, rutaFormulario);
        DatosImpresoMulta d{ctx.agent().cuit, ctx.agent().razonSocial, textoTipoMulta(tipos, k), key.anio, key.periodo, ctx.paths().appDir};
        PedidoImpresion pedido =
            pedidoFormularioPago(c.aplicacion, cargoTablaBarras(c.sistema), d, *m, key.actividad, tipoBarraMulta(tipos, k));
        pedido.destino = 2;
        pedido.nombreArchivo = rutaFormulario;
        // preparoPdf returns 0 on success and fills formulario with the output file still
        // uncommitted. Any other code stops the command before the presentation is generated.
        if (const int rc = impresion::preparoPdf(c.aplicacion, ctx.agent().cuit, pedido, rutaFormulario, formulario,
                                                 o.has(QStringLiteral("overwrite")))) {
            const QString m = impresion::mensajeError(rc);
            // A full disk gets its fixed text. A code with no message prints as "error N.", and
            // otherwise as "error N: message".
            const QString por = rc == impresion::error::DiscoLleno ? kTextoDiscoLleno
                                : m.isEmpty()                      ? QStringLiteral("error %1.").arg(rc)
                                                                   : QStringLiteral("error %1: %2").arg(rc).arg(m);
            throw Error::rule(QStringLiteral("No se puede escribir el formulario de pago en %1: %2 No se generó la presentación.")
                                  .arg(QDir::toNativeSeparators(rutaFormulario), por));
        }
        // The generation calls this just before marking, which puts the form in place together
        // with the archive. The lambda holds formulario by reference, and that is valid because
        // generation finishes inside this function.
        op.antesDeMarcar = [&formulario] { formulario->commit(); };
    }

    // The presentation comment goes to the error stream, leaving standard output for paths only.
    ctx.err << comentarioPresentacionMulta(key.anio, key.periodo) << "\n";
    const ResultadoGeneracion r = generarPresentacionMulta(c.aplicacion, ctx.agent(), key, k, op);
    for (const QString& a : r.avisos)
        ctx.err << a << "\n";
    // Standard output gets the archive path first and then, only when --form was given, the form
    // path.
    ctx.out << QDir::toNativeSeparators(r.archivo) << "\n";
    if (formulario)
        ctx.out << QDir::toNativeSeparators(rutaFormulario) << "\n";
    return 0;
}

int fine(Context& ctx, const Options& o)
{
    // Only add takes the fine from options: generate refuses a stored one.
    return corroSubOrden(
        ctx, o, {{u"add", nombroOpcion(agregar, opcionDeMulta)}, {u"list", listar}, {u"delete", eliminar}, {u"generate", generar}});
}

// Takes no positional arguments. It reads the CUIT, activity, dates, amounts, period, year and bar
// type and prints the code numbers.
int barcode(Context& ctx, const Options& o)
{
    sinArgumentosDesde(o, 0);
    // The activity is trimmed and upper-cased, so " c " is accepted as C.
    const QString actividad = o.value(QStringLiteral("activity")).trimmed().toUpper();
    if (actividad != u"C" && actividad != u"E")
        throw Error::rule(QStringLiteral("La actividad debe ser C (Corralones) o E (Empresas Constructoras)."));
    const QDate pago = fecha(o, QStringLiteral("paid"));
    // Without --due an invalid QDate is passed, and numerosCodigoBarras receives only the payment
    // date.
    const QDate vence = o.has(QStringLiteral("due")) ? fecha(o, QStringLiteral("due")) : QDate();
    // A missing amount becomes a default Importe. A rejection is rethrown with the same error kind
    // and the option name attached, for example "--total".
    const auto leoImporte = [&o](const QString& nombre) {
        try {
            return leoImporteMulta(o.value(nombre)).value_or(Importe{});
        } catch (const multa::Rechazo& e) {
            throw Error(e.kind(), conOpcion(e.message(), QStringLiteral("--") + nombre));
        }
    };
    const Importe importe = leoImporte(QStringLiteral("amount"));
    // Without --total the total equals the amount, so bar types that carry a total still get one.
    const Importe total = o.has(QStringLiteral("total")) ? leoImporte(QStringLiteral("total")) : importe;
    ctx.out << numerosCodigoBarras(o.value(QStringLiteral("cuit")), actividad, total, importe, vence, pago, periodo(o),
                                   o.integer(QStringLiteral("year")), o.integer(QStringLiteral("bar-type")))
            << "\n";
    return 0;
}

} // namespace

// Adds the "fine" and "barcode" entries to the command table, each with its summary, usage,
// handler and options text.
void registerFineCommands(Commands& commands)
{
    commands[QStringLiteral("fine")] =
        Command{QStringLiteral("Multas de una declaración jurada de pago de multas: add, list (tipo, texto, resolución, "
                               "expediente, fecha de pago, importe), delete, generate."),
                kUsoFine, fine, kOpcionesFine};
    commands[QStringLiteral("barcode")] = Command{QStringLiteral("Muestra los 50 dígitos del código de barras de un formulario de pago."),
                                                  kUsoBarcode, barcode, kOpcionesBarcode};
}

} // namespace velda::cli
