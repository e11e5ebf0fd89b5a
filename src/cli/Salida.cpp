/*
 * Renders listed records in the program-readable forms chosen by --format. Listado writes the
 * header or opening bracket on construction and one record per fila call. It closes a JSON array
 * in its destructor, so JSON output is complete only once the Listado is destroyed. json() and
 * plano() convert each Valor alternative: empty becomes null or an empty field, amounts use a
 * decimal point, and invalid dates become null or empty. Text is escaped per form: JSON string
 * escapes, CSV quoting, and tabs and line ends turned into spaces for TSV.
 */
#include "Salida.h"

#include "Cli.h"

namespace velda::cli {

namespace {

// The amount as a decimal number with a point: 1520.5, -3.1, 0.0.
QString importeCrudo(Importe i)
{
    // Importe::texto is asked for one decimal with its second argument false, and any comma it
    // yields becomes a point.
    return i.texto(1, false).replace(u',', u'.');
}

QString textoJson(const QString& s)
{
    QString r = QStringLiteral("\"");
    for (QChar c : s) {
        switch (c.unicode()) {
        case u'"':
            r += QStringLiteral("\\\"");
            break;
        case u'\\':
            r += QStringLiteral("\\\\");
            break;
        case u'\n':
            r += QStringLiteral("\\n");
            break;
        case u'\r':
            r += QStringLiteral("\\r");
            break;
        case u'\t':
            r += QStringLiteral("\\t");
            break;
        default:
            if (c.unicode() < 0x20)
                r += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
            else
                r += c;
        }
    }
    return r + u'"';
}

QString json(const Valor& v)
{
    return std::visit(
        [](const auto& x) -> QString {
            using T = std::decay_t<decltype(x)>;
            // Each branch matches one alternative of Valor; the final else covers bool, the only
            // one left.
            if constexpr (std::is_same_v<T, std::monostate>)
                return QStringLiteral("null");
            else if constexpr (std::is_same_v<T, QString>)
                return textoJson(x);
            else if constexpr (std::is_same_v<T, qint64>)
                return QString::number(x);
            else if constexpr (std::is_same_v<T, Importe>)
                return importeCrudo(x);
            else if constexpr (std::is_same_v<T, QDate>)
                return x.isValid() ? textoJson(x.toString(Qt::ISODate)) : QStringLiteral("null");
            else
                return x ? QStringLiteral("true") : QStringLiteral("false");
        },
        v);
}

QString plano(const Valor& v)
{
    return std::visit(
        [](const auto& x) -> QString {
            using T = std::decay_t<decltype(x)>;
            // No quoting happens here, because tsv() and csv() apply it per format. Empty values
            // and invalid dates become an empty field.
            if constexpr (std::is_same_v<T, std::monostate>)
                return QString();
            else if constexpr (std::is_same_v<T, QString>)
                return x;
            else if constexpr (std::is_same_v<T, qint64>)
                return QString::number(x);
            else if constexpr (std::is_same_v<T, Importe>)
                return importeCrudo(x);
            else if constexpr (std::is_same_v<T, QDate>)
                return x.isValid() ? x.toString(Qt::ISODate) : QString();
            else
                return x ? QStringLiteral("true") : QStringLiteral("false");
        },
        v);
}

// A tab-separated field holds no tab and no line end.
QString tsv(QString s)
{
    // Replaced rather than escaped, so "a\tb" becomes "a b" and a field can never split a row.
    for (QChar& c : s)
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    return s;
}

// RFC 4180: quoted when it holds the separator, a quote or a line end.
QString csv(const QString& s)
{
    // Only a comma, a quote, CR or LF triggers quoting. For example, a"b becomes "a""b" inside
    // quotes.
    if (!s.contains(u',') && !s.contains(u'"') && !s.contains(u'\n') && !s.contains(u'\r'))
        return s;
    return u'"' + QString(s).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

} // namespace

Formato formatoDeOpciones(const Options& opt)
{
    // Only the exact, case-sensitive strings tsv, csv and json are accepted.
    if (!opt.has(QStringLiteral("format")))
        return Formato::Tabla;
    const QString f = opt.value(QStringLiteral("format"));
    if (f == u"tsv")
        return Formato::Tsv;
    if (f == u"csv")
        return Formato::Csv;
    if (f == u"json")
        return Formato::Json;
    throw ErrorDeUso(QStringLiteral("--format debe ser tsv, csv o json."));
}

Listado::Listado(QTextStream& out, Formato formato, QStringList columnas) : out_(out), formato_(formato), columnas_(std::move(columnas))
{
    if (formato_ == Formato::Json)
        out_ << "[";
    else
        out_ << columnas_.join(formato_ == Formato::Csv ? u',' : u'\t') << "\n";
}

Listado::~Listado()
{
    // With rows, the closing bracket goes on its own line. With none, the output is just "[]" and
    // a newline.
    if (formato_ == Formato::Json)
        out_ << (filas_ ? "\n]\n" : "]\n");
}

void Listado::fila(const std::vector<Valor>& valores)
{
    if (formato_ == Formato::Json) {
        // A comma precedes every object but the first, so the array stays valid. Keys come from
        // the columns by position, and columnas_.value gives an empty key when there are more
        // values than columns.
        out_ << (filas_ ? ",\n{" : "\n{");
        for (size_t i = 0; i < valores.size(); ++i)
            out_ << (i ? ", " : "") << textoJson(columnas_.value(qsizetype(i))) << ": " << json(valores[i]);
        out_ << "}";
    } else {
        for (size_t i = 0; i < valores.size(); ++i) {
            const QString t = plano(valores[i]);
            out_ << (i ? (formato_ == Formato::Csv ? "," : "\t") : "") << (formato_ == Formato::Csv ? csv(t) : tsv(t));
        }
        out_ << "\n";
    }
    // filas_ counts rows in both forms but is read only by the JSON branches.
    ++filas_;
}

} // namespace velda::cli
