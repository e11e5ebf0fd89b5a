/*
 * Implements the "agent" and "ddjj" commands. agent checks the requested activity, then stores
 * either the whole signer together with the activity or the activity alone, and always prints the
 * agent data read back from the application database. ddjj sends list, add, delete and copy
 * through corroSubOrden; each subcommand opens the connections with ctx.start() and refuses to run
 * until the activity and a complete signer are stored. The declaration options become an
 * EntradaDDJJ, which is checked against the declaration types read from the sistema database. Both
 * commands are wrapped by nombroOpcion with a mapper from field to option name.
 */
#include "Cli.h"
#include "Salida.h"

#include "declarations/Agente.h"
#include "declarations/Copia.h"
#include "declarations/Declaraciones.h"
#include "forms/Validacion.h"
#include "store/Error.h"

namespace velda::cli {

namespace {

// If any of these options is given, the signer is stored whole, and the ones left out are stored
// as empty or absent.
const QStringList kSignerOptions = {QStringLiteral("signer"), QStringLiteral("role"), QStringLiteral("doc-type"), QStringLiteral("doc"),
                                    QStringLiteral("email")};

// Gives nullopt when the option is absent; otherwise it returns whatever opt.integer makes of the
// text.
std::optional<int> optionalInt(const Options& opt, const QString& name)
{
    if (!opt.has(name))
        return std::nullopt;
    return opt.integer(name);
}

// With --format, writes a single row of eleven columns. The role and document type descriptions
// are looked up in the sistema database, and empty texts and absent numbers become null values.
// With no stored signer, every signer column is null. Without --format, it writes readable
// tab-separated lines.
void printAgent(Context& ctx, const Options& opt, const DatosAgente& d)
{
    if (const Formato formato = formatoDeOpciones(opt); formato != Formato::Tabla) {
        Database& sistema = ctx.start().sistema;
        const std::optional<Firmante>& f = d.firmante;
        // These map an absent number or an empty text to an empty Valor, so the output shows a
        // null instead of 0 or "".
        const auto numero = [](const std::optional<int>& n) { return n ? Valor(qint64(*n)) : Valor(); };
        const auto texto = [](const QString& t) { return t.isEmpty() ? Valor() : Valor(t); };
        // The document type is looked up only when a signer exists and has a type.
        const std::optional<DocumentType> tipoDoc =
            f && f->tipoDoc ? loadDocumentType(sistema, TablaDocumentos::Firmante, *f->tipoDoc) : std::nullopt;
        Listado l(ctx.out, formato,
                  {QStringLiteral("cuit"), QStringLiteral("razon_social"), QStringLiteral("actividad"), QStringLiteral("firmante"),
                   QStringLiteral("caracter"), QStringLiteral("caracter_descripcion"), QStringLiteral("tipo_documento"),
                   QStringLiteral("tipo_documento_descripcion"), QStringLiteral("documento"), QStringLiteral("email"),
                   QStringLiteral("completo")});
        l.fila({ctx.agent().cuit, texto(ctx.agent().razonSocial), texto(d.actividad), f ? texto(f->nombre) : Valor(),
                f ? numero(f->caracter) : Valor(), f && f->caracter ? texto(textoCaracter(sistema, *f->caracter)) : Valor(),
                f ? numero(f->tipoDoc) : Valor(), tipoDoc ? texto(tipoDoc->descrip) : Valor(), f ? texto(f->nroDoc) : Valor(),
                f ? texto(f->email) : Valor(), d.completo()});
        return;
    }
    // The signer line is written only when a signer is stored. An absent role or document type
    // leaves its field empty between the tabs.
    ctx.out << "actividad\t" << d.actividad << "\n";
    if (d.firmante) {
        const Firmante& f = *d.firmante;
        ctx.out << "firmante\t" << f.nombre << "\t" << (f.caracter ? QString::number(*f.caracter) : QString()) << "\t"
                << (f.tipoDoc ? QString::number(*f.tipoDoc) : QString()) << "\t" << f.nroDoc << "\t" << f.email << "\n";
    }
    ctx.out << "completo\t" << (d.completo() ? "Si" : "No") << "\n";
}

// Shows the agent's activity and signer; with --activity and/or the signer
// options stores them. The signer, when given, goes through the screen's checks
// and is stored with the activity in one transaction. The activity alone is
// stored without touching the signer, so a first run may record it before the
// signer exists; the declarations stay closed until both are recorded.
int runAgent(Context& ctx, const Options& opt)
{
    sinArgumentosDesde(opt, 0);
    Connections& db = ctx.start();
    AgentContext& agent = ctx.agent();
    bool signer = false;
    // Any one signer option is enough to send the whole signer to be stored.
    for (const QString& o : kSignerOptions)
        signer = signer || opt.has(o);
    // Checking before anything is stored means a bad activity leaves the database untouched.
    // Trimming and uppercasing first lets " c" pass the check.
    if (opt.has(QStringLiteral("activity"))) {
        const QString a = opt.value(QStringLiteral("activity")).trimmed().toUpper();
        if (a != u"C" && a != u"E")
            throw Error::rule(QStringLiteral("La actividad debe ser C (Corralones) o E (Empresas Constructoras)."));
    }
    if (signer) {
        Firmante f;
        // Options left out are stored as an empty text or an absent number.
        f.nombre = opt.value(QStringLiteral("signer"), {});
        f.caracter = optionalInt(opt, QStringLiteral("role"));
        f.tipoDoc = optionalInt(opt, QStringLiteral("doc-type"));
        f.nroDoc = opt.value(QStringLiteral("doc"), {});
        f.email = opt.value(QStringLiteral("email"), {});
        // Without a choice the screen stores E; keep the stored one when there is one.
        guardoAgente(db, agent, opt.value(QStringLiteral("activity"), agent.actividad), f);
    } else if (opt.has(QStringLiteral("activity"))) {
        guardoActividad(db, agent, opt.value(QStringLiteral("activity")));
    }
    // Prints what was read back after storing, not the option values.
    printAgent(ctx, opt, leoAgente(db.aplicacion, agent.cuit));
    return 0;
}

// Names the option behind a rejected signer field; an unlisted field gives an empty string.
QString opcionDeFirmante(firmante::Campo campo)
{
    switch (campo) {
    case firmante::Campo::Nombre:
        return QStringLiteral("--signer");
    case firmante::Campo::Caracter:
        return QStringLiteral("--role");
    case firmante::Campo::TipoDoc:
        return QStringLiteral("--doc-type");
    case firmante::Campo::NroDoc:
        return QStringLiteral("--doc");
    case firmante::Campo::Email:
        return QStringLiteral("--email");
    }
    return {};
}

// The declarations open only once the activity and the signer are recorded, as on the screen.
void needActivity(Context& ctx)
{
    // Refuses when either the context's activity is empty or the stored agent data reads as
    // incomplete.
    if (ctx.agent().actividad.isEmpty() || !leoAgente(ctx.start().aplicacion, ctx.agent().cuit).completo())
        throw Error::rule(QStringLiteral("Debe completar los datos del firmante para poder realizar la liquidación"));
}

// Year, period and rectification are kept as typed and checked later. Only the type is read as a
// number, and it defaults to 1.
EntradaDDJJ entrada(const Options& opt)
{
    EntradaDDJJ e;
    e.anio = opt.value(QStringLiteral("year"), {});
    e.periodo = opt.value(QStringLiteral("period"), {});
    // For example, `ddjj add --year 2020 --period 1` gives type 1.
    e.tipo = opt.has(QStringLiteral("type")) ? opt.integer(QStringLiteral("type")) : 1;
    e.rectif = opt.value(QStringLiteral("rectif"), {}); // the rectifying type needs it typed
    return e;
}

int runList(Context& ctx, const Options& opt)
{
    Connections& db = ctx.start();
    needActivity(ctx);
    // Loads only the declarations of the agent's CUIT and current activity.
    const std::vector<FilaDDJJ> filas = cargoLista(db.aplicacion, ctx.agent().cuit, ctx.agent().actividad);
    const Formato formato = formatoDeOpciones(opt);
    // In the readable form, each declaration is one line of five tab-separated fields: year,
    // period, type, rectification and the generated text.
    if (formato == Formato::Tabla) {
        for (const FilaDDJJ& f : filas)
            ctx.out << f.key.anio << "\t" << f.key.periodo << "\t" << f.key.tipo << "\t" << f.key.rectif << "\t" << f.textoGenerada()
                    << "\n";
        return 0;
    }
    Listado l(ctx.out, formato,
              {QStringLiteral("cuit"), QStringLiteral("actividad"), QStringLiteral("anio"), QStringLiteral("periodo"),
               QStringLiteral("tipo"), QStringLiteral("tipo_descripcion"), QStringLiteral("rectificativa"), QStringLiteral("generada"),
               QStringLiteral("fecha_generada"), QStringLiteral("hora_generada"), QStringLiteral("vencimiento"),
               QStringLiteral("modificada")});
    // "generada" becomes a boolean through a case-insensitive comparison with "Si". The time is
    // written as an ISO string, or as null when it is invalid.
    for (const FilaDDJJ& f : filas)
        l.fila({f.key.cuit, f.key.actividad, qint64(f.key.anio), qint64(f.key.periodo), qint64(f.key.tipo), f.descrip, qint64(f.key.rectif),
                f.generada.compare(QStringLiteral("Si"), Qt::CaseInsensitive) == 0, f.fechaGenerada.date(),
                f.hora.isValid() ? Valor(f.hora.time().toString(Qt::ISODate)) : Valor(), f.fechaVencimiento.date(), f.modificada.date()});
    return 0;
}

int runAdd(Context& ctx, const Options& opt)
{
    Connections& db = ctx.start();
    needActivity(ctx);
    // Prints the stored key followed by "No" as the generated field, in the same layout as the
    // readable list.
    const DeclarationKey k = guardoDeclaracion(db.aplicacion, ctx.agent(), entrada(opt), leoTiposDDJJ(db.sistema));
    ctx.out << k.anio << "\t" << k.periodo << "\t" << k.tipo << "\t" << k.rectif << "\tNo\n";
    return 0;
}

// The agent's declaration the options name, checked as the list checks a new one.
DeclarationKey declaracionElegida(Context& ctx, const Options& opt)
{
    Connections& db = ctx.start();
    needActivity(ctx);
    EntradaDDJJ e = entrada(opt);
    // validoDeclaracion builds the key from the entry alone. The CUIT and activity come from the
    // context.
    DeclarationKey k = validoDeclaracion(e, leoTiposDDJJ(db.sistema));
    k.cuit = ctx.agent().cuit;
    k.actividad = ctx.agent().actividad;
    return k;
}

int runDelete(Context& ctx, const Options& opt)
{
    Connections& db = ctx.start();
    DeclarationKey k;
    // If validation fails, deletion still goes ahead when the failure is on the Rectif field and
    // the key read straight from the options exists. Any other failure is rethrown unchanged by
    // the bare `throw`.
    try {
        k = declaracionElegida(ctx, opt);
    } catch (const Error& e) {
        // A declaration an earlier version stored against the rule can still be deleted.
        k = claveDeOpciones(opt, ctx.agent().cuit, ctx.agent().actividad, 1, false);
        if (campoDe<declaracion::Campo>(e) != declaracion::Campo::Rectif || !existeDeclaracion(db.aplicacion, k))
            throw;
    }
    // Deleting a declaration that does not exist is refused with the shared message.
    if (!existeDeclaracion(db.aplicacion, k))
        throw Error::rule(kDeclaracionInexistente);
    eliminoDeclaracion(db.aplicacion, k);
    ctx.out << declaracion::kEliminada.trimmed() << "\n";
    return 0;
}

// Copies the declaration into the next rectification of its period and prints
// the new rectification number; progress goes to the error stream.
int runCopy(Context& ctx, const Options& opt)
{
    Connections& db = ctx.start();
    const DeclarationKey k = declaracionElegida(ctx, opt);
    // Each progress line reads kCopiando, the table name and the count, for example "… Tabla
    // (3/10)". The callback returns true every time.
    const DeclarationKey destino = copioDeclaracion(db.aplicacion, k, [&ctx](const QString& tabla, int hechas, int total) {
        ctx.progress(QStringLiteral("%1 %2 (%3/%4)").arg(copia::kCopiando, tabla).arg(hechas).arg(total));
        return true;
    });
    // Progress is ended before the result is printed to standard output.
    ctx.endProgress();
    // Only the new rectification number is printed, so a script can read it directly.
    ctx.out << destino.rectif << "\n";
    return 0;
}

int runDdjj(Context& ctx, const Options& opt)
{
    // The first positional argument picks one of these four handlers.
    return corroSubOrden(ctx, opt, {{u"list", runList}, {u"add", runAdd}, {u"delete", runDelete}, {u"copy", runCopy}});
}

} // namespace

// Both commands are wrapped so that a refused field is reported by the option that gave it:
// opcionDeFirmante for agent and opcionDeClave for ddjj.
void registerDeclarationCommands(Commands& commands)
{
    commands[QStringLiteral("agent")] = {
        QStringLiteral("Muestra la actividad y el firmante del agente; con opciones los guarda (la actividad sola no toca al firmante)."),
        QStringLiteral("agent [--activity C|E] [--signer NOMBRE --role ID --doc-type ID --doc NUMERO [--email DIRECCION]] "
                       "[--format tsv|csv|json]"),
        nombroOpcion(runAgent, opcionDeFirmante),
        QStringLiteral("  --activity C|E     C corralón, E empresa constructora\n"
                       "  --signer NOMBRE    el nombre y apellido del firmante, hasta 30 caracteres (los que admite la pantalla; "
                       "se guarda en mayúsculas);\n"
                       "                     el firmante se guarda entero: --signer, --role, --doc-type y --doc juntos\n"
                       "  --role ID          su carácter (tabla Caracter: 1 titular, 2 presidente, ...)\n"
                       "  --doc-type ID      su tipo de documento (tabla DocumentoFirmante); uno de C.U.I.T. pide una C.U.I.T. "
                       "válida\n"
                       "  --doc NUMERO       su número de documento, con o sin guiones\n"
                       "  --email DIRECCION  su correo electrónico, opcional\n"
                       "  --format FORMATO   tsv, csv o json: una línea con cada dato guardado, para otro programa; sin ella, "
                       "el texto legible\n")};
    commands[QStringLiteral("ddjj")] = {
        QStringLiteral("Declaraciones juradas de la actividad actual: list (año, período, tipo, rectificativa, generada), add, delete, "
                       "copy (a una nueva rectificativa; imprime su número)."),
        QStringLiteral("ddjj list [--format tsv|csv|json]\n"
                       "       ddjj add --year AÑO --period 1|2|3 [--type TIPO] [--rectif N]\n"
                       "       ddjj delete --year AÑO --period 1|2|3 [--type TIPO] [--rectif N]\n"
                       "       ddjj copy --year AÑO --period 1|2|3 [--type TIPO] [--rectif N]"),
        nombroOpcion(runDdjj, opcionDeClave),
        kOpcionesDeclaracion +
            QStringLiteral("  --format FORMATO   list: tsv, csv o json, con encabezado y cada dato guardado (fechas AAAA-MM-DD); "
                           "sin ella, año, período, tipo, rectificativa y generada separados por tabuladores\n"
                           "copy copia la declaración a la rectificativa siguiente de su período e imprime su número.\n")};
}

} // namespace velda::cli
