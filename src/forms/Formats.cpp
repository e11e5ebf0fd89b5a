#include "Formats.h"

#include "General.h"
#include "Importe.h"
#include "store/FormaAlmacenada.h"

#include <QRegularExpression>
#include <QVarLengthArray>

#include <charconv>
#include <cmath>

namespace velda {

namespace {
QString sinCerosIzquierda(QString s)
{
    qsizetype i = 0;
    while (i + 1 < s.size() && s[i] == u'0')
        ++i;
    s = s.mid(i);
    return s.isEmpty() ? QStringLiteral("0") : s;
}

// Adds one unit to a string of digits.
QString incremento(QString s)
{
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        if (s[i] == u'9') {
            s[i] = u'0';
        } else {
            s[i] = QChar(s[i].unicode() + 1);
            return s;
        }
    }
    return u'1' + s;
}
} // namespace

bool esNumerico(const QVariant& valor)
{
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

std::optional<Decimal> Decimal::deTexto(const QString& texto)
{
    // Read by hand, not by a pattern: the rules of every address and record ask it, and a
    // pattern's match costs more than the rest of those rules. The form, blanks being
    // \t \n \v \f \r and space: blanks, an optional '-', the whole part (digits, or 1 to 3
    // digits then groups of a point and three digits), an optional ',' and digits, blanks;
    // a whole part or a fraction at least.
    auto blanco = [](QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    const qsizetype n = texto.size();
    qsizetype i = 0;
    while (i < n && blanco(texto[i]))
        ++i;
    Decimal d;
    if (i < n && texto[i] == u'-') {
        d.negativo = true;
        ++i;
    }
    // The whole part runs up to the first character that is neither a digit nor a point.
    const qsizetype desde = i;
    qsizetype puntos = 0;
    while (i < n && (esDigito(texto[i]) || texto[i] == u'.'))
        puntos += texto[i++] == u'.';
    const QStringView entero = QStringView(texto).mid(desde, i - desde);
    if (puntos > 0) {
        // Grouped: 1 to 3 digits, then each point followed by exactly three digits.
        const qsizetype primero = entero.indexOf(u'.');
        if (primero < 1 || primero > 3 || entero.size() != primero + 4 * puntos)
            return std::nullopt;
        for (qsizetype k = primero; k < entero.size(); k += 4)
            if (entero[k] != u'.')
                return std::nullopt;
    }
    QStringView fraccion;
    if (i < n && texto[i] == u',') {
        const qsizetype f = ++i;
        while (i < n && esDigito(texto[i]))
            ++i;
        if (i == f)
            return std::nullopt;
        fraccion = QStringView(texto).mid(f, i - f);
    }
    while (i < n && blanco(texto[i]))
        ++i;
    if (i < n || (entero.isEmpty() && fraccion.isEmpty()))
        return std::nullopt;
    d.entero = sinCerosIzquierda(puntos > 0 ? entero.toString().remove(u'.') : entero.toString());
    d.fraccion = fraccion.toString();
    return d;
}

std::optional<Decimal> Decimal::deValor(const QVariant& valor)
{
    if (valor.isNull())
        return std::nullopt;
    if (!esNumerico(valor))
        return valor.typeId() == QMetaType::QString ? deTexto(valor.toString()) : std::nullopt;
    Decimal d;
    if (valor.typeId() == QMetaType::Double || valor.typeId() == QMetaType::Float) {
        const double v = valor.toDouble();
        if (!std::isfinite(v))
            return std::nullopt;
        QString s = QString::fromStdString(textoDeReal(std::abs(v)));
        d.negativo = v < 0;
        const qsizetype p = s.indexOf(u'.');
        d.entero = sinCerosIzquierda(p < 0 ? s : s.left(p));
        d.fraccion = p < 0 ? QString() : s.mid(p + 1);
    } else if (valor.typeId() == QMetaType::ULongLong || valor.typeId() == QMetaType::ULong) {
        d.entero = QString::number(valor.toULongLong());
    } else {
        const qlonglong v = valor.toLongLong();
        d.negativo = v < 0;
        d.entero = QString::number(v);
        if (d.negativo)
            d.entero.remove(0, 1);
    }
    return d;
}

bool Decimal::esCero() const
{
    if (entero != u"0")
        return false;
    for (QChar c : fraccion)
        if (c != u'0')
            return false;
    return true;
}

Decimal Decimal::absoluto() const
{
    Decimal d = *this;
    d.negativo = false;
    return d;
}

Decimal Decimal::truncado(int decimales) const
{
    Decimal d = *this;
    d.fraccion = fraccion.left(std::max(0, decimales));
    if (d.esCero())
        d.negativo = false;
    return d;
}

Decimal Decimal::redondeado(int decimales) const
{
    decimales = std::max(0, decimales);
    Decimal d = truncado(decimales);
    if (fraccion.size() > decimales && fraccion[decimales] >= u'5') {
        const QString todo = incremento(d.entero + d.fraccion.leftJustified(decimales, u'0'));
        d.entero = sinCerosIzquierda(todo.left(todo.size() - decimales));
        d.fraccion = todo.right(decimales);
        d.negativo = negativo;
    }
    return d;
}

QString Decimal::digitos(int enteros, int decimales) const
{
    return entero.rightJustified(enteros, u'0') + fraccion.left(decimales).leftJustified(decimales, u'0');
}

QString Decimal::texto() const
{
    QString f = fraccion;
    while (f.endsWith(u'0'))
        f.chop(1);
    QString s = (negativo && !esCero() ? QStringLiteral("-") : QString()) + entero;
    return f.isEmpty() ? s : s + u',' + f;
}

std::optional<double> parseNumero(const QString& text)
{
    const auto d = Decimal::deTexto(text);
    if (!d)
        return std::nullopt;
    bool ok = false;
    const double v = (d->fraccion.isEmpty() ? d->entero : d->entero + u'.' + d->fraccion).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return d->negativo ? -v : v;
}

double numeroInicial(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negativo = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        negativo = text[i++] == u'-';
    // Gathered as bytes: the import and the check read several such numbers a record.
    QVarLengthArray<char, 64> num;
    bool punto = false;
    qint64 entero = 0;
    for (; i < n; ++i) {
        const char16_t ch = text[i].unicode();
        if (esDigito(ch)) {
            num.append(char(ch));
            if (num.size() <= 15) // beyond, the general reading takes the number
                entero = entero * 10 + (ch - u'0');
        } else if (ch == u'.' && !punto) {
            punto = true;
            num.append('.');
        } else if (ch != u' ') // blanks inside the number are skipped
            break;
    }
    // Up to 15 digits and no point, the whole number is the double itself: the common case
    // skips the general reading.
    if (!punto && !num.isEmpty() && num.size() <= 15)
        return negativo ? -double(entero) : double(entero);
    double v = 0;
    const auto [fin, ec] = std::from_chars(num.data(), num.data() + num.size(), v);
    if (ec != std::errc() || fin != num.data() + num.size())
        return 0.0;
    return negativo ? -v : v;
}

QString formatNumero(double value, int decimals, bool grouping)
{
    // Through cents-like scaled integers to avoid the binary rounding of 0,5 cases.
    const double factor = std::pow(10.0, decimals);
    const double scaled = std::round(std::abs(value) * factor + 1e-9 * factor);
    const qint64 whole = qint64(scaled / factor);
    const qint64 frac = qint64(scaled - double(whole) * factor);
    QString w = QString::number(whole);
    if (grouping)
        for (qsizetype i = w.size() - 3; i > 0; i -= 3)
            w.insert(i, u'.');
    QString out = w;
    if (decimals > 0)
        out += u',' + QString::number(frac).rightJustified(decimals, u'0');
    return value < 0 && scaled != 0 ? u'-' + out : out;
}

QDate parseFecha(QStringView text, FormaFecha forma)
{
    // Read in one pass: every date of every imported line comes through here.
    const bool importacion = forma == FormaFecha::Importacion;
    int partes[3] = {0, 0, 0}, largos[3] = {0, 0, 0};
    int k = 0;
    QChar sep;
    for (const QChar c : text.trimmed()) {
        if (c == u'/' || (importacion && c == u'-')) {
            if ((!sep.isNull() && c != sep) || ++k > 2)
                return {};
            sep = c;
        } else if (esDigito(c)) {
            if (++largos[k] > 4)
                return {};
            partes[k] = partes[k] * 10 + (c.unicode() - u'0');
        } else {
            return {};
        }
    }
    if (k != 2 || largos[0] == 0 || largos[1] == 0 || largos[0] > 2 || largos[1] > 2)
        return {};
    if (largos[2] != 4 && !(importacion && (largos[2] == 1 || largos[2] == 2)))
        return {};
    int anio = partes[2];
    if (largos[2] <= 2)
        anio += anio < 30 ? 2000 : 1900;
    return QDate(anio, partes[1], partes[0]);
}

namespace {
// Exactly "yyyy-MM-dd" in digits, read by hand: a declaration holds up to 100,000
// records, each with its dates. nullopt when the text has another shape; an
// invalid date when the digits name no real day.
std::optional<QDate> fechaIsoExacta(QStringView s)
{
    if (s.size() != 10 || s[4] != u'-' || s[7] != u'-')
        return std::nullopt;
    int v[3] = {0, 0, 0};
    const int parte[10] = {0, 0, 0, 0, -1, 1, 1, -1, 2, 2};
    for (int i = 0; i < 10; ++i) {
        if (parte[i] < 0)
            continue;
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        v[parte[i]] = v[parte[i]] * 10 + (c - u'0');
    }
    return QDate(v[0], v[1], v[2]);
}
} // namespace

QDate fechaDeValor(const QVariant& valor)
{
    if (valor.isNull())
        return {};
    if (valor.typeId() == QMetaType::QDate)
        return valor.toDate();
    if (valor.typeId() == QMetaType::QDateTime)
        return valor.toDateTime().date();
    // The stored form "yyyy-MM-dd hh:mm:ss" read as a plain date: no time zone
    // involved.
    const QString s = valor.toString().trimmed();
    if (s.size() >= 10 && s[4] == u'-' && s[7] == u'-') {
        const auto exacta = fechaIsoExacta(QStringView(s).left(10));
        const QDate d = exacta ? *exacta : QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            return d;
    }
    return parseFecha(s.section(u' ', 0, 0));
}

QDate fechaIso(QStringView texto)
{
    if (const auto d = fechaIsoExacta(texto))
        return *d;
    return QDate::fromString(texto.toString(), Qt::ISODate);
}

QString formatFecha(const QDate& date)
{
    if (!date.isValid())
        return {};
    if (date.year() < 1 || date.year() > 9999)
        return date.toString(QStringLiteral("dd/MM/yyyy"));
    // By hand: lists, checks and exports write one or two dates a record.
    char16_t t[10] = {u'0', u'0', u'/', u'0', u'0', u'/', u'0', u'0', u'0', u'0'};
    const auto pongo = [&t](int desde, int largo, int valor) {
        for (int i = desde + largo - 1; i >= desde; --i, valor /= 10)
            t[i] = char16_t(u'0' + valor % 10);
    };
    pongo(0, 2, date.day());
    pongo(3, 2, date.month());
    pongo(6, 4, date.year());
    return QString(reinterpret_cast<const QChar*>(t), 10);
}

QDateTime fechaHoraAlmacenada(const QString& texto)
{
    static const QRegularExpression re(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}( \d{2}:\d{2}:\d{2})?$)"));
    return re.match(texto).hasMatch() ? parseDbDateTime(texto) : QDateTime();
}

QDate fechaDeTextoConHora(const QString& texto)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*(\d{1,2}/\d{1,2}/\d{4})(?:\s+\d{1,2}:\d{2}(?::\d{2})?)?\s*$)"));
    const auto m = re.match(texto);
    return m.hasMatch() ? parseFecha(m.captured(1)) : QDate();
}

QString formatFechaHora(const QDateTime& fechaHora)
{
    return fechaHora.time() == QTime(0, 0) ? formatFecha(fechaHora.date()) : fechaHora.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

QString formatFechaCompacta(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")) : QString();
}

} // namespace velda
