/*
 * Checks a stored declaration record by record and turns the result into an approval or a refusal.
 * revisoDeclaracion walks a cursor over the detail rows joined with their addresses and passes
 * each row to a Tuberia. Its callback runs the entry rules, then the import's record check, then a
 * trial build of REG_02 and REG_03, and appends Problema entries and running totals to one
 * Revision. Document types and postal codes are cached across records, and ctx.domicilioAdmitido
 * is set for one record only. Rechazada carries a refused Revision as an Error, and apruebo is the
 * gate that returns Aprobada or throws it.
 */
#include "Revision.h"

#include "Registros.h"
#include "Tuberia.h"

#include "details/Corralones.h"
#include "details/Domicilios.h"
#include "details/EmpConstructoras.h"
#include "forms/General.h"
#include "import/ChequeoRegistro.h"
#include "import/Diseno.h"
#include "import/Exportacion.h"
#include "store/Integridad.h"

#include <QHash>

#include <algorithm>
#include <climits>

#include <map>

namespace velda::revision {

using namespace velda::detalle;

QString Problema::texto() const
{
    // For a record with code 12 and name "Pérez" this starts as "Registro 12 (Pérez): ". The field
    // part is added only when campo is non-empty.
    QString t = QStringLiteral("Registro %1 (%2): ").arg(registro).arg(nombre);
    if (!campo.isEmpty())
        t += campo + QStringLiteral(": ");
    return t + mensaje;
}

QString Resumen::texto() const
{
    // Counts are formatted as whole numbers by formatNumero with zero decimals.
    const auto n = [](qint64 v) { return formatNumero(double(v), 0); };
    QString t = QStringLiteral("Registros: ") + n(registros);
    // Yard declarations show their amount total, and every other type shows the two surface
    // totals.
    if (tipo == Tipo::Corralones)
        t += QStringLiteral(" - Importe total: $ ") + importe.texto();
    else
        t += QStringLiteral(" - Superficie cubierta: %1 m² - Superficie semicubierta: %2 m²")
                 .arg(n(superficieCubierta), n(superficieSemicubierta));
    return t + QStringLiteral(" - Registros con problemas: ") + n(conProblemas);
}

bool Revision::soloRedondeos() const
{
    // An empty list gives false, so a clean revision never counts as one with only roundings;
    // apruebo tests limpia separately.
    return !problemas.empty() && std::all_of(problemas.begin(), problemas.end(), [](const Problema& p) { return p.redondeo; });
}

QString Revision::texto() const
{
    // Every problem line and the summary line end in CR LF, including the last.
    const QString crLf = QStringLiteral("\r\n");
    QString t;
    for (const Problema& p : problemas)
        t += p.texto() + crLf;
    return t + resumen.texto() + crLf;
}

namespace {

// The layout's name of a column of the presentation's records.
QString conceptoDeColumna(const importacion::Diseno& diseno, const QString& columna)
{
    // The document type and CUIT columns have other names in the layout, and the three parts of
    // the party number share one layout row. The lookup ignores case and falls back to the
    // column's own name.
    QString campo = columna;
    if (columna == u"Com_TipoDocume")
        campo = QStringLiteral("CODDOC");
    else if (columna == u"Com_CUIT")
        campo = QStringLiteral("CUITAGPER");
    else if (columna == u"n_NroPdo" || columna == u"n_NroPda" || columna == u"n_DigitoV")
        campo = QStringLiteral("n_NroPdo_NroPda");
    for (const importacion::FilaDiseno& f : diseno)
        if (f.campo.compare(campo, Qt::CaseInsensitive) == 0)
            return f.concepto;
    return columna;
}

QString mensajeAncho(const CampoInvalido& f)
{
    // A character fault is reported in preference to a width fault.
    if (!f.caracter.isEmpty())
        return QStringLiteral("contiene un caracter que el documento de la presentación no admite: '%1'.").arg(f.caracter);
    // The size is counted on the untrimmed text, but the text is shown trimmed. For example,
    // "12345" in a place of 4 reads "ocupa 5 caracteres ("12345") … es de 4".
    return QStringLiteral("ocupa %1 caracteres (\"%2\") en el registro de la presentación y su lugar es de %3.")
        .arg(f.texto.size())
        .arg(f.texto.trimmed())
        .arg(f.ancho);
}

QString otros(const std::vector<int>& codigos)
{
    QStringList l;
    for (int c : codigos)
        l << QString::number(c);
    // {7} gives " (también el registro 7)." and {7, 9} gives " (también los registros 7, 9).".
    return (codigos.size() == 1 ? QStringLiteral(" (también el registro ") : QStringLiteral(" (también los registros ")) +
           l.join(QStringLiteral(", ")) + QStringLiteral(").");
}

} // namespace

Revision revisoDeclaracion(Database& app, Database& sistema, const DeclarationKey& key,
                           const std::function<void(int hecho, int total)>& progreso)
{
    // Both checks run before anything is read, so a bad key or a damaged file throws before any
    // record is looked at.
    exijoDeclaracionConDetalle(key);
    // What a damaged page hides would pass for records that are not there.
    verificoIntegridad(app, Verificacion::Completa);
    const Tipo tipo = tipoPorActividad(key.actividad);
    const bool yard = tipo == Tipo::Corralones;
    const int tipoReg = tipoDomicilio(tipo);
    // b is where the address fields start in the layout. posicionDeCampo uses it to turn a rule's
    // Campo into a layout row, and concepto returns an empty name for a position outside the
    // layout.
    const int b = importacion::inicioDomicilio(tipoReg);
    const importacion::Diseno diseno = importacion::cargoDiseno(sistema, tipoReg);
    auto concepto = [&](int pos) { return pos >= 0 && pos < int(diseno.size()) ? diseno[size_t(pos)].concepto : QString(); };
    auto conceptoDeCampo = [&](std::optional<Campo> campo) { return concepto(importacion::posicionDeCampo(campo, yard, b)); };

    // Read once each: a declaration uses a handful of document types and one province.
    std::map<qint64, std::optional<DocumentType>> tipos;
    // Each id is loaded once, including one that finds no type, which is cached as an empty
    // optional. The returned reference stays valid because inserting into a std::map does not move
    // existing nodes.
    auto tipoDoc = [&](qint64 id) -> const std::optional<DocumentType>& {
        auto it = tipos.find(id);
        if (it == tipos.end())
            it = tipos.emplace(id, loadDocumentType(sistema, TablaDocumentos::Registros, id)).first;
        return it->second;
    };
    QHash<int, QList<int>> codigos;
    // No province gives an empty list. Otherwise the list is loaded once per province and returned
    // by value.
    auto codigosDe = [&](std::optional<int> provincia) {
        if (!provincia)
            return QList<int>{};
        auto it = codigos.find(*provincia);
        if (it == codigos.end())
            it = codigos.insert(*provincia, codigosPostales(sistema, *provincia));
        return *it;
    };

    importacion::Contexto ctx;
    ctx.sistema = &sistema;
    ctx.key = key;
    ctx.ref = importacion::Referencias(sistema);
    ctx.tipoDocumento = [&](qint64 id) { return tipoDoc(id); };
    // The same list the import's rules are given, so that an address passed with it is known as such at once.
    codigos.insert(2, ctx.ref.codigosPostales);
    // ctx holds no stored keys: every stored record would find itself, so repeats are
    // told below, over the whole declaration.
    const auto repetidos = yard ? ventasRepetidas(app, key) : obrasRepetidas(app, key);
    const QString campoRepetido = conceptoDeCampo(yard ? Campo::Sucursal : Campo::Expediente1);

    Revision r;
    r.resumen.tipo = tipo;
    // The total is computed only when someone listens, and capped at INT_MAX. paso is one percent
    // of it, at least 1: 250 records report every 2, and 50 records report every 1.
    const int total = progreso ? int(std::min<qint64>(capacidad(app, key, tipo).registros, INT_MAX)) : 0;
    const int paso = std::max(1, total / 100);
    if (progreso)
        progreso(0, total);
    Cursor c = importacion::registrosConDomicilio(app, key, tipoReg);

    // The presentation's records, in the columns' order of their builders.
    const QStringList& columnas02 = columnasREG_02(key.actividad);
    const QStringList& columnas03 = columnasREG_03();
    std::vector<int> indices02, indices03;
    // indexOf gives -1 for a column the cursor lacks; such a column is later filled with a Null
    // ValorCrudo.
    for (const QString& n : columnas02)
        indices02.push_back(c.columns().indexOf(n));
    for (const QString& n : columnas03)
        indices03.push_back(c.columns().indexOf(n));
    // These two positions inside columnas02 select the values that documentoREG reads from
    // crudos02.
    const int iTipo = int(columnas02.indexOf(QStringLiteral("Com_TipoDocume")));
    const int iCuit = int(columnas02.indexOf(QStringLiteral("Com_CUIT")));
    std::vector<ValorCrudo> crudos02(indices02.size()), crudos03(indices03.size());
    std::string documento, registro02, registro03;
    const Columns& columnas = c.columns();
    const int n = columnas.size();
    const int iCodigo = columnas.require(u"Com_Codigo"), iNombre = columnas.require(u"Com_ApellidoNombre"),
              iTipoDomicilio = columnas.require(u"Djd_TipoDomicilio"), iControlCuit = columnas.require(u"controlCUIT"),
              iClaveDoc = columnas.require(u"idTipoClaveDoc");
    // Only the column set of the declaration's activity is built; the other stays empty and is
    // never dereferenced.
    std::optional<ColumnasVenta> columnasVenta;
    std::optional<ColumnasObra> columnasObra;
    if (yard)
        columnasVenta.emplace(columnas);
    else
        columnasObra.emplace(columnas);
    const ColumnasDomicilio columnasDomicilio(columnas);
    const importacion::ColumnasRegistro columnasRegistro(columnas, tipoReg);
    // The engine reads on this thread while the rules run on another: on two cores the
    // check of a full declaration takes about the time of its rules alone.
    Tuberia revision(n, [&](const ValorCrudo* v, const Row& f) {
        const qint64 codigo = f.integer(iCodigo);
        const QString nombre = f.text(iNombre).trimmed();
        // antes marks where this record's problems start. agrego skips a trimmed message equal to
        // one this record already has, and conProblemas is judged against antes.
        const size_t antes = r.problemas.size();
        auto agrego = [&](const QString& campo, const QString& mensaje, bool redondeo = false) {
            const QString m = mensaje.trimmed();
            for (size_t i = antes; i < r.problemas.size(); ++i)
                if (r.problemas[i].mensaje == m)
                    return;
            r.problemas.push_back({codigo, nombre, campo, m, redondeo});
        };

        ++r.resumen.registros;
        Resultado registro;
        if (yard) {
            Venta v = ventaDeFila(f, *columnasVenta);
            // Totalled as the file carries each amount: hundredths older versions stored
            // go out rounded to tenths, once the agent agrees; the other rules judge
            // the amount as it would go out.
            r.resumen.importe += v.importe.value_or(Importe{});
            // The stored amount is shown with a decimal comma next to its rounded form. The
            // problem is flagged redondeo. Marking the amount exact afterwards lets the later
            // rules judge it as it would go out, instead of stopping at the same fault.
            if (!v.importeExacto) {
                const Falla falla = importeConMasDeUnDecimal();
                agrego(conceptoDeCampo(falla.campo),
                       falla.mensaje + QStringLiteral(" Guardado: %1; se presenta redondeado: %2.")
                                           .arg(QString::fromStdString(textoDeReal(f.number(columnasVenta->importe))).replace(u'.', u','),
                                                v.importe->texto()),
                       true);
                v.importeExacto = true;
            }
            // Each rule runs only when the previous one passed, so this chain reports at most one
            // fault.
            registro = requeridosVenta(v);
            if (!registro && v.tipoDocume)
                registro = aplicoTipoDocumento(tipoDoc(*v.tipoDocume), tipo, v);
            if (!registro)
                registro = chequeoVentaDatos(key, v);
        } else {
            Obra o = obraDeFila(f, *columnasObra);
            r.resumen.superficieCubierta += o.supCub.value_or(0);
            r.resumen.superficieSemicubierta += o.supSemiCub.value_or(0);
            registro = requeridosObra(o);
            if (!registro && o.tipoDocume)
                registro = aplicoTipoDocumento(tipoDoc(*o.tipoDocume), tipo, o);
            if (!registro)
                registro = chequeoObraDatos(o);
        }
        if (registro)
            agrego(conceptoDeCampo(registro->campo), registro->mensaje);
        // The repeat check runs whatever the chain found, so a record can carry both problems.
        if (const auto it = repetidos.find(int(codigo)); it != repetidos.end())
            agrego(campoRepetido, QStringLiteral("Estos datos ya fueron ingresados") + otros(it->second));

        // A null address type means no address row was joined to the record.
        const bool conDomicilio = !f.isNull(iTipoDomicilio);
        Resultado domicilio;
        Domicilio d;
        if (!conDomicilio) {
            agrego({}, mensajeFaltaDomicilio(tipo, nombre));
        } else {
            d = domicilioDeFila(f, columnasDomicilio);
            QList<int> codigosProvincia = codigosDe(d.provincia);
            domicilio = chequeoDomicilio(d, codigosProvincia, tipoReg);
            if (domicilio)
                agrego(conceptoDeCampo(domicilio->campo), domicilio->mensaje);
            else
                ctx.domicilioAdmitido = {&d, std::move(codigosProvincia), tipoReg};
        }

        // The import check runs only when the entry rules and the address both passed.
        if (!registro && conDomicilio && !domicilio) {
            const QVariantList valores = importacion::valoresDeRegistro(f, columnasRegistro);
            const auto veredicto =
                yard ? importacion::datosCorralonCorrectos(ctx, valores) : importacion::datosEmpConstructorasCorrectos(ctx, valores);
            // An empty verdict means the values could not be read as their types; a verdict with
            // an empty message means the record passed.
            if (!veredicto)
                agrego({}, QStringLiteral("La importación no podría verificar el registro: hay valores que no corresponden a su tipo."));
            else if (!veredicto->mensaje.isEmpty())
                agrego(concepto(veredicto->campo), veredicto->mensaje);
        }
        ctx.domicilioAdmitido = {}; // it points at this record's address

        // Only records with no problem so far are built, so problems reported above are never
        // mixed with width faults.
        if (r.problemas.size() == antes) {
            // Built as the generation builds them; only a record it would refuse is taken apart.
            for (size_t i = 0; i < crudos02.size(); ++i)
                crudos02[i] = indices02[i] >= 0 ? v[indices02[i]] : ValorCrudo{};
            for (size_t i = 0; i < crudos03.size(); ++i)
                crudos03[i] = indices03[i] >= 0 ? v[indices03[i]] : ValorCrudo{};
            const bool controlCuit = f.integer(iControlCuit) != 0;
            // The document text is built once and shared by both records.
            documento.clear();
            documentoREG(documento, crudos02[size_t(iTipo)], crudos02[size_t(iCuit)], controlCuit);
            const QByteArrayView doc(documento.data(), qsizetype(documento.size()));
            std::optional<CampoInvalido> ancho;
            registro02.clear();
            REG_02(registro02, crudos02.data(), doc, yard);
            if (!registroAdmitido(registro02, anchoREG_02(key.actividad)))
                ancho = campoInvalidoREG_02(crudos02.data(), key.actividad, QString::fromStdString(documento));
            // REG_03 is built only for records whose idTipoClaveDoc is 1, and only when REG_02
            // fitted its width.
            if (!ancho && f.integer(iClaveDoc) == 1) {
                registro03.clear();
                REG_03(registro03, crudos03.data(), doc);
                if (!registroAdmitido(registro03, kAnchoREG_03))
                    ancho = campoInvalidoREG_03(crudos03.data(), QString::fromStdString(documento));
            }
            if (ancho)
                agrego(conceptoDeColumna(diseno, ancho->columna), mensajeAncho(*ancho));
        }
        // The count is per record, however many problems it has.
        if (r.problemas.size() > antes)
            ++r.resumen.conProblemas;
    });
    qint64 leidos = 0;
    // Reading stops when the cursor ends or when revision.agrego returns false. Progress is
    // reported every paso rows, capped at total.
    while (c.next() && revision.agrego(c))
        if (progreso && ++leidos % paso == 0)
            progreso(int(std::min<qint64>(leidos, total)), total);
    // termino is called after the loop whichever way it ended, and before r is returned.
    revision.termino();
    // The listener always ends at total out of total, even when the count of rows read was capped
    // or estimated differently.
    if (progreso)
        progreso(total, total);
    return r;
}

// When every problem is a rounding, the message asks for confirmation; otherwise it gives the
// number of records with problems.
Rechazada::Rechazada(DeclarationKey clave, Revision r)
    : Error(err::Rule, r.soloRedondeos()
                           ? QStringLiteral("La declaración jurada tiene importes con más de un decimal: la presentación los llevaría "
                                            "redondeados a uno, y eso debe confirmarse.")
                           : QStringLiteral("La declaración jurada tiene %1 registro(s) con problemas: corríjalos antes de generar la "
                                            "presentación.")
                                 .arg(formatNumero(double(r.resumen.conProblemas), 0))),
      clave_(std::move(clave)), revision_(std::move(r))
{}

Aprobada Rechazada::redondeando() const
{
    // A revision with other problems throws a copy of this same refusal.
    if (!revision_.soloRedondeos())
        throw *this;
    return Aprobada(clave_, true);
}

Aprobada apruebo(Database& app, Database& sistema, const DeclarationKey& key, bool redondeo,
                 const std::function<void(int hecho, int total)>& progreso)
{
    // The key is checked first, so a key that breaks the rule throws before any record is read.
    exijoClaveValida(key);
    Revision r = revisoDeclaracion(app, sistema, key, progreso);
    // Problems are accepted only when every one is a rounding and redondeo agrees to it.
    if (!r.limpia() && !(redondeo && r.soloRedondeos()))
        throw Rechazada(key, std::move(r));
    // redondea is true exactly when problems were found; at this point all of them are roundings.
    return Aprobada(key, !r.limpia());
}

} // namespace velda::revision
