/*
 * Builds XML from query rows whose column aliases carry both the element name and a format code
 * after the last "/". For each value, textoValor turns it into regional text, formatoColumna
 * splits the alias and picks the code, and formatearValor writes the text by that code.
 * agregarConsulta drives these steps per column and feeds the XmlWriter. nombreConDigesto names a
 * finished archive after the MD5 of its bytes.
 */
#include "GeneradorXML.h"

#include "Registros.h"
#include "forms/Formats.h"

#include "forms/General.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>

#include <vector>

namespace velda {

namespace {
// True only for a non-empty run of zeros such as "00000", the integer masks.
bool esMascaraEntera(const QString& c)
{
    if (c.isEmpty())
        return false;
    for (QChar ch : c)
        if (ch != u'0')
            return false;
    return true;
}
} // namespace

QString textoValor(const QVariant& valor)
{
    // Null columns read as zero, so numeric masks still print a full run of digits.
    if (valor.isNull())
        return QStringLiteral("0");
    if (esNumerico(valor)) {
        const auto d = Decimal::deValor(valor);
        // absoluto drops the sign before printing, so -12,5 gives "12,5".
        return d ? d->absoluto().texto() : valor.toString();
    }
    switch (valor.typeId()) {
    case QMetaType::QDate:
        return formatFecha(valor.toDate());
    case QMetaType::QDateTime:
        return formatFechaHora(valor.toDateTime());
    case QMetaType::QString: {
        const QString s = valor.toString();
        // Text holding a stored date-time prints in the date-time form; any other text passes
        // through unchanged.
        const QDateTime dt = fechaHoraAlmacenada(s);
        return dt.isValid() ? formatFechaHora(dt) : s;
    }
    default:
        return valor.toString();
    }
}

bool leeComoNumero(const QString& texto)
{
    return Decimal::deTexto(texto).has_value();
}

bool leeComoFecha(const QString& texto)
{
    return fechaDeTextoConHora(texto).isValid();
}

QString formatoColumna(const QString& nombreColumna, const QVariant& valor, QString& codigo)
{
    QString alias = nombreColumna;
    // The engine may or may not have removed the quotes of a quoted alias.
    if (alias.size() >= 2 && (alias.front() == u'\'' || alias.front() == u'"') && alias.back() == alias.front())
        alias = alias.mid(1, alias.size() - 2);

    // Without a "/", the whole alias is the element name and the code is emptied, so
    // formatearValor returns the text as it came.
    const qsizetype barra = alias.lastIndexOf(u'/');
    if (barra < 0) {
        codigo.clear();
        return alias;
    }
    if (alias.endsWith(u'/')) {
        codigo = codigo::kFecha;
        return alias.chopped(1);
    }
    // chopped(2) removes the one-letter suffix and the "/" before it, so "NRO/C" gives "NRO" with
    // the CUIT code.
    if (alias.endsWith(u'C')) {
        codigo = codigo::kCuit;
        return alias.chopped(2);
    }
    if (alias.endsWith(u'X')) {
        codigo = codigo::kCdata;
        return alias.chopped(2);
    }
    const QString nombre = alias.left(barra);
    static const QRegularExpression re(QStringLiteral(R"(^L(\d*)D(\d*)$)"));
    const auto m = re.match(QStringView(alias).mid(barra + 1));
    // A suffix that is not L<digits>D<digits> keeps the incoming code, and the name is the part
    // before the "/".
    if (!m.hasMatch())
        return nombre;
    const int n = m.captured(1).toInt();
    const int dec = m.captured(2).toInt();
    QString mascara;
    if (valor.isNull()) {
        // Null: the digits only, no decimals.
    } else if (esNumerico(valor) || leeComoNumero(valor.toString())) {
        if (dec > 0)
            mascara = u'.' + QString(dec, u'0');
    } else {
        return nombre; // a text column: no mask, the code stays as it came
    }
    const int digitos = int(mascara.size()) - (mascara.contains(u'.') ? 1 : 0);
    // Worked example: "IMPORTE/L15D2" with a number gives ".00", which has two digits, so 13 zeros
    // are prepended: "0000000000000.00", 15 digits. "/L5D0" gives "00000".
    if (digitos < n)
        mascara.prepend(QString(n - digitos, u'0'));
    codigo = mascara;
    return nombre;
}

QString formatearValor(const QString& texto, const QString& codigo)
{
    // Text that is not a number changes only under the CUIT code, which keeps its digits, or under
    // the date code, which gives the compact date form when the text reads as a date.
    const auto num = Decimal::deTexto(texto);
    if (!num) {
        if (codigo == codigo::kCuit)
            return soloDigitos(texto);
        if (codigo == codigo::kFecha) {
            const QDate d = fechaDeTextoConHora(texto);
            return d.isValid() ? formatFechaCompacta(d) : texto;
        }
        return texto;
    }

    QString r;
    const QString signo = num->negativo && !num->esCero() ? QStringLiteral("-") : QString();
    // A number under the date code prints as eight zeros.
    if (codigo == codigo::kFecha) {
        r = QStringLiteral("00000000");
    } else if (codigo.isEmpty()) {
        return texto;
    } else if (codigo == u"00") {
        const Decimal d = num->redondeado(0);
        r = (d.esCero() ? QString() : signo) + d.digitos(2, 0);
    } else if (esMascaraEntera(codigo) || codigo == codigo::kCuit || codigo == codigo::kCdata) {
        // Integer masks, CUIT and CDATA drop the fraction without rounding: "12,9" gives "12".
        const Decimal d = num->truncado(0);
        r = (d.esCero() ? QString() : signo) + d.digitos(1, 0);
    } else {
        static const QRegularExpression re(QStringLiteral(R"(^(0*)\.(0+)$)"));
        const auto m = re.match(codigo);
        if (!m.hasMatch())
            return texto; // a code this writer does not know: the value as it came
        const int dec = int(m.captured(2).size());
        const int ent = int(m.captured(1).size());
        // Worked example: code "0000.00" has 4 integer and 2 decimal places, so "3,456" rounds to
        // 3,46 and prints "000346".
        const Decimal d = num->redondeado(dec);
        r = (d.esCero() ? QString() : signo) + d.digitos(ent, dec);
    }
    if (codigo != codigo::kCdata) {
        // Pads to the code's length without its point, so "00000" turns "42" into "00042". CDATA
        // text is never padded.
        const int ancho = int(codigo.size()) - (codigo.contains(u'.') ? 1 : 0);
        if (r.size() < ancho)
            r = r.rightJustified(ancho, u'0');
    }
    return r;
}

QString nombreConDigesto(const QString& nombreArchivo, const QString& rutaArchivo)
{
    QFile f(rutaArchivo);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(err::Io, QStringLiteral("No se pudo leer el archivo %1: %2").arg(rutaArchivo, f.errorString()));
    QCryptographicHash md5(QCryptographicHash::Md5);
    if (!md5.addData(&f))
        throw Error(err::Io, QStringLiteral("No se pudo leer el archivo %1: %2").arg(rutaArchivo, f.errorString()));
    // Example: "presentacion.xml" gives "presentacion_", then the 32 upper-case hexadecimal digits
    // of the digest, then ".zip".
    return nombreArchivo.section(u'.', 0, 0) + u'_' + QString::fromLatin1(md5.result().toHex().toUpper()) + QStringLiteral(".zip");
}

void GeneradorXML::agregarConsulta(XmlWriter& doc, const QString& nombre, const QString& sql, const QVariantList& params,
                                   bool dejarAbierto) const
{
    doc.inicio(nombre);
    if (!sql.trimmed().isEmpty()) {
        struct Hijo {
            QString nombre;
            QString texto;
            bool cdata;
        };
        // Attributes must precede the children in the stream, whatever the column
        // order.
        std::vector<std::pair<QString, QString>> atributos;
        std::vector<Hijo> hijos;
        Cursor c = db_->cursor(sql, params);
        while (c.next()) {
            for (int i = 0; i < c.columns().size(); ++i) {
                const QVariant valor = c.value(i);
                // Each column starts from the default code "0". When the alias has a "/" but sets
                // no other code, a number is truncated to its integer digits.
                QString cod = codigo::kDefecto;
                const QString elemento = formatoColumna(c.columns().names().at(i), valor, cod);
                const QString texto = formatearValor(textoValor(valor), cod);
                // Typed values are judged on the formatted text. Only untyped text is upper-cased,
                // and untyped children also pass through recorto.
                const bool valorTipado = leeComoNumero(texto) || leeComoFecha(texto);
                if (elemento.startsWith(QStringLiteral("att"))) {
                    const QString att = elemento.mid(3);
                    const QString v = valorTipado ? texto : mayusculas(texto);
                    // Attributes gather over all rows. A repeated name keeps its first position
                    // and takes the last value.
                    auto it = std::find_if(atributos.begin(), atributos.end(), [&](const auto& a) { return a.first == att; });
                    if (it != atributos.end())
                        it->second = v;
                    else
                        atributos.emplace_back(att, v);
                } else if (valorTipado) {
                    hijos.push_back({elemento, texto, false});
                } else {
                    hijos.push_back({elemento, recorto(mayusculas(texto)), cod == codigo::kCdata});
                }
            }
        }
        for (const auto& [att, v] : atributos)
            doc.atributo(att, v);
        for (const Hijo& h : hijos) {
            doc.inicio(h.nombre);
            if (h.cdata)
                doc.cdata(h.texto);
            else
                doc.texto(h.texto);
            doc.fin();
        }
    }
    if (!dejarAbierto)
        doc.fin();
}

} // namespace velda
