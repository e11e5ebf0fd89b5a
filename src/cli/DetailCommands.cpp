/*
 * Implements the sale, work and address commands, which act on the records of one declaration.
 * Each command first checks that the agent's activity matches the kind of record, resolves the
 * declaration from the options, and reads generadaSinCambios before changing anything. After the
 * change, it writes the screens' warning to the error stream if a generated declaration has just
 * become modified. Sales and works share corroDetalle: list and delete are common, while add and
 * set turn the options into a Venta or an Obra and store it. Badly formed numbers, dates, amounts,
 * remitos and expedients are refused with rule errors, and conFalla reports refused fields by
 * option name.
 */
#include "Cli.h"
#include "Salida.h"

#include "declarations/Declaraciones.h"
#include "details/Corralones.h"
#include "details/Domicilios.h"
#include "details/EmpConstructoras.h"
#include "details/ListaDetalle.h"
#include "forms/Formats.h"
#include "forms/General.h"
#include "forms/Validacion.h"
#include "store/Error.h"

namespace velda::cli {

namespace {

using namespace velda::detalle;

// The declaration named by --year, --period, --type (1) and --rectif (0) of the agent's activity; it must exist.
DeclarationKey declaracion(Context& ctx, const Options& opt, Tipo tipo)
{
    // For example, an agent whose activity is E running `sale` is refused with the message naming
    // C.
    if (tipoPorActividad(actividadDelAgente(ctx)) != tipo)
        throw Error::rule(tipo == Tipo::Corralones ? QStringLiteral("La actividad del agente no es C (Corralones).")
                                                   : QStringLiteral("La actividad del agente no es E (Empresas Constructoras)."));
    // The 1 passed here is the type used when --type is absent.
    return declaracionDeOpciones(ctx, opt, 1);
}

std::optional<qint64> entero(const Options& opt, const QString& name)
{
    // An absent or blank option gives nullopt, so the field is stored as not given.
    if (!opt.has(name) || opt.value(name).trimmed().isEmpty())
        return std::nullopt;
    // A sign goes through: the range check answers it with the screen's message.
    bool ok = false;
    // Text that is not a whole number, such as "12a", is refused with a message naming the option.
    const qint64 v = opt.value(name).trimmed().toLongLong(&ok);
    if (!ok)
        throw Error::rule(QStringLiteral("--%1 debe ser un número entero.").arg(name));
    return v;
}

QDate fecha(const Options& opt, const QString& name)
{
    // When the option is absent, no error is raised and the result of parsing empty text is
    // returned. Only a given value that fails to parse is refused.
    const QDate d = parseFecha(opt.value(name, {}));
    if (opt.has(name) && !d.isValid())
        throw Error::rule(QStringLiteral("--%1 debe ser una fecha dd/mm/aaaa.").arg(name));
    return d;
}

// --doc-type and --doc: a CUIT type takes the CUIT with or without hyphens and checks it as the entry does.
void documento(Database& db, const Options& opt, std::optional<int>& tipo, bool& controlCUIT, QString& numero)
{
    // Without --doc-type, the three outputs are left as the caller had them, and --doc is ignored.
    if (!opt.has(QStringLiteral("doc-type")))
        return;
    // Type ids are looked up in the Registros table, not the signer's. An unknown id is refused
    // with the id as typed.
    const auto t = loadDocumentType(db, TablaDocumentos::Registros, opt.integer(QStringLiteral("doc-type")));
    if (!t)
        throw Error::rule(QStringLiteral("No existe el tipo de documento %1.").arg(opt.value(QStringLiteral("doc-type"))));
    tipo = t->idTipoDoc;
    controlCUIT = t->controlCUIT;
    numero = opt.value(QStringLiteral("doc"), {}).trimmed();
    // Stored as the CUIT entry shows it; a wrong one is left to the checks, which name the entry.
    if (controlCUIT && soloDigitos(numero).size() == 11 && validarCuit(soloDigitos(numero)))
        numero = formatCuit(numero);
}

// The option that gives a field of a sale, a work or an address.
QString opcionDeDetalle(Campo campo)
{
    switch (campo) {
    case Campo::ApellidoNombre:
        return QStringLiteral("--name");
    case Campo::TipoDocume:
        return QStringLiteral("--doc-type");
    case Campo::Documento:
        return QStringLiteral("--doc");
    case Campo::FechaEmision:
        return QStringLiteral("--date");
    case Campo::Sucursal:
        return QStringLiteral("--branch");
    case Campo::NroEmision:
        return QStringLiteral("--invoice");
    case Campo::Remito1:
    case Campo::Remito2:
        return QStringLiteral("--remito");
    case Campo::Importe:
        return QStringLiteral("--amount");
    case Campo::FechaInicio:
        return QStringLiteral("--start");
    case Campo::FechaFin:
        return QStringLiteral("--end");
    case Campo::PorcEjecucion:
        return QStringLiteral("--percent");
    case Campo::SupCub:
        return QStringLiteral("--covered");
    case Campo::SupSemiCub:
        return QStringLiteral("--semicovered");
    case Campo::RegimenPH:
        return QStringLiteral("--ph");
    case Campo::Expediente1:
    case Campo::Expediente2:
    case Campo::Expediente3:
        return QStringLiteral("--expedient");
    case Campo::Calle:
        return QStringLiteral("--street");
    case Campo::Numero:
        return QStringLiteral("--number");
    case Campo::Ruta:
        return QStringLiteral("--route");
    case Campo::Km:
        return QStringLiteral("--km");
    case Campo::Torre:
        return QStringLiteral("--tower");
    case Campo::Piso:
        return QStringLiteral("--floor");
    case Campo::Depto:
        return QStringLiteral("--flat");
    case Campo::Manzana:
        return QStringLiteral("--block");
    case Campo::CPostal:
        return QStringLiteral("--zip");
    case Campo::Localidad:
        return QStringLiteral("--locality");
    case Campo::TelPref:
        return QStringLiteral("--phone-prefix");
    case Campo::TelNro:
        return QStringLiteral("--phone");
    case Campo::FaxPref:
        return QStringLiteral("--fax-prefix");
    case Campo::FaxNro:
        return QStringLiteral("--fax");
    case Campo::Email:
        return QStringLiteral("--email");
    case Campo::Observacion:
        return QStringLiteral("--obs");
    case Campo::Partido:
        return QStringLiteral("--partido");
    case Campo::Partida:
        return QStringLiteral("--partida");
    case Campo::Digito:
        return QStringLiteral("--digit");
    }
    return {};
}

// An absent number becomes a null value, not 0.
Valor numero(const std::optional<qint64>& n)
{
    return n ? Valor(*n) : Valor();
}
// A NULL column becomes a null value, not an empty text.
Valor texto(const Row& r, int columna)
{
    return r.isNull(columna) ? Valor() : Valor(r.text(columna));
}

// The declaration's records, read in one pass: the readable lines (the code, then
// the screen's columns) or, with --format, every stored field and whether the
// record has its address.
void listo(Context& ctx, const Options& opt, Database& db, const DeclarationKey& k, Tipo tipo)
{
    // A single cursor feeds both forms. The code, description and address-flag columns are looked
    // up by name up front, for the formatted output.
    const Formato formato = formatoDeOpciones(opt);
    Cursor c = registrosParaListar(db, k, tipo);
    const Columns& columnas = c.columns();
    const int codigo = columnas.require(u"Com_Codigo"), descrip = columnas.require(u"descrip"),
              domicilio = columnas.require(u"conDomicilio");
    if (formato == Formato::Tabla) {
        // The readable form writes as many cells as the list declares for this kind of record,
        // separated by tabs.
        const int n = int(columnasLista(tipo).size());
        while (c.next()) {
            const Row r = c.row();
            // The list's columns, the record's number first.
            for (int i = 0; i < n; ++i)
                ctx.out << (i ? "\t" : "") << ListaDetalle::textoCelda(tipo, i, r);
            ctx.out << "\n";
        }
        return;
    }
    const QStringList comprador = {QStringLiteral("codigo"), QStringLiteral("nombre"), QStringLiteral("tipo_documento"),
                                   QStringLiteral("tipo_documento_descripcion"), QStringLiteral("documento")};
    // This generic lambda works for both a Venta and an Obra, since it reads only the buyer fields
    // they share. The document type description comes from the row's descrip column.
    auto delComprador = [&](const Row& r, const auto& x) {
        return std::vector<Valor>{r.integer(codigo), x.apellidoNombre, x.tipoDocume ? Valor(qint64(*x.tipoDocume)) : Valor(),
                                  texto(r, descrip), x.documento.isEmpty() ? Valor() : Valor(x.documento)};
    };
    if (tipo == Tipo::Corralones) {
        const ColumnasVenta cv(columnas);
        Listado l(ctx.out, formato,
                  comprador + QStringList{QStringLiteral("fecha_emision"), QStringLiteral("sucursal"), QStringLiteral("numero_emision"),
                                          QStringLiteral("remito"), QStringLiteral("importe"), QStringLiteral("con_domicilio")});
        while (c.next()) {
            const Row r = c.row();
            const Venta v = ventaDeFila(r, cv);
            std::vector<Valor> f = delComprador(r, v);
            // The remito is taken from the row's remito column as stored. The amount is null when
            // absent, and con_domicilio is true for any nonzero flag.
            f.insert(f.end(), {v.fechaEmision, numero(v.sucursal), numero(v.nroEmision), texto(r, cv.remito),
                               v.importe ? Valor(*v.importe) : Valor(), r.integer(domicilio) != 0});
            l.fila(f);
        }
    } else {
        const ColumnasObra co(columnas);
        Listado l(ctx.out, formato,
                  comprador + QStringList{QStringLiteral("fecha_inicio"), QStringLiteral("fecha_fin"),
                                          QStringLiteral("porcentaje_ejecucion"), QStringLiteral("superficie_cubierta"),
                                          QStringLiteral("superficie_semicubierta"), QStringLiteral("regimen_ph"),
                                          QStringLiteral("expediente"), QStringLiteral("con_domicilio")});
        while (c.next()) {
            const Row r = c.row();
            const Obra o = obraDeFila(r, co);
            std::vector<Valor> f = delComprador(r, o);
            // The expedient is written from the row's expedienteMun column, and --ph is written as
            // a boolean.
            f.insert(f.end(), {o.fechaInicio, o.fechaFin, numero(o.porcEjecucion), numero(o.supCub), numero(o.supSemiCub), o.regimenPH,
                               texto(r, co.expedienteMun), r.integer(domicilio) != 0});
            l.fila(f);
        }
    }
}

// The "list" and "delete" of a detail, the same for sales and works; false
// for any other subcommand.
bool listoOElimino(Context& ctx, const Options& opt, Database& db, const DeclarationKey& k, Tipo tipo)
{
    // The subcommand is the first positional argument. delete also needs --code to name the
    // record.
    const QString sub = opt.positional().value(0);
    if (sub == u"list") {
        listo(ctx, opt, db, k, tipo);
        return true;
    }
    if (sub == u"delete") {
        eliminoRegistro(db, k, tipo, opt.integer(QStringLiteral("code")));
        return true;
    }
    return false;
}

Venta ventaDeOpciones(Database& db, const Options& opt)
{
    Venta v;
    v.apellidoNombre = opt.value(QStringLiteral("name"), {});
    documento(db, opt, v.tipoDocume, v.controlCUIT, v.documento);
    v.fechaEmision = fecha(opt, QStringLiteral("date"));
    v.sucursal = entero(opt, QStringLiteral("branch"));
    v.nroEmision = entero(opt, QStringLiteral("invoice"));
    if (opt.has(QStringLiteral("amount"))) {
        Importe importe;
        // The amount is read in the screen's format. For example, "1.234,5" is valid, "1.234,56"
        // fails on the decimals, a value out of range fails with the stored limits, and any other
        // text fails as not a number.
        switch (Importe::deTexto(opt.value(QStringLiteral("amount")), importe)) {
        case Importe::Lectura::Valido:
            v.importe = importe;
            break;
        case Importe::Lectura::MasDeUnDecimal:
            throw ReglaError(importeConMasDeUnDecimal());
        case Importe::Lectura::Excesivo:
            // The range message is built from the stored forms of the minimum and maximum amounts.
            throw ReglaError(Falla::error(mensajeRango(kImporteMinimo.almacenado(), kImporteMaximo.almacenado(), 1), Campo::Importe));
        case Importe::Lectura::NoEsNumero:
            throw Error::rule(QStringLiteral("--amount debe ser un importe como 1.234,5."));
        }
    }
    const QString remito = opt.value(QStringLiteral("remito"), {});
    if (!remito.isEmpty()) {
        // The remito must have exactly two parts. For example, "0001-00000023" stores 1 and 23,
        // "0001-" stores 1 and leaves the number absent, and "1-2-3" is refused.
        const QStringList partes = remito.split(u'-');
        if (partes.size() != 2)
            throw Error::rule(QStringLiteral("--remito debe ser de la forma 0001-00000023."));
        // Digits only in each part: anything else would be stored as zeros.
        auto parte = [](const QString& p) -> std::optional<qint64> {
            const QString t = p.trimmed();
            if (t.isEmpty())
                return std::nullopt;
            // Allowing at most 18 digits keeps every accepted part within qint64, so toLongLong
            // cannot overflow.
            if (soloDigitos(t) != t || t.size() > 18)
                throw Error::rule(QStringLiteral("--remito debe ser de la forma 0001-00000023."));
            return t.toLongLong();
        };
        v.remito1 = parte(partes[0]);
        v.remito2 = parte(partes[1]);
    }
    return v;
}

Obra obraDeOpciones(Database& db, const Options& opt)
{
    Obra o;
    o.apellidoNombre = opt.value(QStringLiteral("name"), {});
    documento(db, opt, o.tipoDocume, o.controlCUIT, o.documento);
    o.fechaInicio = fecha(opt, QStringLiteral("start"));
    o.fechaFin = fecha(opt, QStringLiteral("end"));
    o.porcEjecucion = entero(opt, QStringLiteral("percent"));
    o.supCub = entero(opt, QStringLiteral("covered"));
    o.supSemiCub = entero(opt, QStringLiteral("semicovered"));
    // The flag's presence alone sets the regime, so set without --ph clears it.
    o.regimenPH = opt.has(QStringLiteral("ph"));
    const QString exp = opt.value(QStringLiteral("expedient"), {});
    if (!exp.isEmpty()) {
        // The expedient must have exactly three parts. Only the first is uppercased:
        // "ab-123456-1234" gives "AB", "123456" and "1234". Lengths are left to the record's
        // checks.
        const QStringList partes = exp.split(u'-');
        if (partes.size() != 3)
            throw Error::rule(QStringLiteral("--expedient debe ser de la forma AB-123456-1234."));
        o.expediente1 = partes[0].trimmed().toUpper();
        o.expediente2 = partes[1].trimmed();
        o.expediente3 = partes[2].trimmed();
    }
    return o;
}

// The screens' warning, on the error stream, for the first change of a generated
// declaration: `antes` is generadaSinCambios read before the change.
void avisoCambio(Context& ctx, Database& db, const DeclarationKey& k, bool antes)
{
    // The warning appears only when the declaration was unmodified before the change and no longer
    // is afterwards. Its CRLF breaks become spaces so it prints on one line.
    if (antes && !generadaSinCambios(db, k))
        ctx.err << "Aviso: " << QString(kAvisoGenerada).replace(QStringLiteral("\r\n"), QStringLiteral(" ")) << "\n";
}

// sale and work: list and delete are shared; add and set store the record the
// options describe and print its code.
template <class Registro>
int corroDetalle(Context& ctx, const Options& opt, Tipo tipo, Registro (*deOpciones)(Database&, const Options&),
                 int (*guardo)(Database&, const DeclarationKey&, const Registro&, std::optional<int>))
{
    // The declaration is resolved first, so a wrong activity or an unknown declaration stops the
    // command before anything else happens.
    const DeclarationKey k = declaracion(ctx, opt, tipo);
    Database& db = ctx.start().aplicacion;
    // Read before any change, because avisoCambio compares this value with the state afterwards.
    const bool generada = generadaSinCambios(db, k);
    if (listoOElimino(ctx, opt, db, k, tipo)) {
        avisoCambio(ctx, db, k, generada);
        return 0;
    }
    // Parsing every option before storing means a bad option leaves the record untouched.
    const Registro r = deOpciones(db, opt);
    const bool set = opt.positional().value(0) == u"set";
    // set passes --code to replace that record. Any other subcommand reaching this line passes no
    // code, and the new record's code is printed.
    ctx.out << guardo(db, k, r, set ? std::optional<int>(opt.integer(QStringLiteral("code"))) : std::nullopt) << "\n";
    avisoCambio(ctx, db, k, generada);
    return 0;
}

int runSale(Context& ctx, const Options& opt)
{
    return corroDetalle(ctx, opt, Tipo::Corralones, ventaDeOpciones, guardoVenta);
}

int runWork(Context& ctx, const Options& opt)
{
    return corroDetalle(ctx, opt, Tipo::Obras, obraDeOpciones, guardoObra);
}

int runAddress(Context& ctx, const Options& opt)
{
    ctx.start();
    // The record kind comes from the agent's activity, so the address goes with a sale for C and
    // with a work for E.
    const Tipo tipo = tipoPorActividad(ctx.agent().actividad);
    const DeclarationKey k = declaracion(ctx, opt, tipo);
    Domicilio d;
    d.calle = opt.value(QStringLiteral("street"), {});
    d.numero = opt.value(QStringLiteral("number"), {});
    d.sinNumero = opt.has(QStringLiteral("no-number"));
    d.ruta = opt.value(QStringLiteral("route"), {});
    d.km = opt.value(QStringLiteral("km"), {});
    d.torre = opt.value(QStringLiteral("tower"), {});
    d.piso = opt.value(QStringLiteral("floor"), {});
    d.depto = opt.value(QStringLiteral("flat"), {});
    d.manzana = opt.value(QStringLiteral("block"), {});
    // The province defaults to 2 when --province is not given.
    d.provincia = opt.has(QStringLiteral("province")) ? opt.integer(QStringLiteral("province")) : 2;
    d.cPostal = opt.value(QStringLiteral("zip"), {});
    d.localidad = opt.value(QStringLiteral("locality"), {});
    d.telPref = opt.value(QStringLiteral("phone-prefix"), {});
    d.telNro = opt.value(QStringLiteral("phone"), {});
    d.faxPref = opt.value(QStringLiteral("fax-prefix"), {});
    d.faxNro = opt.value(QStringLiteral("fax"), {});
    d.email = opt.value(QStringLiteral("email"), {});
    d.observacion = opt.value(QStringLiteral("obs"), {});
    // Without a Partido-Partida the address says it is not informed (000 / 000000 / 0).
    d.partido = opt.value(QStringLiteral("partido"), QStringLiteral("000"));
    d.partida = opt.value(QStringLiteral("partida"), QStringLiteral("000000"));
    d.digito = opt.value(QStringLiteral("digit"), QStringLiteral("0"));
    Database& db = ctx.start().aplicacion;
    const bool generada = generadaSinCambios(db, k);
    // --code names the sale or work whose address is added or replaced whole.
    guardoDomicilio(db, k, opt.integer(QStringLiteral("code")), tipoDomicilio(tipo), d);
    avisoCambio(ctx, db, k, generada);
    return 0;
}

// The command, with a refused field told by the option that gave it.
Command conFalla(Command c)
{
    // Only the run function is wrapped; the help texts and the other fields are kept as given.
    c.run = nombroOpcion(std::move(c.run), opcionDeDetalle);
    return c;
}

} // namespace

void registerDetailCommands(Commands& commands)
{
    // Every %1 in the sale, work and address usages is replaced with these declaration options.
    const QString decl = QStringLiteral("--year AÑO --period 1|2|3 [--type TIPO] [--rectif N]");
    const QString comprador = QStringLiteral(
        "  --name NOMBRE      apellido y nombre o razón social, hasta 50 caracteres: letras, Ñ, vocales acentuadas, dígitos, "
        "espacio y # & ' ( ) , - . / : ; @ \\ _;\n"
        "                     se guarda en mayúsculas\n"
        "  --doc-type T       el tipo de documento (tabla TipoDocumento; en obras, sólo los de clase 1)\n"
        "  --doc NRO          el número: una C.U.I.T. válida, con o sin guiones, si el tipo es C.U.I.T.; si no, "
        "hasta 11 caracteres (dígitos si el tipo lo pide)\n"
        "  --code N           el número del registro (set y delete; add imprime el del nuevo)\n"
        "  --format FORMATO   list: tsv, csv o json, con encabezado, cada dato guardado (importes con punto, fechas "
        "AAAA-MM-DD) y si tiene domicilio\n");
    // This note is added to the sale and work help, but not to the address help.
    const QString reemplaza = QStringLiteral("set reemplaza el registro entero con las opciones dadas: se dan todas, como en add.\n");
    commands[QStringLiteral("sale")] = conFalla(
        {QStringLiteral("Ventas de corralón de una declaración: add, set (cambia --code), delete, list."),
         QStringLiteral("sale add %1 --name NOMBRE --doc-type T --doc NRO --date dd/mm/aaaa --branch N --invoice N --amount 1.234,5 "
                        "[--remito 0001-00000023]\n"
                        "       sale set %1 --code N ... | sale delete %1 --code N | sale list %1 [--format tsv|csv|json]")
             .arg(decl),
         runSale,
         kOpcionesDeclaracion + comprador +
             QStringLiteral("  --date dd/mm/aaaa  la fecha de emisión, dentro del cuatrimestre de la declaración\n"
                            "  --branch N         la sucursal, de 0 a 9999\n"
                            "  --invoice N        el número de emisión de la factura, de 1 a 99999999 (sucursal y número no se "
                            "repiten en la declaración)\n"
                            "  --amount IMPORTE   el importe total de la factura, de 0,1 a 99.999.999,9, con un decimal como mucho "
                            "(1.234,5; 1.234,56 se rechaza)\n"
                            "  --remito NRO       el remito, opcional: sucursal de hasta 4 dígitos, guion, número de hasta 8\n") +
             reemplaza});
    commands[QStringLiteral("work")] = conFalla(
        {QStringLiteral("Obras de empresa constructora de una declaración: add, set (cambia --code), delete, list."),
         QStringLiteral("work add %1 --name NOMBRE --doc-type T --doc NRO --start dd/mm/aaaa --end dd/mm/aaaa --percent N "
                        "--covered N --semicovered N [--ph] [--expedient AB-123456-1234]\n"
                        "       work set %1 --code N ... | work delete %1 --code N | work list %1 [--format tsv|csv|json]")
             .arg(decl),
         runWork,
         kOpcionesDeclaracion + comprador +
             QStringLiteral("  --start dd/mm/aaaa la fecha tentativa de inicio\n"
                            "  --end dd/mm/aaaa   la de terminación, no anterior al inicio\n"
                            "  --percent N        el porcentaje de ejecución, de 0 a 99\n"
                            "  --covered N        la superficie cubierta proyectada en m², de 1 a 9999999\n"
                            "  --semicovered N    la semicubierta, de 0 a 9999999\n"
                            "  --ph               la obra está afectada al régimen de propiedad horizontal\n"
                            "  --expedient EXP    el expediente municipal, opcional: dos letras, hasta 6 dígitos y hasta 4 dígitos, "
                            "separados por guiones; no se repite en la declaración\n") +
             reemplaza,
         {{QStringLiteral("file"), QStringLiteral("expedient")}}});
    commands[QStringLiteral("address")] = conFalla(
        {QStringLiteral("Domicilio de una venta o de una obra (según la actividad del agente): set lo agrega o lo reemplaza entero."),
         QStringLiteral("address set %1 --code N (--street CALLE --number N [--no-number] | --route N --km N) --zip CP --locality LOC "
                        "[--province 2] [--obs TEXTO] [--partido NNN --partida NNNNNN --digit N] [--tower T] [--floor P] [--flat D] "
                        "[--block M] [--phone-prefix NN --phone NNNN] [--fax-prefix NN --fax NNNN] [--email CORREO]")
             .arg(decl),
         runAddress,
         kOpcionesDeclaracion +
             QStringLiteral("  --code N           el número de la venta o de la obra\n"
                            "  --street CALLE     la calle, hasta 40 caracteres; con --number N (hasta 99999) o --no-number, que "
                            "pide --obs\n"
                            "  --route N --km N   la ruta (hasta 999999) y el kilómetro (hasta 6 caracteres), en lugar de la calle; "
                            "piden --obs\n"
                            "  --zip CP           el código postal, uno de la provincia (velda-cli report Tablas1 los lista)\n"
                            "  --locality LOC     la localidad, hasta 40 caracteres\n"
                            "  --province ID      la provincia; por omisión y única admitida, 2\n"
                            "  --obs TEXTO        la observación, hasta 25 caracteres\n"
                            "  --partido NNN --partida NNNNNN --digit N\n"
                            "                     partido (3 dígitos), partida (6) y dígito verificador; en obras, obligatorios "
                            "salvo que no se informen (000, 000000 y 0, los de por omisión)\n"
                            "  --tower T --floor P --flat D --block M\n"
                            "                     torre (3), piso (3), departamento (4) y manzana (3 caracteres)\n"
                            "  --phone-prefix NN --phone NNNN / --fax-prefix NN --fax NNNN\n"
                            "                     característica (hasta 5 dígitos) y número (hasta 10)\n"
                            "  --email CORREO     el correo electrónico, hasta 40 caracteres\n"
                            "Los textos admiten los caracteres de la pantalla y se guardan en mayúsculas.\n")});
}

} // namespace velda::cli
