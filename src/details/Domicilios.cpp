/*
 * Checks, reads and saves the address rows of detail records, and serves the postal-code lists
 * that the address editor offers. The lookups read CPostales joined to its province links, and
 * completoCodigo and codigosDeLocalidad choose the list row that a typed text matches. Checking
 * runs in two stages: chequeoCamposDomicilio applies each field's limit from limitesCampos, then
 * chequeoReglasDomicilio applies the cross-field rules in reglasDomicilio. Each stage skips
 * whatever equals an already admitted address. guardoDomicilio upper-cases the texts, runs both
 * stages against the province's postal codes, and then updates or inserts the Domicilio row in a
 * transaction that also marks the declaration changed. Reading goes through the column positions
 * in ColumnasDomicilio and then domicilioDeFila.
 */
#include "Domicilios.h"

#include "Columnas.h"

#include "forms/Formats.h"
#include "forms/General.h"
#include "forms/Validacion.h"
#include "store/OrdenAlfabetico.h"

#include <vector>

namespace velda::detalle {

namespace {
bool vacio(const QString& s)
{
    // True for an empty text and for one made only of blanks.
    return QStringView(s).trimmed().isEmpty();
}
// A number field the entry fills with digits only, up to maximo.
Resultado numeroDigitos(const QString& texto, qint64 maximo, const QString& etiqueta, Campo campo)
{
    // The text is trimmed first, so surrounding blanks are ignored. An empty text passes, since it
    // holds no value to check.
    const QStringView t = QStringView(texto).trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (!todoDigitos(t))
        return Falla::info(mensajeDigitos(etiqueta), campo);
    // All digits: up to 18 of them fit, and are summed without a locale's parse.
    qint64 v = 0;
    // More than 18 digits could overflow qint64, so no sum is taken and the length test below
    // refuses the text. For example, "0099999" sums to 99999 and passes a limit of 99999, while
    // nineteen zeros are refused by length alone.
    if (t.size() <= 18)
        for (const QChar c : t)
            v = v * 10 + (c.unicode() - u'0');
    // The range message is built with no minimum and the field's maximum as its upper bound.
    if (t.size() > 18 || v > maximo)
        return Falla::info(mensajeRango(std::nullopt, double(maximo)), campo);
    return std::nullopt;
}

Resultado texto(const QString& t, int largo, const QString& etiqueta, Campo campo)
{
    // Uses the general text check, but the refusal is shown in an info box, as are all the address
    // checks in this file.
    auto f = chequeoTexto(t, largo, etiqueta, campo);
    if (f)
        f->caja = Caja::Info;
    return f;
}

QString numeroTexto(double v)
{
    // A stored 0 reads as an empty field, and other values lose any fraction through the qint64
    // cast. For example, 123.0 gives "123" and 0 gives "".
    return v == 0 ? QString() : QString::number(qint64(v));
}
} // namespace

QList<int> codigosPostales(Database& db, int provincia)
{
    QList<int> out;
    // Distinct keeps each code once even when several CPostales rows share it.
    const Rows r = db.query(QStringLiteral("Select Distinct n_CPostal From CPostales INNER JOIN CPostal_lnk_Provincia "
                                           "ON CPostales.n_CPostal = CPostal_Lnk_Provincia.Id_CPostal "
                                           "Where Id_Provincia = ? Order By n_CPostal"),
                            {provincia});
    out.reserve(int(r.size()));
    for (const Row& x : r)
        out << int(x.integer(u"n_CPostal"));
    return out;
}

QString CodigoPostal::texto() const
{
    const QString l = localidad.trimmed();
    // For example, code 1900 with localidad " Centro " gives "1900 - Centro", and a blank
    // localidad gives just "1900".
    return l.isEmpty() ? QString::number(codigo) : QStringLiteral("%1 - %2").arg(codigo).arg(l);
}

namespace {
std::vector<CodigoPostal> leoCodigos(Database& db, const QString& sql, const QVariantList& params = {})
{
    std::vector<CodigoPostal> out;
    // Column 0 must be the code and column 1 the localidad, so every query passed here selects
    // them in that order.
    Cursor c = db.cursor(sql, params);
    while (c.next())
        out.push_back({int(c.value(0).toLongLong()), c.value(1).toString()});
    return out;
}
} // namespace

std::vector<CodigoPostal> codigosPostalesConLocalidad(Database& db, int provincia)
{
    // Min(Localidad) keeps one name per code, so each code appears only once in the province's
    // list.
    return leoCodigos(db,
                      QStringLiteral("SELECT n_CPostal, Min(Localidad) FROM CPostales INNER JOIN CPostal_lnk_Provincia "
                                     "ON CPostales.n_CPostal = CPostal_Lnk_Provincia.Id_CPostal WHERE Id_Provincia = ? "
                                     "GROUP BY n_CPostal ORDER BY n_CPostal"),
                      {provincia});
}

std::vector<CodigoPostal> todosLosCodigosPostales(Database& db)
{
    // No province filter and no grouping: a code appears once for each of its localidades.
    return leoCodigos(db, QStringLiteral("SELECT n_CPostal, Localidad FROM CPostales ORDER BY n_CPostal"));
}

QString codigoDeTexto(const std::vector<CodigoPostal>& codigos, const QString& texto)
{
    // Undoes texto(): the first entry whose shown text equals the given one yields its bare code.
    // Any other text comes back as given, so typed digits pass through unchanged.
    for (const CodigoPostal& c : codigos)
        if (c.texto() == texto)
            return QString::number(c.codigo);
    return texto;
}

std::vector<std::pair<int, QString>> provinciasEditor(Database& db)
{
    std::vector<std::pair<int, QString>> out;
    // Only the province whose codigo is 2 is offered.
    for (const Row& x : db.query(QStringLiteral("Select * From Provincias where codigo = 2")))
        out.emplace_back(int(x.integer(u"Codigo")), x.text(u"Provincia"));
    return out;
}

bool tipeaCodigo(const QString& typed)
{
    return todoDigitos(QStringView(typed).trimmed());
}

int completoCodigo(const std::vector<CodigoPostal>& codigos, const QString& typed)
{
    // -1 means that no row matches. A blank text never matches.
    if (typed.trimmed().isEmpty())
        return -1;
    // Digits match as a prefix of a code's decimal text, and the first such code in list order
    // wins. For example, "19" picks the first code starting with 19.
    if (tipeaCodigo(typed)) {
        const QString t = typed.trimmed();
        for (size_t i = 0; i < codigos.size(); ++i)
            if (QString::number(codigos[i].codigo).startsWith(t))
                return int(i);
        return -1;
    }
    // Any other text searches by localidad and takes the first entry of that ranking.
    const std::vector<int> filas = codigosDeLocalidad(codigos, typed);
    return filas.empty() ? -1 : filas.front();
}

std::vector<int> codigosDeLocalidad(const std::vector<CodigoPostal>& codigos, const QString& typed)
{
    // Both sides are folded with orden::plegado before they are compared. Rows whose localidad
    // starts with the text come before rows that only contain it, and each group keeps list order.
    const QString buscado = orden::plegado(typed);
    std::vector<int> empiezan, contienen;
    if (buscado.isEmpty())
        return empiezan;
    for (size_t i = 0; i < codigos.size(); ++i) {
        const QString l = orden::plegado(codigos[i].localidad);
        if (l.startsWith(buscado))
            empiezan.push_back(int(i));
        else if (l.contains(buscado))
            contienen.push_back(int(i));
    }
    empiezan.insert(empiezan.end(), contienen.begin(), contienen.end());
    return empiezan;
}

bool pdoPdaNoInformado(const Domicilio& d)
{
    // The three trimmed parts are joined and their leading number is read. For example, "000" +
    // "000000" + "0" reads as 0, which is what guardoDomicilio stores when none is given.
    return numeroInicial(d.partido.trimmed() + d.partida.trimmed() + d.digito.trimmed()) == 0;
}

namespace {
// One field's limit: a text of at most `limite` characters, or digits up to `limite`.
struct LimiteCampo {
    // A member pointer, so the same table reads both the address being checked and the admitted
    // one.
    QString Domicilio::*valor;
    bool digitos;
    // For a text field, the most characters allowed; for a digits field, the greatest value
    // allowed.
    qint64 limite;
    QString etiqueta;
    Campo campo;
};

const std::vector<LimiteCampo>& limitesCampos()
{
    // Built once. The order of the entries decides which refusal is reported when several fields
    // fail.
    static const std::vector<LimiteCampo> l = {
        {&Domicilio::calle, false, 40, QStringLiteral("Calle"), Campo::Calle},
        {&Domicilio::numero, true, 99999, QStringLiteral("Número"), Campo::Numero},
        {&Domicilio::ruta, true, 999999, QStringLiteral("Ruta"), Campo::Ruta},
        {&Domicilio::km, false, 6, QStringLiteral("Km"), Campo::Km},
        {&Domicilio::torre, false, 3, QStringLiteral("Torre"), Campo::Torre},
        {&Domicilio::piso, false, 3, QStringLiteral("Piso"), Campo::Piso},
        {&Domicilio::depto, false, 4, QStringLiteral("Dpto."), Campo::Depto},
        {&Domicilio::manzana, false, 3, QStringLiteral("Manzana"), Campo::Manzana},
        {&Domicilio::localidad, false, 40, QStringLiteral("Localidad"), Campo::Localidad},
        {&Domicilio::telPref, true, 99999, QStringLiteral("Teléfono"), Campo::TelPref},
        {&Domicilio::telNro, true, 9999999999, QStringLiteral("Teléfono"), Campo::TelNro},
        {&Domicilio::faxPref, true, 99999, QStringLiteral("Fax"), Campo::FaxPref},
        {&Domicilio::faxNro, true, 9999999999, QStringLiteral("Fax"), Campo::FaxNro},
        {&Domicilio::email, false, 40, QStringLiteral("E-Mail"), Campo::Email},
        {&Domicilio::observacion, false, kLargoObservacion, QStringLiteral("Observaciones"), Campo::Observacion},
        {&Domicilio::partido, true, 999, QStringLiteral("Partido"), Campo::Partido},
        {&Domicilio::partida, true, 999999, QStringLiteral("Partida"), Campo::Partida},
        {&Domicilio::digito, true, 9, QStringLiteral("Dígito"), Campo::Digito},
    };
    return l;
}

// All that the twelve checks read of an address: two addresses alike in it get the same verdict.
struct LecturaReglas {
    // Torre, piso, depto, manzana, provincia and the phone and fax fields are left out, so a
    // change to those alone does not rerun the rules for an admitted address.
    QString calle, numero, ruta, km, observacion, cPostal, localidad, email, partido, partida, digito;
    bool sinNumero = false;
    explicit LecturaReglas(const Domicilio& d)
        : calle(d.calle), numero(d.numero), ruta(d.ruta), km(d.km), observacion(d.observacion), cPostal(d.cPostal), localidad(d.localidad),
          email(d.email), partido(d.partido), partida(d.partida), digito(d.digito), sinNumero(d.sinNumero)
    {}
    // A member-by-member comparison of every field held here.
    bool operator==(const LecturaReglas&) const = default;
};

// The twelve checks, on nothing but what LecturaReglas holds.
Resultado reglasDomicilio(const LecturaReglas& d, const QList<int>& codigosProvincia, int tipoDomicilio);
} // namespace

Resultado chequeoCamposDomicilio(const Domicilio& d, const DomicilioAdmitido& admitido)
{
    // Fields are checked in table order, and the first refusal is returned.
    for (const LimiteCampo& l : limitesCampos()) {
        const QString& v = d.*l.valor;
        // A value equal to the admitted address's value is not checked again. This lets a stored
        // value that exceeds the current limits be kept unchanged.
        if (admitido.domicilio && v == admitido.domicilio->*l.valor)
            continue;
        if (auto f = l.digitos ? numeroDigitos(v, l.limite, l.etiqueta, l.campo) : texto(v, int(l.limite), l.etiqueta, l.campo))
            return f;
    }
    return std::nullopt;
}

Resultado chequeoDomicilio(const Domicilio& d, const QList<int>& codigosProvincia, int tipoDomicilio)
{
    // The field limits come first. The rules run only when every field passes.
    if (auto f = chequeoCamposDomicilio(d))
        return f;
    return chequeoReglasDomicilio(d, codigosProvincia, tipoDomicilio);
}

Resultado chequeoReglasDomicilio(const Domicilio& d, const QList<int>& codigosProvincia, int tipoDomicilio,
                                 const DomicilioAdmitido& admitido)
{
    const LecturaReglas l(d);
    // The rules are skipped only when the same readings were admitted under the same address type
    // and the same list of province codes.
    if (admitido.domicilio && admitido.tipoDomicilio == tipoDomicilio && admitido.codigosProvincia == codigosProvincia &&
        LecturaReglas(*admitido.domicilio) == l)
        return std::nullopt;
    return reglasDomicilio(l, codigosProvincia, tipoDomicilio);
}

namespace {
Resultado reglasDomicilio(const LecturaReglas& d, const QList<int>& codigosProvincia, int tipoDomicilio)
{
    // A blank Km counts as 0; otherwise its leading number is taken.
    const double km = vacio(d.km) ? 0 : numeroInicial(d.km);
    const QString ruta = d.ruta.trimmed();
    const bool rutaDada = !ruta.isEmpty();
    const bool sinRuta = !rutaDada || ruta == u"0"; // "0" counts as no route only in steps 2, 3 and 6
    const double numero = numeroInicial(d.numero);
    const bool conCalle = !vacio(d.calle);

    // Step 1 needs either a street, or a km or a route other than "0".
    if (km == 0 && sinRuta && !conCalle)
        return Falla::info(QStringLiteral("Debe Ingresar la Calle o la Ruta y el Kilómetro del domicilio!"), Campo::Calle);
    // Step 2: unless S/N is ticked, a house number is needed when there is no km and no route
    // other than "0". For example, a street with an empty number and no S/N is refused here.
    if (!d.sinNumero && numero == 0 && km == 0 && sinRuta)
        return Falla::info(QStringLiteral("Debe Ingresar el Nro. de Casa o bien completar 'S/N' en el domicilio!"), Campo::Numero);
    // In steps 3 and 4, a route of "0" counts as given, so a street or a house number together
    // with route "0" is refused.
    if (conCalle && (km > 0 || rutaDada))
        return Falla::info(QStringLiteral("Si Ingresa la Calle y el Número No debe indicar la Ruta y/o el Kilómetro, del domicilio!"),
                           Campo::Calle);
    if (numero > 0 && (km > 0 || rutaDada))
        return Falla::info(QStringLiteral("Si Ingresa la Calle y el Número No debe indicar la Ruta y/o el Kilómetro, del domicilio!"),
                           Campo::Calle);
    // Step 5 requires km and route together. For example, km "12" with an empty route is refused,
    // while route "0" with no km passes.
    if ((km > 0 && !rutaDada) || (km == 0 && rutaDada && ruta != u"0"))
        return Falla::info(QStringLiteral("Debe Ingresar la Ruta y el Kilómetro del domicilio!"), Campo::Ruta);
    // Step 6 asks for an observation on an S/N address, and on a route-and-km address that has no
    // house number.
    if (vacio(d.observacion) && (d.sinNumero || (km > 0 && rutaDada && numero == 0)))
        return Falla::info(QStringLiteral("Debe Ingresar Alguna Observación para el domicilio!"), Campo::Observacion);
    const QString cp = d.cPostal.trimmed();
    if (cp.isEmpty())
        return Falla::info(QStringLiteral("Debe Ingresar el Código Postal del domicilio!"), Campo::CPostal);
    bool ok = false;
    // The code must parse as an int and be one of the province's codes. An empty code list
    // therefore refuses every code.
    const int codigo = cp.toInt(&ok);
    if (!ok || !codigosProvincia.contains(codigo))
        return Falla::info(QStringLiteral("Debe Ingresar un Código Postal válido!"), Campo::CPostal);
    if (vacio(d.localidad))
        return Falla::info(QStringLiteral("Debe Ingresar la Localidad del domicilio!"), Campo::Localidad);
    // The only mail check is that the text contains an '@'.
    if (!vacio(d.email) && !d.email.contains(u'@'))
        return Falla::info(QStringLiteral("Debe Ingresar una Dirección de Mail Válida del domicilio!"), Campo::Email);

    const QString pdo = d.partido.trimmed(), pda = d.partida.trimmed(), dig = d.digito.trimmed();
    // Once any of the three parts is nonzero, all of them are required. Lengths are checked by
    // characters, not by value, so "012" passes as a partido and "12" is refused.
    if (numeroInicial(pdo) != 0 || numeroInicial(pda) != 0 || numeroInicial(dig) != 0) {
        if (numeroInicial(pdo) == 0)
            return Falla::info(QStringLiteral("Debe Ingresar el número del Partido!"), Campo::Partido);
        if (pdo.size() < 3)
            return Falla::info(QStringLiteral("El Partido debe tener tres (3) dígitos!"), Campo::Partido);
        if (numeroInicial(pda) == 0)
            return Falla::info(QStringLiteral("Debe Ingresar una Partida Válida!"), Campo::Partida);
        if (pda.size() < 6)
            return Falla::info(QStringLiteral("La Partida debe tener tres (6) dígitos!"), Campo::Partida);
        // esNumerico also accepts decimals with a comma or a point.
        if (!esNumerico(dig))
            return Falla::info(QStringLiteral("Debe Ingresar el Dígito Verificador!"), Campo::Digito);
        return std::nullopt;
    }
    // For address type 1, all-zero parts such as "000" pass, but all three blank is refused. Every
    // other address type is refused whenever no part is nonzero.
    if (tipoDomicilio == 1) {
        if (pdo.isEmpty() && pda.isEmpty() && dig.isEmpty())
            return Falla::info(QStringLiteral("Debe Ingresar el número de Partido-Partida o tildar No Informa Partido-Partida.!"),
                               Campo::Partido);
        return std::nullopt;
    }
    return Falla::info(QStringLiteral("Debe Ingresar el número de Partido-Partida.!"), Campo::Partido);
}
} // namespace

Resultado chequeoDomicilio(Database& db, const Domicilio& d, int tipoDomicilio)
{
    // With no province the code list is empty, so the postal-code rule refuses the address.
    return chequeoDomicilio(d, d.provincia ? codigosPostales(db, *d.provincia) : QList<int>{}, tipoDomicilio);
}

std::optional<int> partidoDeCodigo(qint64 codigo)
{
    // Codes 1, 2 and 3 map to partidos 0, 555 and 999; any other code has none.
    switch (codigo) {
    case 1:
        return 0;
    case 2:
        return 555;
    case 3:
        return 999;
    default:
        return std::nullopt;
    }
}

int partidoDeProvincia(std::optional<int> provincia)
{
    // Provinces 1 and 2 use their own code, and any other or none uses 3, so the dereference
    // always has a value. For example, province 5 or no province gives 999.
    return *partidoDeCodigo(provincia == 1 || provincia == 2 ? *provincia : 3);
}

namespace {
Condition condicionDomicilio(const DeclarationKey& key, int comCodigo, int tipoDomicilio)
{
    // Narrows the declaration's condition (Dj_Secuencia = 0) to one record's address of one
    // address type.
    return condicionDetalle(key) && Condition{QStringLiteral("Com_Codigo=? and Djd_TipoDomicilio=?"), {comCodigo, tipoDomicilio}};
}
} // namespace

// Each column's position is found once, so every row is then read by position.
ColumnasDomicilio::ColumnasDomicilio(const Columns& c)
    : calle(c.require(u"t_Calle")), numero(c.require(u"n_Numero")), sinNumero(c.require(u"b_Sin_Numero")), ruta(c.require(u"n_Ruta")),
      km(c.require(u"t_Km")), torre(c.require(u"t_Torre")), piso(c.require(u"t_Piso")), depto(c.require(u"t_Depto")),
      manzana(c.require(u"t_Manzana")), provincia(c.require(u"n_Provincia")), cPostal(c.require(u"n_CPostal")),
      localidad(c.require(u"n_Localidad")), telPref(c.require(u"n_TelPref")), telNro(c.require(u"n_TelNro")),
      faxPref(c.require(u"n_FaxPref")), faxNro(c.require(u"n_FaxNro")), email(c.require(u"t_Email")),
      observacion(c.require(u"t_Observacion")), nroPdo(c.require(u"n_NroPdo")), nroPda(c.require(u"n_NroPda")),
      digitoV(c.require(u"n_DigitoV"))
{}

Domicilio domicilioDeFila(const Row& x, const ColumnasDomicilio& c)
{
    Domicilio d;
    d.calle = x.text(c.calle);
    // A stored 0 reads back as an empty number, as do the route, postal code and phone numbers
    // below.
    d.numero = numeroTexto(x.number(c.numero));
    d.sinNumero = x.integer(c.sinNumero) != 0;
    d.ruta = numeroTexto(x.number(c.ruta));
    d.km = x.text(c.km);
    d.torre = x.text(c.torre);
    d.piso = x.text(c.piso);
    d.depto = x.text(c.depto);
    d.manzana = x.text(c.manzana);
    if (!x.isNull(c.provincia))
        d.provincia = int(x.integer(c.provincia));
    d.cPostal = numeroTexto(x.number(c.cPostal));
    d.localidad = x.text(c.localidad);
    const QString telPref = x.text(c.telPref).trimmed();
    // The prefix keeps its stored text unless its leading number is 0, in which case it reads as
    // empty.
    d.telPref = numeroInicial(telPref) == 0 ? QString() : telPref;
    d.telNro = numeroTexto(x.number(c.telNro));
    const QString faxPref = x.text(c.faxPref).trimmed();
    d.faxPref = numeroInicial(faxPref) == 0 ? QString() : faxPref;
    d.faxNro = numeroTexto(x.number(c.faxNro));
    d.email = x.text(c.email);
    d.observacion = x.text(c.observacion);
    d.partido = x.text(c.nroPdo);
    d.partida = x.text(c.nroPda);
    // A Null digit reads as empty. Otherwise it reads as its integer text, so a stored 0 shows as
    // "0", unlike the fields read through numeroTexto.
    d.digito = x.isNull(c.digitoV) ? QString() : QString::number(x.integer(c.digitoV));
    return d;
}

std::optional<Domicilio> leoDomicilio(Database& db, const DeclarationKey& key, int comCodigo, int tipoDomicilio)
{
    const Condition c = condicionDomicilio(key, comCodigo, tipoDomicilio);
    // When several rows match, only the first is used.
    const Rows r = db.query(QStringLiteral("Select * From Domicilio Where ") + c.sql, c.params);
    if (r.empty())
        return std::nullopt;
    return domicilioDeFila(r.front());
}

void guardoDomicilio(Database& db, const DeclarationKey& key, int comCodigo, int tipoDomicilio, const Domicilio& domicilio)
{
    exijoDeclaracionConDetalle(key);
    // The texts as the editor's filters leave them, whoever entered them.
    Domicilio d = domicilio;
    // The texts are upper-cased before checking, so what gets stored is exactly what passed the
    // checks.
    for (QString* t : {&d.calle, &d.km, &d.torre, &d.piso, &d.depto, &d.manzana, &d.localidad, &d.email, &d.observacion})
        *t = comoNombre(*t);
    // A refusal throws ReglaError with its message, field and box kind, before anything is
    // written.
    if (auto f = chequeoDomicilio(db, d, tipoDomicilio))
        throw ReglaError(*f);

    // Absent numbers are stored as 0, and an absent partido and partida as "000" and "000000",
    // which pdoPdaNoInformado reads as not given. The last value is the partido derived from the
    // province.
    const double numero = numeroInicial(d.numero);
    const double pdo = numeroInicial(d.partido), pda = numeroInicial(d.partida), dig = numeroInicial(d.digito);
    // In the order of columnasGuardadas(columnasDomicilio()).
    const QVariantList datos = {
        d.calle,
        numero > 0 ? qint64(numero) : 0,
        d.sinNumero ? 1 : 0,
        esNumerico(d.ruta) ? qint64(numeroInicial(d.ruta)) : 0,
        d.km,
        d.torre,
        d.piso,
        d.depto,
        d.manzana,
        d.localidad,
        d.provincia.value_or(0),
        d.cPostal.trimmed().toInt(),
        d.telPref.trimmed(),
        vacio(d.telNro) ? 0.0 : numeroInicial(d.telNro),
        d.faxPref.trimmed(),
        vacio(d.faxNro) ? 0.0 : numeroInicial(d.faxNro),
        d.email,
        d.observacion,
        pdo > 0 ? d.partido.trimmed() : QStringLiteral("000"),
        pda > 0 ? d.partida.trimmed() : QStringLiteral("000000"),
        dig > 0 ? qint64(dig) : 0,
        partidoDeProvincia(d.provincia),
    };
    // Address type 1 belongs to the yards table; every other type belongs to works.
    const Tipo tipo = tipoDomicilio == 1 ? Tipo::Corralones : Tipo::Obras;
    const Condition c = condicionDomicilio(key, comCodigo, tipoDomicilio);

    // Commit is reached only after the record check, the write and marcoCambio have all succeeded.
    Transaction tx(db);
    const Condition reg = condicionDetalle(key) && Condition{QStringLiteral("Com_Codigo=?"), {comCodigo}};
    // An address may be saved only for a record that exists in its kind's table.
    if (!db.exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(tabla(tipo), reg.sql), reg.params))
        throw Error(err::NoRecord, QStringLiteral("No hay un registro activo: el registro del domicilio no existe."));
    const QStringList columnas = columnasGuardadas(columnasDomicilio());
    // An existing row is updated in place. Its parameters are the data values followed by the
    // condition's key values, in placeholder order.
    if (db.exists(QStringLiteral("Select 1 From Domicilio Where ") + c.sql, c.params)) {
        QStringList sets;
        for (const QString& col : columnas)
            sets << col + QStringLiteral("=?");
        QVariantList p = datos;
        p += c.params;
        db.execute(QStringLiteral("UPDATE Domicilio SET %1 WHERE %2").arg(sets.join(QStringLiteral(", ")), c.sql), p);
    } else {
        // The key values come first, with Dj_Secuencia fixed at 0, in the order of the insert's
        // column list; one placeholder is added per value.
        QVariantList p = {key.cuit, key.actividad, key.tipo, key.rectif, 0, key.anio, key.periodo, comCodigo, tipoDomicilio};
        p += datos;
        QStringList marks;
        for (int i = 0; i < p.size(); ++i)
            marks << QStringLiteral("?");
        db.execute(QStringLiteral("INSERT INTO Domicilio (Cuit, Actividad, Dj_TipoDJ, Dj_NroRectif, Dj_Secuencia, Dj_Anio, Dj_Periodo, "
                                  "Com_Codigo, Djd_TipoDomicilio, %1) VALUES (%2)")
                       .arg(columnas.join(QStringLiteral(", ")), marks.join(u',')),
                   p);
    }
    marcoCambio(db, key);
    tx.commit();
}

int registrosDelComprador(Database& db, const DeclarationKey& key, const QVariant& tipoDocume, const QVariant& cuit)
{
    const Condition c = condicionDetalle(key) && Condition{QStringLiteral("Com_TipoDocume=? and Com_CUIT=?"), {tipoDocume, cuit}};
    // Only DatosCorralones is counted, by document type and CUIT within the declaration.
    return int(db.scalar(QStringLiteral("SELECT Count(Com_Codigo) FROM DatosCorralones WHERE ") + c.sql, c.params).toLongLong());
}

std::optional<Domicilio> ultimoDomicilioComprador(Database& db, const DeclarationKey& key, int tipoDomicilio, const QVariant& tipoDocume,
                                                  const QVariant& cuit, int comCodigoActual)
{
    const Condition c = condicionDetalle(key) &&
                        Condition{QStringLiteral("Com_TipoDocume=? and Com_CUIT=? and Com_Codigo<>?"), {tipoDocume, cuit, comCodigoActual}};
    // The current record is excluded. Max gives Null when no other record exists, which returns
    // nullopt; otherwise that record's address is read, and it too may be absent.
    const QVariant ultimo = db.scalar(QStringLiteral("SELECT Max(Com_Codigo) FROM DatosCorralones WHERE ") + c.sql, c.params);
    if (ultimo.isNull())
        return std::nullopt;
    return leoDomicilio(db, key, int(ultimo.toLongLong()), tipoDomicilio);
}

} // namespace velda::detalle
