/*
 * Writes a declaration's detail records of one record type (1 ventas, 2 obras) to a text file laid
 * out by that type's import layout, as fixed-width or delimited lines. registrosConDomicilio
 * selects each detail row with its document type and its address; ColumnasRegistro resolves once
 * the cursor column of every value in the order porValor visits them; valoresDeRegistro turns one
 * row into file values; exportoDeclaracion checks the layout, places each value on its line and
 * writes the lines in CP1252 blocks, committing the file at the end.
 */
#include "Exportacion.h"

#include "Importacion.h"

#include "details/Columnas.h"
#include "forms/Formats.h"
#include "forms/General.h"
#include "forms/Importe.h"
#include "forms/Validacion.h"
#include "store/OutputFile.h"
#include "store/Schema.h"

#include <cmath>

namespace velda::importacion {

namespace {

using detalle::Columna;
using detalle::EnArchivo;

// The record's columns, then the address columns: this order is the order of values on a line, and
// both ColumnasRegistro and valoresDeRegistro depend on it to pair the i-th value with the i-th
// column.
template <class F> void porValor(int tipoReg, F f)
{
    for (const Columna& c : detalle::columnasRegistro(detalle::Tipo(tipoReg)))
        f(c);
    for (const Columna& c : detalle::columnasDomicilio())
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
    // 12.0 becomes the integer 12 and 12.5 stays a double; the 9e15 bound keeps the cast within
    // the integers a double holds exactly.
    return d == std::floor(d) && std::abs(d) < 9e15 ? QVariant(qint64(d)) : QVariant(d);
}

QVariant fecha(const QVariant& v)
{
    // The query cuts date-and-time columns to their first 10 characters, so a string is read as an
    // ISO date; a null or unreadable date gives null.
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
    // A stored value deAlmacenado cannot read goes out as null, an empty field.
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
        // Any other stored code goes out unchanged, as a number.
        return numero(f.at(columna));
    }
}

QVariant partida(const Row& f, const ColumnasRegistro& c, int columna)
{
    // With no address row joined, the address columns are null and the partida is empty.
    if (f.isNull(c.tipoDomicilio))
        return QString();
    const QString pdoPda = f.text(columna) + f.text(c.nroPda) + (f.isNull(c.digitoV) ? QString() : f.text(c.digitoV));
    // Partido, number and check digit are joined; when the text's leading number reads as 0 the
    // record has no partida and the field is empty.
    return numeroInicial(pdoPda) == 0 ? QString() : pdoPda;
}

QString nombreTipo(int tipoReg)
{
    return tipoReg == 1 ? QStringLiteral("ventas") : QStringLiteral("obras");
}

} // namespace

int inicioDomicilio(int tipoReg)
{
    // Address values follow the record's own, so they start at the count of record columns.
    return int(detalle::columnasRegistro(detalle::Tipo(tipoReg)).size());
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
    for (const QString& c : detalle::columnasGuardadas(detalle::columnasDomicilio()))
        columnas << QStringLiteral("Domicilio.") + c;
    QStringList union_;
    for (const char* k : {"Cuit", "Actividad", "Dj_TipoDJ", "Dj_NroRectif", "Dj_Secuencia", "Dj_Anio", "Dj_Periodo", "Com_Codigo"})
        union_ << QStringLiteral("Domicilio.%1 = %2.%1").arg(QString::fromLatin1(k), t);
    const Condition c = detalle::condicionDetalle(key, t);
    // The address-type placeholder sits in the JOIN, before WHERE, so tipoReg must come first,
    // ahead of the condition's own parameters.
    QVariantList p{tipoReg};
    p += c.params;
    return app.cursor(QStringLiteral("SELECT %2 FROM %1 LEFT JOIN TipoDocumento ON %1.Com_TipoDocume = TipoDocumento.IdTipoDoc "
                                     "LEFT JOIN Domicilio ON %3 AND Domicilio.Djd_TipoDomicilio = ? WHERE %4 ORDER BY %1.Com_Codigo")
                          .arg(t, columnas.join(QStringLiteral(", ")), union_.join(QStringLiteral(" AND ")), c.sql),
                      p);
}

ColumnasRegistro::ColumnasRegistro(const Columns& columnas, int tipo)
    : tipoReg(tipo), controlCUIT(columnas.require(u"controlCUIT")), tipoDomicilio(columnas.require(u"Djd_TipoDomicilio")),
      nroPda(columnas.require(detalle::kPartesPartida[1])), digitoV(columnas.require(detalle::kPartesPartida[2]))
{
    // One cursor column index per value, in porValor order.
    porValor(tipoReg, [&](const Columna& c) { valores.push_back(columnas.require(c.nombre)); });
}

QVariantList valoresDeRegistro(const Row& f, const ColumnasRegistro& c)
{
    QVariantList v;
    v.reserve(qsizetype(c.valores.size()));
    size_t i = 0;
    porValor(c.tipoReg, [&](const Columna& x) {
        // i advances with porValor's visits, so each value reads the column resolved for the same
        // Columna.
        const int columna = c.valores[i++];
        switch (x.archivo) {
        case EnArchivo::Texto:
            v << texto(f.at(columna));
            break;
        case EnArchivo::Numero:
            v << numero(f.at(columna));
            break;
        case EnArchivo::Fecha:
            v << fecha(f.at(columna));
            break;
        case EnArchivo::Documento:
            v << documento(f, c, columna);
            break;
        case EnArchivo::Importe:
            v << importe(f.at(columna));
            break;
        case EnArchivo::Partida:
            v << partida(f, c, columna);
            break;
        case EnArchivo::Partido:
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
        // 3.5 gives "3.500000", trimmed to "3.5" and sent as "3,5"; 2.0 trims to "2". Six decimals
        // at most.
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
        // Other types, such as the integers numero returns, go out as whole numbers.
        return QString::number(valor.toLongLong());
    }
}

qint64 exportoDeclaracion(Database& app, Database& sistema, const DeclarationKey& key, int tipoReg, const QString& ruta, TipoArchivo tipo,
                          QChar delimitador)
{
    exijoDeclaracionConDetalle(key);
    const Diseno diseno = cargoDiseno(sistema, tipoReg);
    const int valores = inicioDomicilio(tipoReg) + int(detalle::columnasDomicilio().size());
    // The layout must hold exactly one row per value, each taking a value with a length and a
    // start of at least 1; this also makes diseno[p] and *f.longitud below valid.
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
        // Fixed width starts as a line of spaces the length of the layout; delimited lines are
        // built by appending, with a delimiter after every value, the last included.
        linea = tipo == TipoArchivo::AnchoFijo ? QString(ancho, u' ') : QString();
        for (int p = 0; p < valores; ++p) {
            const FilaDiseno& f = diseno[size_t(p)];
            const QString t = textoEnArchivo(v[p]);
            auto rehuso = [&](const QString& por) {
                return Error::rule(QStringLiteral("No se puede exportar el registro %1 (%2): el campo ''%3'' %4")
                                       .arg(fila.integer(u"Com_Codigo"))
                                       .arg(fila.text(u"Com_ApellidoNombre").trimmed(), f.concepto, por));
            };
            // A line break inside a value would split the record over two lines of the file.
            if (t.contains(u'\r') || t.contains(u'\n'))
                throw rehuso(QStringLiteral("contiene un salto de línea."));
            // The texts the screens fill through the name key filter: what they refuse goes out no more than in.
            if (const qsizetype malo = v[p].typeId() == QMetaType::QString ? primerCaracterNoNombre(t) : -1; malo >= 0)
                throw rehuso(QStringLiteral("contiene un caracter no válido: '%1'.").arg(muestroCaracter(t, malo)));
            if (tipo == TipoArchivo::AnchoFijo) {
                // Checked before placing, so a value never runs into the next field's positions.
                if (t.size() > *f.longitud)
                    throw rehuso(QStringLiteral("tiene %1 caracteres y su lugar en el archivo de ancho fijo es de %2. "
                                                "Expórtelo como texto delimitado.")
                                     .arg(t.size())
                                     .arg(*f.longitud));
                // Overwrites from desde-1: with desde 5, "AB" takes zero-based positions 4 and 5,
                // leaving the rest of the slot as spaces.
                linea.replace(f.desde - 1, t.size(), t);
            } else {
                // A delimiter inside a value would shift every later field on the line.
                if (t.contains(delimitador))
                    throw rehuso(QStringLiteral("contiene el delimitador '%1'. Elija otro delimitador o el ancho fijo.").arg(delimitador));
                linea += t;
                linea += delimitador;
            }
        }
        bloque += aCp1252(linea + crLf);
        // Lines are gathered and written once the block reaches 1 MiB, so memory stays bounded
        // whatever the record count.
        if (bloque.size() >= (1 << 20)) {
            archivo.write(bloque);
            bloque.clear();
        }
    }
    // The last partial block, or an empty one when there are no records, is written before commit.
    archivo.write(bloque);
    archivo.commit();
    // The number of records written, for mensajeExportados.
    return n;
}

QString mensajeExportados(qint64 registros, const QString& ruta)
{
    return QStringLiteral("Se exportaron %1 registro(s) a %2.").arg(registros).arg(ruta);
}

} // namespace velda::importacion
