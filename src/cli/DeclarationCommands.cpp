#include "Cli.h"

#include "declarations/Agente.h"
#include "declarations/Copia.h"
#include "declarations/Declaraciones.h"
#include "store/Error.h"

namespace velda::cli {

namespace {

const QStringList kSignerOptions = {QStringLiteral("signer"), QStringLiteral("role"), QStringLiteral("doc-type"), QStringLiteral("doc"),
                                    QStringLiteral("email")};

std::optional<int> optionalInt(const Options& opt, const QString& name)
{
    if (!opt.has(name))
        return std::nullopt;
    return opt.integer(name);
}

void printAgent(Context& ctx, const DatosAgente& d)
{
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
    for (const QString& o : kSignerOptions)
        signer = signer || opt.has(o);
    if (opt.has(QStringLiteral("activity"))) {
        const QString a = opt.value(QStringLiteral("activity")).trimmed().toUpper();
        if (a != u"C" && a != u"E")
            throw Error::rule(QStringLiteral("La actividad debe ser C (Corralones) o E (Empresas Constructoras)."));
    }
    if (signer) {
        Firmante f;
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
    printAgent(ctx, leoAgente(db.aplicacion, agent.cuit));
    return 0;
}

// The declarations open only once the activity and the signer are recorded, as on the screen.
void needActivity(Context& ctx)
{
    if (ctx.agent().actividad.isEmpty() || !leoAgente(ctx.start().aplicacion, ctx.agent().cuit).completo())
        throw Error::rule(QStringLiteral("Debe completar los datos del firmante para poder realizar la liquidación"));
}

EntradaDDJJ entrada(const Options& opt)
{
    EntradaDDJJ e;
    e.anio = opt.value(QStringLiteral("year"), {});
    e.periodo = opt.value(QStringLiteral("period"), {});
    if (opt.has(QStringLiteral("type")))
        e.tipo = opt.integer(QStringLiteral("type"));
    e.rectif = opt.value(QStringLiteral("rectif"), {}); // the rectifying type needs it typed
    return e;
}

int runList(Context& ctx, const Options&)
{
    Connections& db = ctx.start();
    needActivity(ctx);
    for (const FilaDDJJ& f : cargoLista(db.aplicacion, ctx.agent().cuit, ctx.agent().actividad))
        ctx.out << f.key.anio << "\t" << f.key.periodo << "\t" << f.key.tipo << "\t" << f.key.rectif << "\t" << f.generada << "\n";
    return 0;
}

int runAdd(Context& ctx, const Options& opt)
{
    Connections& db = ctx.start();
    needActivity(ctx);
    const DeclarationKey k = guardoDeclaracion(db.aplicacion, ctx.agent(), entrada(opt), leoTiposDDJJ(db.sistema));
    ctx.out << k.anio << "\t" << k.periodo << "\t" << k.tipo << "\t" << k.rectif << "\tNo\n";
    return 0;
}

// The agent's declaration the options name, --rectif required, checked as the list checks a new one.
DeclarationKey declaracionElegida(Context& ctx, const Options& opt)
{
    Connections& db = ctx.start();
    needActivity(ctx);
    EntradaDDJJ e = entrada(opt);
    e.rectif = opt.value(QStringLiteral("rectif")); // required: it names the declaration
    DeclarationKey k = validoDeclaracion(e, leoTiposDDJJ(db.sistema));
    k.cuit = ctx.agent().cuit;
    k.actividad = ctx.agent().actividad;
    return k;
}

int runDelete(Context& ctx, const Options& opt)
{
    Connections& db = ctx.start();
    DeclarationKey k;
    try {
        k = declaracionElegida(ctx, opt);
    } catch (const Error& e) {
        // A declaration an earlier version stored against the rule can still be deleted.
        k = claveDeOpciones(opt, ctx.agent().cuit, ctx.agent().actividad, std::nullopt, false);
        if (e.field() != campoDJ::kRectif || !existeDeclaracion(db.aplicacion, k))
            throw;
    }
    if (!existeDeclaracion(db.aplicacion, k))
        throw Error::rule(kDeclaracionInexistente);
    eliminoDeclaracion(db.aplicacion, k);
    ctx.out << msgDJ::kEliminada.trimmed() << "\n";
    return 0;
}

// Copies the declaration into the next rectification of its period and prints
// the new rectification number; progress goes to the error stream.
int runCopy(Context& ctx, const Options& opt)
{
    Connections& db = ctx.start();
    const DeclarationKey k = declaracionElegida(ctx, opt);
    const DeclarationKey destino = copioDeclaracion(db.aplicacion, k, [&ctx](const QString& tabla, int hechas, int total) {
        ctx.err << msgCopia::kCopiando << " " << tabla << " (" << hechas << "/" << total << ")\n";
        ctx.err.flush();
        return true;
    });
    ctx.out << destino.rectif << "\n";
    return 0;
}

int runDdjj(Context& ctx, const Options& opt)
{
    return corroSubOrden(ctx, opt, {{u"list", runList}, {u"add", runAdd}, {u"delete", runDelete}, {u"copy", runCopy}});
}

} // namespace

void registerDeclarationCommands(Commands& commands)
{
    commands[QStringLiteral("agent")] = {
        QStringLiteral("Muestra la actividad y el firmante del agente; con opciones los guarda (la actividad sola no toca al firmante)."),
        QStringLiteral("agent [--activity C|E] [--signer NOMBRE --role ID --doc-type ID --doc NUMERO [--email DIRECCION]]"), runAgent};
    commands[QStringLiteral("ddjj")] = {
        QStringLiteral("Declaraciones juradas de la actividad actual: list (año, período, tipo, rectificativa, generada), add, delete, "
                       "copy (a una nueva rectificativa; imprime su número)."),
        QStringLiteral("ddjj list\n"
                       "       ddjj add --year AÑO --period 1|2|3 --type TIPO [--rectif N]\n"
                       "       ddjj delete --year AÑO --period 1|2|3 --type TIPO --rectif N\n"
                       "       ddjj copy --year AÑO --period 1|2|3 --type TIPO --rectif N"),
        runDdjj};
}

} // namespace velda::cli
