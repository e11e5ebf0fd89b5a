#include "Exportacion.h"

#include "Importacion.h"

#include "details/Detalle.h"
#include "forms/Formats.h"
#include "forms/General.h"
#include "forms/Importe.h"
#include "forms/Validacion.h"
#include "store/OutputFile.h"
#include "store/Schema.h"

#include <cmath>

namespace velda::importacion {

namespace {

// Each value of the layout, in its order: the column it is read from and how.
enum class Clase { Texto, Numero, Fecha, Documento, Importe, Partida, Partido };
struct ColumnaValor {
    const char16_t* nombre;
    Clase clase;
};
constexpr ColumnaValor kVenta[] = {{u"Com_ApellidoNombre", Clase::Texto}, {u"Com_TipoDocume", Clase::Numero},
                                   {u"Com_CUIT", Clase::Documento},       {u"Com_FechaEmision", Clase::Fecha},
                                   {u"Com_NroSucursal", Clase::Numero},   {u"Com_NroEmision", Clase::Texto},
                                   {u"Com_NroRemito", Clase::Texto},      {u"Com_Importe", Clase::Importe}};
constexpr ColumnaValor kObra[] = {{u"Com_ApellidoNombre", Clase::Texto}, {u"Com_TipoDocume", Clase::Numero},
                                  {u"Com_CUIT", Clase::Documento},       {u"Com_FechaInicio", Clase::Fecha},
                                  {u"Com_FechaFin", Clase::Fecha},       {u"Com_PorcEjecucion", Clase::Numero},
                                  {u"Com_SupCub", Clase::Numero},        {u"Com_SupSemiCub", Clase::Numero},
                                  {u"Com_RegimenPH", Clase::Numero},     {u"Com_ExpedienteMun", Clase::Texto}};
// The address's columns as the layout takes them, in its order.
constexpr ColumnaValor kDomicilio[] = {
    {u"t_Calle", Clase::Texto},   {u"n_Numero", Clase::Numero},     {u"b_Sin_Numero", Clase::Numero}, {u"n_Ruta", Clase::Numero},
    {u"t_Km", Clase::Texto},      {u"t_Torre", Clase::Texto},       {u"t_Piso", Clase::Texto},        {u"t_Depto", Clase::Texto},
    {u"t_Manzana", Clase::Texto}, {u"n_Localidad", Clase::Texto},   {u"n_Provincia", Clase::Numero},  {u"n_CPostal", Clase::Numero},
    {u"n_TelPref", Clase::Texto}, {u"n_TelNro", Clase::Numero},     {u"n_FaxPref", Clase::Texto},     {u"n_FaxNro", Clase::Numero},
    {u"t_Email", Clase::Texto},   {u"t_Observacion", Clase::Texto}, {u"n_NroPdo", Clase::Partida},    {u"n_Partido", Clase::Partido}};
// Read for the query, beside those: the partida's other two parts.
const char16_t* const kPartesPartida[] = {u"n_NroPda", u"n_DigitoV"};

template <class F> void porValor(int tipoReg, F f)
{
    if (tipoReg == 1)
        for (const ColumnaValor& c : kVenta)
            f(c);
    else
        for (const ColumnaValor& c : kObra)
            f(c);
    for (const ColumnaValor& c : kDomicilio)
        f(c);
}

QVariant texto(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// A whole number stays whole, so the file shows no decimals.
QVariant numero(const QVariant& v)
{
    if (v.isNull())
        return {};
    const double d = numberOf(v);
    return d == std::floor(d) && std::abs(d) < 9e15 ? QVariant(qint64(d)) : QVariant(d);
}

QVariant fecha(const QVariant& v)
{
    const QDate d = v.typeId() == QMetaType::QString ? fechaIso(v.toString()) : v.toDate();
    return d.isValid() ? QVariant(formatFecha(d)) : QVariant();
}

QVariant documento(const Row& f, const ColumnasRegistro& c, int columna)
{
    const QString d = f.text(columna);
    // The layout asks a CUIT with its dashes; one stored bare is the same CUIT.
    if (f.integer(c.controlCUIT) != 0 && d.size() == 11 && soloDigitos(d) == d)
        return formatCuit(d);
    return d;
}

QVariant importe(const QVariant& v)
{
    // The layout carries the amount in tenths: the same tenths every other path shows and files.
    const auto i = Importe::deAlmacenado(v);
    return i ? QVariant(i->decimos()) : QVariant();
}

QVariant partido(const Row& f, int columna)
{
    if (f.isNull(columna))
        return {};
    // The import stores code 1 as 0, 2 as 555 and 3 as 999 (as the address editor derives them).
    switch (f.integer(columna)) {
    case 0:
        return 1;
    case 555:
        return 2;
    case 999:
        return 3;
    default:
        return numero(f.at(columna));
    }
}

QVariant partida(const Row& f, const ColumnasRegistro& c, int columna)
{
    if (f.isNull(c.tipoDomicilio))
        return QString();
    const QString pdoPda = f.text(columna) + f.text(c.nroPda) + (f.isNull(c.digitoV) ? QString() : f.text(c.digitoV));
    return numeroInicial(pdoPda) == 0 ? QString() : pdoPda;
}

QString nombreTipo(int tipoReg)
{
    return tipoReg == 1 ? QStringLiteral("ventas") : QStringLiteral("obras");
}

} // namespace

int inicioDomicilio(int tipoReg)
{
    return tipoReg == 1 ? 8 : 10;
}

Cursor registrosConDomicilio(const Database& app, const DeclarationKey& key, int tipoReg)
{
    const QString t = tablaDestino(tipoReg);
    QStringList columnas;
    // Dates as their day: a date-and-time value costs a look at the time zone, once per value.
    for (const ColumnDef& c : findTable(t)->columns)
        columnas << (c.type == ColumnType::DateTime ? QStringLiteral("substr(%1.%2, 1, 10) AS %2") : QStringLiteral("%1.%2"))
                        .arg(t, QString::fromLatin1(c.name));
    columnas << QStringLiteral("TipoDocumento.controlCUIT") << QStringLiteral("TipoDocumento.idTipoClaveDoc")
             << QStringLiteral("Domicilio.Djd_TipoDomicilio");
    for (const ColumnaValor& c : kDomicilio)
        columnas << QStringLiteral("Domicilio.") + QString::fromUtf16(c.nombre);
    for (const char16_t* c : kPartesPartida)
        columnas << QStringLiteral("Domicilio.") + QString::fromUtf16(c);
    QStringList union_;
    for (const char* k : {"Cuit", "Actividad", "Dj_TipoDJ", "Dj_NroRectif", "Dj_Secuencia", "Dj_Anio", "Dj_Periodo", "Com_Codigo"})
        union_ << QStringLiteral("Domicilio.%1 = %2.%1").arg(QString::fromLatin1(k), t);
    const Condition c = detalle::condicionDetalle(key, t);
    QVariantList p{tipoReg};
    p += c.params;
    return app.cursor(QStringLiteral("SELECT %2 FROM %1 LEFT JOIN TipoDocumento ON %1.Com_TipoDocume = TipoDocumento.IdTipoDoc "
                                     "LEFT JOIN Domicilio ON %3 AND Domicilio.Djd_TipoDomicilio = ? WHERE %4 ORDER BY %1.Com_Codigo")
                          .arg(t, columnas.join(QStringLiteral(", ")), union_.join(QStringLiteral(" AND ")), c.sql),
                      p);
}

ColumnasRegistro::ColumnasRegistro(const Columns& columnas, int tipo)
    : tipoReg(tipo), controlCUIT(columnas.require(u"controlCUIT")), tipoDomicilio(columnas.require(u"Djd_TipoDomicilio")),
      nroPda(columnas.require(u"n_NroPda")), digitoV(columnas.require(u"n_DigitoV"))
{
    porValor(tipoReg, [&](const ColumnaValor& c) { valores.push_back(columnas.require(c.nombre)); });
}

QVariantList valoresDeRegistro(const Row& f, const ColumnasRegistro& c)
{
    QVariantList v;
    v.reserve(qsizetype(c.valores.size()));
    size_t i = 0;
    porValor(c.tipoReg, [&](const ColumnaValor& x) {
        const int columna = c.valores[i++];
        switch (x.clase) {
        case Clase::Texto:
            v << texto(f.at(columna));
            break;
        case Clase::Numero:
            v << numero(f.at(columna));
            break;
        case Clase::Fecha:
            v << fecha(f.at(columna));
            break;
        case Clase::Documento:
            v << documento(f, c, columna);
            break;
        case Clase::Importe:
            v << importe(f.at(columna));
            break;
        case Clase::Partida:
            v << partida(f, c, columna);
            break;
        case Clase::Partido:
            v << partido(f, columna);
            break;
        }
    });
    return v;
}

QString textoEnArchivo(const QVariant& valor)
{
    if (valor.isNull())
        return {};
    switch (valor.typeId()) {
    case QMetaType::Double: {
        QString s = QString::number(valor.toDouble(), 'f', 6);
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
        return s.replace(u'.', u',');
    }
    case QMetaType::QString:
        return valor.toString();
    default:
        return QString::number(valor.toLongLong());
    }
}

qint64 exportoDeclaracion(Database& app, Database& sistema, const DeclarationKey& key, int tipoReg, const QString& ruta, TipoArchivo tipo,
                          QChar delimitador)
{
    exijoDeclaracionConDetalle(key);
    const Diseno diseno = cargoDiseno(sistema, tipoReg);
    const int valores = inicioDomicilio(tipoReg) + 20;
    bool completo = int(diseno.size()) == valores;
    for (const FilaDiseno& f : diseno)
        completo = completo && f.tomaValor() && f.longitud && f.desde >= 1;
    if (!completo)
        throw Error::rule(QStringLiteral("El diseño de importación de %1 no tiene una fila con lugar por cada dato del registro: "
                                         "no se puede exportar.")
                              .arg(nombreTipo(tipoReg)));
    const int ancho = largoDeDiseno(diseno);
    const QString crLf = QStringLiteral("\r\n");

    OutputFile archivo(ruta);
    QByteArray bloque;
    QString linea;
    qint64 n = 0;
    Cursor c = registrosConDomicilio(app, key, tipoReg);
    const ColumnasRegistro columnas(c.columns(), tipoReg);
    while (c.next()) {
        const Row fila = c.row();
        const QVariantList v = valoresDeRegistro(fila, columnas);
        ++n;
        linea = tipo == TipoArchivo::AnchoFijo ? QString(ancho, u' ') : QString();
        for (int p = 0; p < valores; ++p) {
            const FilaDiseno& f = diseno[size_t(p)];
            const QString t = textoEnArchivo(v[p]);
            auto rehuso = [&](const QString& por) {
                return Error::rule(QStringLiteral("No se puede exportar el registro %1 (%2): el campo ''%3'' %4")
                                       .arg(fila.integer(u"Com_Codigo"))
                                       .arg(fila.text(u"Com_ApellidoNombre").trimmed(), f.concepto, por));
            };
            if (t.contains(u'\r') || t.contains(u'\n'))
                throw rehuso(QStringLiteral("contiene un salto de línea."));
            // The texts the screens fill through the name key filter: what they refuse goes out no more than in.
            if (const qsizetype malo = v[p].typeId() == QMetaType::QString ? primerCaracterNoNombre(t) : -1; malo >= 0)
                throw rehuso(QStringLiteral("contiene un caracter no válido: '%1'.").arg(muestroCaracter(t, malo)));
            if (tipo == TipoArchivo::AnchoFijo) {
                if (t.size() > *f.longitud)
                    throw rehuso(QStringLiteral("tiene %1 caracteres y su lugar en el archivo de ancho fijo es de %2. "
                                                "Expórtelo como texto delimitado.")
                                     .arg(t.size())
                                     .arg(*f.longitud));
                linea.replace(f.desde - 1, t.size(), t);
            } else {
                if (t.contains(delimitador))
                    throw rehuso(QStringLiteral("contiene el delimitador '%1'. Elija otro delimitador o el ancho fijo.").arg(delimitador));
                linea += t;
                linea += delimitador;
            }
        }
        bloque += aCp1252(linea + crLf);
        if (bloque.size() >= (1 << 20)) {
            archivo.write(bloque);
            bloque.clear();
        }
    }
    archivo.write(bloque);
    archivo.commit();
    return n;
}

QString mensajeExportados(qint64 registros, const QString& ruta)
{
    return QStringLiteral("Se exportaron %1 registro(s) a %2.").arg(registros).arg(ruta);
}

} // namespace velda::importacion
