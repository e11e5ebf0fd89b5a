/*
 * Checks one imported line's stored values, in the layout's slot order, either as a yard record
 * (datosCorralonCorrectos) or as a works record (datosEmpConstructorasCorrectos). Each returns the
 * first failing rule's message and slot. Entradas reads a slot as text, real, whole number or
 * date, and throws SinConversion when it can't. Each entry point turns that into nullopt. After
 * the file's own rules, the check builds the detalle record, runs the screens' document-type, data
 * and address rules through limitesDePantalla, and finally refuses a repeat of what the
 * declaration already holds. Referencias is read once beforehand and gives the upper limits the
 * address check compares with.
 */
#include "ChequeoRegistro.h"

#include "Diseno.h"

#include "details/Corralones.h"
#include "details/Domicilios.h"
#include "details/EmpConstructoras.h"
#include "forms/Formats.h"
#include "forms/General.h"
#include "forms/Validacion.h"
#include "store/FormaAlmacenada.h"

#include <QHash>

#include <cmath>

namespace velda::importacion {

Referencias::Referencias(Database& sistema)
{
    auto maximo = [&](const char* sql) {
        const QVariant v = sistema.scalar(QString::fromLatin1(sql));
        // Max over an empty table returns NULL, which becomes 0. Every positive code compared with
        // that 0 then fails as too high.
        return v.isNull() ? qint64(0) : v.toLongLong();
    };
    maxPartido = maximo("SELECT Max(idPartido) FROM Partido");
    maxProvincia = maximo("SELECT Max(Codigo) FROM Provincias");
    maxCPostal = maximo("SELECT Max(N_CPostal) FROM CPostales");
    codigosPostales = detalle::codigosPostales(sistema, 2);
}

namespace {

// A value that cannot become its input: the check cannot finish.
struct SinConversion {};

class Entradas {
public:
    explicit Entradas(const QVariantList& v) : v_(v) {}
    QString texto(int i) const
    {
        const QVariant& x = en(i);
        // The reading stores a numeric zero as an Int and other values mostly as QString. Other
        // types, including an invalid QVariant for a missing slot, go through toLongLong, so a
        // missing slot reads as "0".
        if (x.typeId() == QMetaType::QString)
            return cadena(x);
        // Reading the int through constData skips QVariant's conversion path on the commonest
        // slot.
        if (x.typeId() == QMetaType::Int && *static_cast<const int*>(x.constData()) == 0)
            return QStringLiteral("0"); // the reading's zero, the most common of all
        return QString::number(x.toLongLong());
    }
    double real(int i) const
    {
        const QVariant& x = en(i);
        if (x.typeId() == QMetaType::Int) // the reading's zero
            return *static_cast<const int*>(x.constData());
        if (x.typeId() != QMetaType::QString)
            return numberOf(x);
        // A text slot is parsed in comma-decimal form: "1.234,5" gives 1234.5. Unreadable text
        // throws, which makes the whole check return nullopt.
        const auto n = numeroRegional(cadena(x));
        if (!n)
            throw SinConversion{};
        return *n;
    }
    // Whole numbers are rounded half to even and kept in 64 bits, so a ten-digit phone number fits.
    qint64 entero(int i) const
    {
        // nearbyint under the default rounding mode rounds half to even: 2.5 gives 2, 3.5 gives 4.
        // The 9e15 limit stays below 2^53 (about 9.007e15), past which a double no longer holds
        // every whole number.
        const double d = std::nearbyint(real(i));
        if (std::abs(d) > 9.0e15)
            throw SinConversion{};
        return qint64(d);
    }
    QDate fecha(int i) const
    {
        const QVariant& x = en(i);
        if (x.typeId() != QMetaType::QString)
            return x.toLongLong() == 0 ? dayZero() : throw SinConversion{};
        const QDate d = parseFecha(cadena(x), FormaFecha::Importacion);
        if (!d.isValid())
            throw SinConversion{};
        return d;
    }

private:
    // Called only after typeId has confirmed a QString, so the stored string is read in place
    // without conversion.
    static const QString& cadena(const QVariant& x) { return *static_cast<const QString*>(x.constData()); }
    // Without a copy: a line's values are read some eighty times.
    const QVariant& en(int i) const
    {
        static const QVariant ninguno;
        // An index outside the list gets a static invalid QVariant instead of an out-of-range
        // access.
        return i >= 0 && i < v_.size() ? v_.at(i) : ninguno;
    }
    const QVariantList& v_;
};

bool numerico(QStringView s)
{
    // True only when numeroRegional accepts the whole text, signs and separators included.
    return numeroRegional(s).has_value();
}

// The address block starts at slot b. Its offsets are: 0 street, 1 number, 2 no-number flag, 3
// route, 4 km, 9 locality, 10 province, 11 postal code, 16 e-mail, 17 remarks, 19 partido. The
// rules run in a fixed order, and the first failure is returned with the slot it is about.
Veredicto domicilio(const Contexto& c, const Entradas& e, int b)
{
    const QString calle = e.texto(b);
    const qint64 numero = e.entero(b + 1);
    const qint64 sinNumero = e.entero(b + 2);
    const qint64 ruta = e.entero(b + 3);
    const QString km = e.texto(b + 4);
    const QString localidad = e.texto(b + 9);
    const qint64 provincia = e.entero(b + 10);
    const qint64 cPostal = e.entero(b + 11);
    const QString email = e.texto(b + 16);
    const QString obs = e.texto(b + 17);
    const qint64 partido = e.entero(b + 19);
    // Example with b = 8: street "San Martin", route 0 and km "12" fail the rule below at slot 12.
    // With a route given instead, the slot would be 11.
    const int rutaOKm = ruta != 0 ? b + 3 : b + 4; // the one given where it should not be

    if (esBlanco(calle) && ruta == 0 && esBlanco(km))
        return {QStringLiteral("La Calle, o la Ruta y el Kilómetro del domicilio no puede ser vacio."), b};
    if (numero == 0 && sinNumero == 0 && ruta == 0 && esBlanco(km))
        return {QStringLiteral("El campo Nro. de Casa  y Sin Numero del domicilio no pueden ser vacios los 2."), b + 1};
    if (numero != 0 && sinNumero == 1)
        return {QStringLiteral("El campo Nro. de Casa  y Sin Numero del domicilio no pueden estar completos los 2."), b + 2};
    if (!esBlanco(calle) && (!esBlanco(km) || ruta != 0))
        return {QStringLiteral("Si existe el campo Calle y el Número del domicilio, entonces No debe indicar la Ruta y/o el Kilómetro."),
                rutaOKm};
    if (numero > 0 && (!esBlanco(km) || ruta != 0))
        return {QStringLiteral("Si existe la Calle y el Número del domicilio, No debe indicar la Ruta y/o el Kilómetro."), rutaOKm};
    // Route and km must come together. A km without a route points at the route slot (b+3); a
    // route without a km points at the km slot (b+4).
    if ((!esBlanco(km) && ruta == 0) || (esBlanco(km) && ruta != 0))
        return {QStringLiteral("La Ruta y el Kilómetro del domicilio no puede ser vacio o cero."), ruta == 0 ? b + 3 : b + 4};
    // Remarks are required when the no-number flag is 1, or when the address is a route and km
    // with no house number.
    if (esBlanco(obs) && (sinNumero == 1 || (!esBlanco(km) && ruta != 0 && numero == 0)))
        return {QStringLiteral("Debe Ingresar Alguna Observación para el domicilio."), b + 17};
    if (esBlanco(localidad))
        return {QStringLiteral("La Localidad del domicilio no puede ser vacio."), b + 9};
    if (!nombreValido(localidad))
        return {QStringLiteral(" Existen caracteres no permitidos en Localidad"), b + 9};
    // Postal code, partido and province each face the Referencias maximum before their zero check.
    // Province must then be exactly 2.
    if (cPostal > c.ref.maxCPostal)
        return {QStringLiteral("El codigo Postal del domicilio del sumistro es incorrecto."), b + 11};
    if (cPostal < 1)
        return {QStringLiteral("El Código Postal del domicilio no puede ser cero."), b + 11};
    if (partido > c.ref.maxPartido)
        return {QStringLiteral("El codigo del Partido del domicilio es incorrecto."), b + 19};
    if (partido < 1)
        return {QStringLiteral("El Partido del domicilio no puede ser cero."), b + 19};
    if (provincia > c.ref.maxProvincia)
        return {QStringLiteral("El codigo de Provincia del domicilio es incorrecto."), b + 10};
    if (provincia < 1)
        return {QStringLiteral("El codigo de Provincia del domicilio no puede ser cero."), b + 10};
    if (provincia != 2)
        return {QStringLiteral("El codigo de Provincia del domicilio debe ser 2, Valdora."), b + 10};
    if (!esBlanco(calle) && !nombreValido(calle))
        return {QStringLiteral(" Existen caracteres no permitidos en Calle"), b};
    if (!esBlanco(email) && !email.contains(u'@'))
        return {QStringLiteral("La Dirección de Mail no es válida."), b + 16};
    if (!nombreValido(email))
        return {QStringLiteral(" Existen caracteres no permitidos en E-Mail"), b + 16};
    if (!nombreValido(obs))
        return {QStringLiteral(" Existen caracteres no permitidos en Observaciones"), b + 17};
    return {};
}

std::optional<DocumentType> tipoDocumento(const Contexto& c, qint64 tipo)
{
    // A lookup set in the Contexto takes precedence; otherwise the type is read from the
    // database's registry table.
    if (c.tipoDocumento)
        return c.tipoDocumento(tipo);
    return loadDocumentType(*c.sistema, TablaDocumentos::Registros, tipo);
}

// The address as the editor's fields would hold it, for the editor's own field limits.
detalle::Domicilio domicilioEditor(const Entradas& e, int b)
{
    detalle::Domicilio d;
    d.calle = e.texto(b);
    d.numero = e.texto(b + 1);
    d.ruta = e.texto(b + 3);
    d.km = e.texto(b + 4);
    d.torre = e.texto(b + 5);
    d.piso = e.texto(b + 6);
    d.depto = e.texto(b + 7);
    d.manzana = e.texto(b + 8);
    d.localidad = e.texto(b + 9);
    d.telPref = e.texto(b + 12);
    d.telNro = e.texto(b + 13);
    d.faxPref = e.texto(b + 14);
    d.faxNro = e.texto(b + 15);
    d.email = e.texto(b + 16);
    d.observacion = e.texto(b + 17);
    // Slot b+18 holds partido, partida and digit in one text. "1234567890" splits into "123",
    // "456789" and "0".
    const QString pdoPda = e.texto(b + 18).trimmed();
    d.partido = pdoPda.left(3);
    d.partida = pdoPda.mid(3, 6);
    d.digito = pdoPda.mid(9);
    return d;
}

// The address as the commit stores it, read back as the editor shows a stored one
// (d: as the editor's fields would hold the file's texts): the editor's rules judge
// what the declaration will hold.
void comoSeGuarda(detalle::Domicilio& d, const Entradas& e, int b)
{
    // A zero number becomes an empty text, as an unset number shows in the editor.
    auto numero = [](qint64 n) { return n == 0 ? QString() : QString::number(n); };
    for (QString* t : {&d.calle, &d.km, &d.torre, &d.piso, &d.depto, &d.manzana, &d.localidad, &d.email, &d.observacion})
        *t = t->trimmed();
    d.numero = numero(e.entero(b + 1));
    d.sinNumero = e.entero(b + 2) != 0;
    d.ruta = numero(e.entero(b + 3));
    d.provincia = int(e.entero(b + 10));
    d.cPostal = QString::number(e.entero(b + 11));
    const QString pdoPda = e.texto(b + 18).trimmed();
    // When the combined text's leading number is zero, all three parts are stored as zeros.
    // Otherwise partido and partida keep the editor's split and only the digit is re-read from the
    // last character.
    if (numeroInicial(pdoPda) == 0) {
        d.partido = QStringLiteral("000");
        d.partida = QStringLiteral("000000");
        d.digito = QStringLiteral("0");
    } else {
        d.digito = QString::number(qint64(numeroInicial(QStringView(pdoPda).right(1))));
    }
}

} // namespace

// Example for a yard (b = 8): CPostal maps to 19, while Importe asked for a work maps to -1.
int posicionDeCampo(std::optional<detalle::Campo> campo, bool yard, int b)
{
    using detalle::Campo;
    if (!campo)
        return -1;
    switch (*campo) {
    case Campo::ApellidoNombre:
        return 0;
    case Campo::TipoDocume:
        return 1;
    case Campo::Documento:
        return 2;
    // A sale's own fields.
    case Campo::FechaEmision:
        return yard ? 3 : -1;
    case Campo::Sucursal:
        return yard ? 4 : -1;
    case Campo::NroEmision:
        return yard ? 5 : -1;
    case Campo::Remito1:
    case Campo::Remito2:
        // Both remito parts map to the single slot that holds the whole "9999-99999999" text.
        return yard ? 6 : -1;
    case Campo::Importe:
        return yard ? 7 : -1;
    // A work's own fields.
    case Campo::FechaInicio:
        return yard ? -1 : 3;
    case Campo::FechaFin:
        return yard ? -1 : 4;
    case Campo::PorcEjecucion:
        return yard ? -1 : 5;
    case Campo::SupCub:
        return yard ? -1 : 6;
    case Campo::SupSemiCub:
        return yard ? -1 : 7;
    case Campo::RegimenPH:
        return yard ? -1 : 8;
    case Campo::Expediente1:
    case Campo::Expediente2:
    case Campo::Expediente3:
        return yard ? -1 : 9;
    // The address, from its start.
    case Campo::Calle:
        return b;
    case Campo::Numero:
        return b + 1;
    case Campo::Ruta:
        return b + 3;
    case Campo::Km:
        return b + 4;
    case Campo::Torre:
        return b + 5;
    case Campo::Piso:
        return b + 6;
    case Campo::Depto:
        return b + 7;
    case Campo::Manzana:
        return b + 8;
    case Campo::Localidad:
        return b + 9;
    case Campo::CPostal:
        return b + 11;
    case Campo::TelPref:
        return b + 12;
    case Campo::TelNro:
        return b + 13;
    case Campo::FaxPref:
        return b + 14;
    case Campo::FaxNro:
        return b + 15;
    case Campo::Email:
        return b + 16;
    case Campo::Observacion:
        return b + 17;
    case Campo::Partido:
    case Campo::Partida:
    case Campo::Digito:
        // The three parts share slot b+18, where they are written together.
        return b + 18;
    }
    // Reached only for a value outside the listed enumerators.
    return -1;
}

namespace {

// After the file's own rules, every rule the entry screens enforce: a value the
// screens refuse never gets in through a file either. The field limits judge the
// texts as the file gives them, the address rules the address as it is stored.
Veredicto limitesDePantalla(const Contexto& c, const Entradas& e, int b, bool yard, const detalle::Resultado& registro)
{
    // The record's own result comes first. Only when it passes are the address field limits
    // checked on the file's texts, and only when those pass are the address rules checked on the
    // stored form. The first failure wins.
    detalle::Resultado f = registro;
    if (!f) {
        detalle::Domicilio d = domicilioEditor(e, b);
        f = detalle::chequeoCamposDomicilio(d, c.domicilioAdmitido);
        if (!f) {
            comoSeGuarda(d, e, b);
            f = detalle::chequeoReglasDomicilio(d, c.ref.codigosPostales, yard ? 1 : 2, c.domicilioAdmitido);
        }
    }
    if (!f)
        return {};
    // The failure is mapped to its slot. A result that names no field gives -1.
    return {f->mensaje, posicionDeCampo(f->campo, yard, b)};
}

// The buyer's document, shared by both kinds; the agent's own CUIT is refused only for yards.
std::optional<Veredicto> documento(const Contexto& c, const Entradas& e, bool yard)
{
    // Type 0 and unknown types are refused first. For a CUIT type, dashes must stand at positions
    // 2 and 11 counted from 0, as in "20-12345678-9". The digits must then number 11 and pass
    // validarCuit.
    const qint64 tipo = e.entero(1);
    if (tipo == 0)
        return Veredicto{QStringLiteral("Debe definir un tipo de documento."), 1};
    const auto t = tipoDocumento(c, tipo);
    if (!t)
        return Veredicto{QStringLiteral("No existe el tipo de documento."), 1};
    const QString nro = e.texto(2);
    if (t->controlCUIT) {
        if (QStringView(nro).mid(2, 1) != u"-" || QStringView(nro).mid(11, 1) != u"-")
            return Veredicto{QStringLiteral("- Nro. de CUIT deben ser de la forma ('99-99999999-9')."), 2};
        const QString d = soloDigitos(nro);
        // A number with no digits left skips the length and check-digit rules.
        if (!d.isEmpty() && (d.size() != 11 || !validarCuit(d)))
            return Veredicto{QStringLiteral("- Nro. de CUIT erróneo."), 2};
        if (yard && !d.isEmpty() && d == soloDigitos(c.key.cuit))
            return Veredicto{QStringLiteral("CUIT del comprador no puede ser igual al CUIT del agente que declara"), 2};
    } else {
        // Other types must be numeric in comma-decimal form ("1.234" passes as 1234). Yards also
        // need a number above zero.
        if (!numerico(nro.trimmed()))
            return Veredicto{QStringLiteral("El campo número de documento debe ser numérico."), 2};
        if (yard && (esBlanco(nro) || numeroInicial(nro.trimmed()) == 0))
            return Veredicto{QStringLiteral("El campo número de documento debe ser un número mayor a cero."), 2};
    }
    return std::nullopt;
}

} // namespace

std::optional<Veredicto> datosCorralonCorrectos(const Contexto& c, const QVariantList& valores)
{
    try {
        const Entradas e(valores);
        if (esBlanco(e.texto(0)))
            return Veredicto{QStringLiteral(" El nombre del comprador no puede ser vacío."), 0};
        if (!nombreValido(e.texto(0)))
            return Veredicto{QStringLiteral(" Existen caracteres no permitidos en Apellido y nombre / Razón Social"), 0};
        if (auto m = documento(c, e, true))
            return m;
        // The date is read here so a bad date throws before anything else is judged. The period
        // verdict is only kept for later.
        const QDate fecha = e.fecha(3);
        Veredicto fueraDePeriodo; // told only when nothing later fails
        // Without a period range, no period rule applies.
        if (const auto rango = detalle::rangoPeriodo(c.key.anio, c.key.periodo)) {
            if (fecha < rango->first || fecha > rango->second)
                fueraDePeriodo = {QStringLiteral("La fecha de emisón debe estar en el rango del ") + formatFecha(rango->first) +
                                      QStringLiteral(" al ") + formatFecha(rango->second),
                                  3};
        }
        const qint64 sucursal = e.entero(4);
        if (sucursal < 1 || sucursal > 9999)
            return Veredicto{QStringLiteral(" El número de sucursal debe estar entre 1 y 9999."), 4};
        const QString emision = e.texto(5);
        // The emission number is judged on its leading number. The separators are then refused by
        // the next rule, in the file's rule order.
        const double nroEmision = numeroInicial(emision);
        if (nroEmision < 1 || nroEmision > 99999999)
            return Veredicto{QStringLiteral(" El número de emisión debe estar entre 1 y 99999999."), 5};
        if (emision.contains(u',') || emision.contains(u'.'))
            return Veredicto{QStringLiteral(" El número de emisión no puede tener coma o punto decimal."), 5};
        const QString remito = e.texto(6);
        // A blank remito is allowed. Otherwise its first 4 and last 8 characters must be numeric:
        // "0001-00001234" passes.
        if (!esBlanco(remito) && (!numerico(QStringView(remito).left(4)) || !numerico(QStringView(remito).right(8))))
            return Veredicto{QStringLiteral(" El formato para el número de remito debe ser de 9999-99999999."), 6};
        const double importe = e.real(7);
        if (importe < 1 || importe > 999999999)
            return Veredicto{QStringLiteral(" El importe debe estar entre 1 y 999999999."), 7};
        // The amount must be whole, because the file gives it in tenths: "1500" means 150.0.
        if (importe != std::floor(importe))
            return Veredicto{QStringLiteral(" El importe no puede tener coma o punto decimal."), 7};
        if (Veredicto m = domicilio(c, e, 8); !m.mensaje.isEmpty())
            return m;
        const QString partida = e.texto(26);
        // Slot 26 is b+18 for yards. The partida is optional here: a zero leading number skips the
        // rule, and otherwise at least 10 characters are required.
        if (numeroInicial(partida) != 0 && partida.size() < 10)
            return Veredicto{QStringLiteral("La longitud del Número de Partida es incorrecto."), 26};

        detalle::Venta v;
        v.apellidoNombre = e.texto(0);
        v.tipoDocume = int(e.entero(1));
        v.documento = e.texto(2).trimmed();
        // The period is told last, as the file's rules order it.
        v.fechaEmision = fueraDePeriodo.mensaje.isEmpty() ? fecha : detalle::rangoPeriodo(c.key.anio, c.key.periodo)->first;
        v.sucursal = sucursal;
        v.nroEmision = qint64(nroEmision);
        if (!esBlanco(remito)) {
            v.remito1 = qint64(numeroInicial(QStringView(remito).left(4)));
            v.remito2 = qint64(numeroInicial(QStringView(remito).right(8)));
        }
        v.importe = Importe::deDecimos(qint64(importe)); // the file gives tenths
        // The document-type rules run first, and the sale-data rules only when those pass. Either
        // result goes to limitesDePantalla, which reports it at its slot.
        detalle::Resultado r = detalle::aplicoTipoDocumento(tipoDocumento(c, *v.tipoDocume), detalle::Tipo::Corralones, v);
        if (!r)
            r = detalle::chequeoVentaDatos(c.key, v);
        if (Veredicto m = limitesDePantalla(c, e, 8, true, r); !m.mensaje.isEmpty())
            return m;
        // As the screen, on the branch.
        if (c.ventas.contiene(sucursal, qint64(nroEmision)))
            return Veredicto{QStringLiteral("No puede repetirse el registro "), 4};
        // This is an empty verdict (a pass) unless the date was outside the period.
        return fueraDePeriodo;
    } catch (const SinConversion&) {
        // nullopt means a value could not be read, so the check could not finish.
        return std::nullopt;
    }
}

std::optional<Veredicto> datosEmpConstructorasCorrectos(const Contexto& c, const QVariantList& valores)
{
    try {
        const Entradas e(valores);
        if (esBlanco(e.texto(0)))
            return Veredicto{QStringLiteral(" El nombre del comprador no puede ser vacío."), 0};
        if (auto m = documento(c, e, false))
            return m;
        // Both dates are read before comparing; either one being unreadable throws.
        const QDate inicio = e.fecha(3), fin = e.fecha(4);
        if (inicio > fin)
            return Veredicto{QStringLiteral(" La fecha tentativa de inicio no puede ser superior a la de fin."), 4};
        const qint64 porc = e.entero(5);
        if (porc < 0 || porc > 99)
            return Veredicto{QStringLiteral(" El porcentaje de ejecución debe estar entre 0 y 99."), 5};
        const qint64 cub = e.entero(6);
        if (cub < 1 || cub > 9999999)
            return Veredicto{QStringLiteral(" La superficie cubierta debe estar entre 1 y 9999999."), 6};
        const qint64 semi = e.entero(7);
        if (semi < 1 || semi > 9999999)
            return Veredicto{QStringLiteral(" La superficie semicubierta debe estar entre 1 y 9999999."), 7};
        const qint64 ph = e.entero(8);
        if (ph != 0 && ph != 1)
            return Veredicto{QStringLiteral(" El valor para régimen PH debe ser cero para NO y uno para SI."), 8};
        const QString exp = e.texto(9);
        // The first two characters must not be numeric and the last ten must be: "AB0123456789"
        // passes.
        if (!esBlanco(exp) && (numerico(QStringView(exp).left(2)) || !numerico(QStringView(exp).right(10))))
            return Veredicto{QStringLiteral(" El formato para el expediente municipal debe ser de dos letras seguidas de diez digitos."),
                             9};
        if (Veredicto m = domicilio(c, e, 10); !m.mensaje.isEmpty())
            return m;
        const QString partida = e.texto(28);
        // Slot 28 is b+18 for works, where the partida is required and must have at least 10
        // characters.
        if (numeroInicial(partida) == 0)
            return Veredicto{QStringLiteral("Debe informar el Número de Partido-Partida."), 28};
        if (partida.size() < 10)
            return Veredicto{QStringLiteral("La longitud del Número de Partida es incorrecto."), 28};

        detalle::Obra o;
        o.apellidoNombre = e.texto(0);
        o.tipoDocume = int(e.entero(1));
        o.documento = e.texto(2).trimmed();
        o.fechaInicio = inicio;
        o.fechaFin = fin;
        o.porcEjecucion = porc;
        o.supCub = cub;
        o.supSemiCub = semi;
        o.regimenPH = ph == 1;
        if (!esBlanco(exp)) {
            const QString x = exp.trimmed();
            o.expediente1 = x.left(2);
            // For a 12-character text, "AB0123456789" splits into "AB", "012345" and "6789".
            o.expediente2 = x.mid(2, x.size() - 6);
            o.expediente3 = x.right(4);
        }
        detalle::Resultado r = detalle::aplicoTipoDocumento(tipoDocumento(c, *o.tipoDocume), detalle::Tipo::Obras, o);
        if (!r)
            r = detalle::chequeoObraDatos(o);
        if (Veredicto m = limitesDePantalla(c, e, 10, false, r); !m.mensaje.isEmpty())
            return m;
        // A blank file number is stored as Null and never collides.
        if (!esBlanco(exp) && c.expedientes.contiene(exp.trimmed()))
            return Veredicto{QStringLiteral("No puede repetirse el registro "), 9};
        return Veredicto{};
    } catch (const SinConversion&) {
        return std::nullopt;
    }
}

} // namespace velda::importacion
