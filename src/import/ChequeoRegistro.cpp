#include "ChequeoRegistro.h"

#include "Diseno.h"

#include "details/Corralones.h"
#include "details/Domicilios.h"
#include "details/EmpConstructoras.h"
#include "forms/Formats.h"
#include "forms/General.h"
#include "forms/Validacion.h"
#include "store/JetSql.h"

#include <climits>
#include <cmath>

namespace velda::importacion {

Referencias::Referencias(Database& sistema)
{
    auto maximo = [&](const char* sql) {
        const QVariant v = sistema.scalar(QString::fromLatin1(sql));
        return v.isNull() ? qint64(0) : v.toLongLong();
    };
    maxPartido = maximo("SELECT Max(idPartido) FROM Partido");
    maxProvincia = maximo("SELECT Max(Codigo) FROM Provincias");
    maxCPostal = maximo("SELECT Max(N_CPostal) FROM CPostales");
}

namespace {

// A value that cannot become its input: the check cannot finish.
struct SinConversion {};

class Entradas {
public:
    explicit Entradas(const QVariantList& v) : v_(v) {}
    QString texto(int i) const
    {
        const QVariant x = v_.value(i);
        return x.typeId() == QMetaType::QString ? x.toString() : QString::number(x.toLongLong());
    }
    double real(int i) const
    {
        const QVariant x = v_.value(i);
        if (x.typeId() != QMetaType::QString)
            return x.toDouble();
        const auto n = numeroRegional(x.toString());
        if (!n)
            throw SinConversion{};
        return *n;
    }
    // Whole numbers are rounded half to even and kept in 64 bits, so a ten-digit phone number fits.
    qint64 entero(int i) const
    {
        const double d = std::nearbyint(real(i));
        if (std::abs(d) > 9.0e15)
            throw SinConversion{};
        return qint64(d);
    }
    QDate fecha(int i) const
    {
        const QVariant x = v_.value(i);
        if (x.typeId() != QMetaType::QString)
            return x.toLongLong() == 0 ? dayZero() : throw SinConversion{};
        const QDate d = fechaTexto(x.toString());
        if (!d.isValid())
            throw SinConversion{};
        return d;
    }

private:
    const QVariantList& v_;
};

bool blanco(const QString& s)
{
    return s.trimmed().isEmpty();
}

bool numerico(const QString& s)
{
    return numeroRegional(s).has_value();
}

QString domicilio(const Contexto& c, const Entradas& e, int b)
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

    if (blanco(calle) && ruta == 0 && blanco(km))
        return QStringLiteral("La Calle, o la Ruta y el Kilómetro del domicilio no puede ser vacio.");
    if (numero == 0 && sinNumero == 0 && ruta == 0 && blanco(km))
        return QStringLiteral("El campo Nro. de Casa  y Sin Numero del domicilio no pueden ser vacios los 2.");
    if (numero != 0 && sinNumero == 1)
        return QStringLiteral("El campo Nro. de Casa  y Sin Numero del domicilio no pueden estar completos los 2.");
    if (!blanco(calle) && (!blanco(km) || ruta != 0))
        return QStringLiteral("Si existe el campo Calle y el Número del domicilio, entonces No debe indicar la Ruta y/o el Kilómetro.");
    if (numero > 0 && (!blanco(km) || ruta != 0))
        return QStringLiteral("Si existe la Calle y el Número del domicilio, No debe indicar la Ruta y/o el Kilómetro.");
    if ((!blanco(km) && ruta == 0) || (blanco(km) && ruta != 0))
        return QStringLiteral("La Ruta y el Kilómetro del domicilio no puede ser vacio o cero.");
    if (blanco(obs) && (sinNumero == 1 || (!blanco(km) && ruta != 0 && numero == 0)))
        return QStringLiteral("Debe Ingresar Alguna Observación para el domicilio.");
    if (blanco(localidad))
        return QStringLiteral("La Localidad del domicilio no puede ser vacio.");
    if (!nombreValido(localidad))
        return QStringLiteral(" Existen caracteres no permitidos en Localidad");
    if (cPostal > c.ref.maxCPostal)
        return QStringLiteral("El codigo Postal del domicilio del sumistro es incorrecto.");
    if (cPostal < 1)
        return QStringLiteral("El Código Postal del domicilio no puede ser cero.");
    if (partido > c.ref.maxPartido)
        return QStringLiteral("El codigo del Partido del domicilio es incorrecto.");
    if (partido < 1)
        return QStringLiteral("El Partido del domicilio no puede ser cero.");
    if (provincia > c.ref.maxProvincia)
        return QStringLiteral("El codigo de Provincia del domicilio es incorrecto.");
    if (provincia < 1)
        return QStringLiteral("El codigo de Provincia del domicilio no puede ser cero.");
    if (provincia != 2)
        return QStringLiteral("El codigo de Provincia del domicilio debe ser 2, Valdora.");
    if (!blanco(calle) && !nombreValido(calle))
        return QStringLiteral(" Existen caracteres no permitidos en Calle");
    if (!blanco(email) && !email.contains(u'@'))
        return QStringLiteral("La Dirección de Mail no es válida.");
    if (!nombreValido(email))
        return QStringLiteral(" Existen caracteres no permitidos en E-Mail");
    if (!nombreValido(obs))
        return QStringLiteral(" Existen caracteres no permitidos en Observaciones");
    return {};
}

std::optional<detalle::TipoDoc> tipoDocumento(const Contexto& c, qint64 tipo)
{
    if (c.tipoDocumento)
        return c.tipoDocumento(tipo);
    if (tipo < INT_MIN || tipo > INT_MAX)
        return std::nullopt;
    return detalle::tipoDocumento(*c.sistema, int(tipo));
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
    const QString pdoPda = e.texto(b + 18).trimmed();
    d.partido = pdoPda.left(3);
    d.partida = pdoPda.mid(3, 6);
    d.digito = pdoPda.mid(9);
    return d;
}

// After the file's own rules, every limit the entry screens enforce: a value the
// screens refuse never gets in through a file either.
QString limitesDePantalla(const Entradas& e, int b, const detalle::Resultado& registro)
{
    if (registro)
        return registro->mensaje;
    if (const auto f = detalle::chequeoCamposDomicilio(domicilioEditor(e, b)))
        return f->mensaje;
    return {};
}

// The buyer's document, shared by both kinds; the agent's own CUIT is refused only for yards.
std::optional<QString> documento(const Contexto& c, const Entradas& e, bool yard)
{
    const qint64 tipo = e.entero(1);
    if (tipo == 0)
        return QStringLiteral("Debe definir un tipo de documento.");
    const auto t = tipoDocumento(c, tipo);
    if (!t)
        return QStringLiteral("No existe el tipo de documento.");
    const QString nro = e.texto(2);
    if (t->controlCUIT) {
        if (nro.mid(2, 1) != u"-" || nro.mid(11, 1) != u"-")
            return QStringLiteral("- Nro. de CUIT deben ser de la forma ('99-99999999-9').");
        const QString d = soloDigitos(nro);
        if (!d.isEmpty() && (d.size() != 11 || !validarCuit(d)))
            return QStringLiteral("- Nro. de CUIT erróneo.");
        if (yard && !d.isEmpty() && d == soloDigitos(c.key.cuit))
            return QStringLiteral("CUIT del comprador no puede ser igual al CUIT del agente que declara");
    } else {
        if (!numerico(nro.trimmed()))
            return QStringLiteral("El campo número de documento debe ser numérico.");
        if (yard && (blanco(nro) || valorNumerico(nro.trimmed()) == 0))
            return QStringLiteral("El campo número de documento debe ser un número mayor a cero.");
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> datosCorralonCorrectos(const Contexto& c, const QVariantList& valores)
{
    try {
        const Entradas e(valores);
        if (blanco(e.texto(0)))
            return QStringLiteral(" El nombre del comprador no puede ser vacío.");
        if (!nombreValido(e.texto(0)))
            return QStringLiteral(" Existen caracteres no permitidos en Apellido y nombre / Razón Social");
        if (auto m = documento(c, e, true))
            return m;
        const QDate fecha = e.fecha(3);
        QString fueraDePeriodo; // told only when nothing later fails
        if (const auto rango = detalle::rangoPeriodo(c.key.anio, c.key.periodo)) {
            if (fecha < rango->first || fecha > rango->second)
                fueraDePeriodo = QStringLiteral("La fecha de emisón debe estar en el rango del ") + formatFecha(rango->first) +
                                 QStringLiteral(" al ") + formatFecha(rango->second);
        }
        const qint64 sucursal = e.entero(4);
        if (sucursal < 1 || sucursal > 9999)
            return QStringLiteral(" El número de sucursal debe estar entre 1 y 9999.");
        const QString emision = e.texto(5);
        const double nroEmision = valorNumerico(emision);
        if (nroEmision < 1 || nroEmision > 99999999)
            return QStringLiteral(" El número de emisión debe estar entre 1 y 99999999.");
        if (emision.contains(u',') || emision.contains(u'.'))
            return QStringLiteral(" El número de emisión no puede tener coma o punto decimal.");
        const QString remito = e.texto(6);
        if (!blanco(remito) && (!numerico(remito.left(4)) || !numerico(remito.right(8))))
            return QStringLiteral(" El formato para el número de remito debe ser de 9999-99999999.");
        const double importe = e.real(7);
        if (importe < 1 || importe > 999999999)
            return QStringLiteral(" El importe debe estar entre 1 y 999999999.");
        if (importe != std::floor(importe))
            return QStringLiteral(" El importe no puede tener coma o punto decimal.");
        QString m = domicilio(c, e, 8);
        if (!m.isEmpty())
            return m;
        const QString partida = e.texto(26);
        if (valorNumerico(partida) != 0 && partida.size() < 10)
            return QStringLiteral("La longitud del Número de Partida es incorrecto.");

        detalle::Venta v;
        v.apellidoNombre = e.texto(0);
        v.tipoDocume = int(e.entero(1));
        v.documento = e.texto(2).trimmed();
        // The period is told last, as the file's rules order it.
        v.fechaEmision = fueraDePeriodo.isEmpty() ? fecha : detalle::rangoPeriodo(c.key.anio, c.key.periodo)->first;
        v.sucursal = sucursal;
        v.nroEmision = qint64(nroEmision);
        if (!blanco(remito)) {
            v.remito1 = qint64(valorNumerico(remito.left(4)));
            v.remito2 = qint64(valorNumerico(remito.right(8)));
        }
        v.importe = Cents(importe) * 10; // the file gives tenths
        detalle::Resultado r = detalle::aplicoTipoDocumento(tipoDocumento(c, *v.tipoDocume), detalle::Tipo::Corralones, v);
        if (!r)
            r = detalle::chequeoVentaDatos(c.key, v);
        m = limitesDePantalla(e, 8, r);
        if (!m.isEmpty())
            return m;
        if (!c.declaracionVacia && detalle::ventaDuplicada(*c.app, c.key, sucursal, qint64(nroEmision), std::nullopt))
            return QStringLiteral("No puede repetirse el registro ");
        return fueraDePeriodo;
    } catch (const SinConversion&) {
        return std::nullopt;
    }
}

std::optional<QString> datosEmpConstructorasCorrectos(const Contexto& c, const QVariantList& valores)
{
    try {
        const Entradas e(valores);
        if (blanco(e.texto(0)))
            return QStringLiteral(" El nombre del comprador no puede ser vacío.");
        if (auto m = documento(c, e, false))
            return m;
        if (e.fecha(3) > e.fecha(4))
            return QStringLiteral(" La fecha tentativa de inicio no puede ser superior a la de fin.");
        const qint64 porc = e.entero(5);
        if (porc < 0 || porc > 99)
            return QStringLiteral(" El porcentaje de ejecución debe estar entre 0 y 99.");
        const qint64 cub = e.entero(6);
        if (cub < 1 || cub > 9999999)
            return QStringLiteral(" La superficie cubierta debe estar entre 1 y 9999999.");
        const qint64 semi = e.entero(7);
        if (semi < 1 || semi > 9999999)
            return QStringLiteral(" La superficie semicubierta debe estar entre 1 y 9999999.");
        const qint64 ph = e.entero(8);
        if (ph != 0 && ph != 1)
            return QStringLiteral(" El valor para régimen PH debe ser cero para NO y uno para SI.");
        const QString exp = e.texto(9);
        if (!blanco(exp) && (numerico(exp.left(2)) || !numerico(exp.right(10))))
            return QStringLiteral(" El formato para el expediente municipal debe ser de dos letras seguidas de diez digitos.");
        QString m = domicilio(c, e, 10);
        if (!m.isEmpty())
            return m;
        const QString partida = e.texto(28);
        if (valorNumerico(partida) == 0)
            return QStringLiteral("Debe informar el Número de Partido-Partida.");
        if (partida.size() < 10)
            return QStringLiteral("La longitud del Número de Partida es incorrecto.");

        detalle::Obra o;
        o.apellidoNombre = e.texto(0);
        o.tipoDocume = int(e.entero(1));
        o.documento = e.texto(2).trimmed();
        o.fechaInicio = e.fecha(3);
        o.fechaFin = e.fecha(4);
        o.porcEjecucion = porc;
        o.supCub = cub;
        o.supSemiCub = semi;
        o.regimenPH = ph == 1;
        if (!blanco(exp)) {
            const QString x = exp.trimmed();
            o.expediente1 = x.left(2);
            o.expediente2 = x.mid(2, x.size() - 6);
            o.expediente3 = x.right(4);
        }
        detalle::Resultado r = detalle::aplicoTipoDocumento(tipoDocumento(c, *o.tipoDocume), detalle::Tipo::Obras, o);
        if (!r)
            r = detalle::chequeoObraDatos(o);
        m = limitesDePantalla(e, 10, r);
        if (!m.isEmpty())
            return m;
        // A blank file number is stored as Null and never collides.
        if (!blanco(exp) && !c.declaracionVacia && detalle::expedienteDuplicado(*c.app, c.key, exp.trimmed(), std::nullopt))
            return QStringLiteral("No puede repetirse el registro ");
        return QString();
    } catch (const SinConversion&) {
        return std::nullopt;
    }
}

} // namespace velda::importacion
