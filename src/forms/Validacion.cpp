/*
 * Checks and formats values typed into the forms, and builds the Spanish messages shown when one
 * is refused. validarCuit and formatCuit handle CUIT numbers, teclaNumerica filters each key of a
 * number entry that uses a decimal comma, the character functions find and show what a
 * presentation document cannot hold, and flagValue reads stored flags written in several forms.
 * The only state is function-local constants built on first use.
 */
#include "Validacion.h"

#include "Formats.h"
#include "General.h"

#include <QRegularExpression>

#include <algorithm>

namespace velda {

bool validarCuit(const QString& text)
{
    // Looked at in place: the check of a declaration asks it a few times a record.
    const QStringView t = QStringView(text).trimmed();
    static const QStringList prefixes = {QStringLiteral("20"), QStringLiteral("23"), QStringLiteral("24"), QStringLiteral("27"),
                                         QStringLiteral("30"), QStringLiteral("33"), QStringLiteral("34")};
    if (!prefixes.contains(t.left(2)) || t.mid(2, 8) == u"0")
        return false;
    static const int weights[11] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2, 1};
    // Weighted sum over the first 11 positions, with the last weighted 1 so the check digit
    // completes it; the CUIT is accepted when the sum is a multiple of 11, and non-digit
    // characters add nothing.
    int sum = 0;
    for (int i = 0; i < 11; ++i) {
        const QChar c = i < t.size() ? t.at(i) : QChar(u'0');
        if (esDigito(c))
            sum += weights[i] * (c.unicode() - u'0');
    }
    return sum % 11 == 0;
}

bool caracterAdmitido(char32_t c)
{
    // Printable ASCII and the printable Latin-1 upper half; C0, DEL and C1 controls fall outside.
    // Example: 'ñ' (0xF1) passes, a tab (0x09) does not.
    return (c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF);
}

qsizetype primerCaracterNoAdmitido(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!caracterAdmitido(text[i].unicode()))
            return i;
    return -1;
}

QString muestroCaracter(const QString& text, qsizetype pos)
{
    char32_t c = text[pos].unicode();
    QString shown(text[pos]);
    // A character beyond the basic plane arrives as two halves: name the whole of it.
    if (text[pos].isHighSurrogate() && pos + 1 < text.size() && text[pos + 1].isLowSurrogate()) {
        c = QChar::surrogateToUcs4(text[pos], text[pos + 1]);
        shown = text.mid(pos, 2);
    }
    // Controls and lone surrogate halves cannot be printed in a message, so their code is given
    // instead: a tab becomes "código 9".
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || (text[pos].isSurrogate() && shown.size() == 1))
        return QStringLiteral("código %1").arg(quint32(c));
    return shown;
}

QString mensajeRango(std::optional<double> minimo, std::optional<double> maximo, int decimales)
{
    if (minimo && maximo)
        return QStringLiteral("El valor debe estar entre %1 y %2.")
            .arg(formatNumero(*minimo, decimales, false), formatNumero(*maximo, decimales, false));
    if (minimo)
        return QStringLiteral("El valor no puede ser menor que %1.").arg(formatNumero(*minimo, decimales, false));
    return QStringLiteral("El valor no puede ser mayor que %1.").arg(formatNumero(maximo.value_or(0), decimales, false));
}

QString mensajeLargo(const QString& etiqueta, int largo)
{
    return QStringLiteral("El campo %1 admite hasta %2 caracteres.").arg(etiqueta).arg(largo);
}

QString mensajeCaracter(const QString& etiqueta, const QString& caracter)
{
    return QStringLiteral("El campo %1 contiene un caracter no válido: '%2'.").arg(etiqueta, caracter);
}

QString mensajeDecimales(const QString& etiqueta, int decimales)
{
    // Only decimales 1 gets the singular text; any other count gets the plural "hasta N
    // decimales".
    return QStringLiteral("El campo %1 admite ").arg(etiqueta) +
           (decimales == 1 ? QStringLiteral("un solo decimal.") : QStringLiteral("hasta %1 decimales.").arg(decimales));
}

QString mensajeDigitos(const QString& etiqueta)
{
    return QStringLiteral("El campo %1 admite sólo dígitos.").arg(etiqueta);
}

bool emailValido(const QString& address)
{
    static const QRegularExpression re(QStringLiteral(R"(^[^@\s]+@[^@\s.]+(\.[^@\s.]+)+$)"));
    const QString a = address.trimmed();
    return a.isEmpty() || re.match(a).hasMatch();
}

QString formatCuit(const QString& text)
{
    // Text with other than 11 digits comes back only trimmed; with 11, every non-digit is dropped,
    // so "30.71234567.1" also becomes 30-71234567-1.
    if (std::count_if(text.begin(), text.end(), esDigito) != 11)
        return text.trimmed();
    // 99-99999999-9, written in one piece: the check and the export ask it once a record.
    QString out(13, Qt::Uninitialized);
    QChar* o = out.data();
    int k = 0;
    for (QChar c : text) {
        if (!esDigito(c))
            continue;
        if (k == 2 || k == 10)
            *o++ = u'-';
        *o++ = c;
        ++k;
    }
    return out;
}

std::optional<TeclaResult> teclaNumerica(const QString& text, int selStart, int selLength, int key, int maxInt, int maxDec)
{
    const int len = int(text.size());
    const int p = std::clamp(selStart, 0, len);
    const int l = std::clamp(selLength, 0, len - p);
    const bool back = key == kBackspace;
    const QString k = QChar(char16_t(key));
    QString out;
    int caret = 0;
    if (l == len) {
        out = k;
        caret = 1;
    } else {
        if (p == len) {
            out = back ? (len < 2 ? QString() : text.left(len - 1)) : text + k;
        } else if (p > 0) {
            out = back ? text.left(p - 1) + text.mid(p + l) : text.left(p) + k + text.mid(p + l);
        } else {
            // At the start a typed key replaces what is selected there, as inside.
            out = back ? text.mid(l) : k + text.mid(l);
        }
        // The caret lands after the typed key, or one place left after Backspace, kept inside the
        // new text.
        caret = std::clamp(back ? p - 1 : p + 1, 0, int(out.size()));
    }

    // The separator is the Argentine comma, whatever the machine says.
    int intDigits = 0, decDigits = 0, separators = 0;
    // The candidate text is counted, not the key alone: with maxInt 3 and maxDec 2, typing 3 at
    // the end of "12,5" gives "12,53" (2 integer and 2 decimal digits), accepted with caret 5,
    // while one more digit makes 3 decimals and is refused.
    for (QChar c : out) {
        if (esDigito(c))
            (separators ? decDigits : intDigits)++;
        else if (c == u',')
            ++separators;
        else
            return std::nullopt;
    }
    if (intDigits > maxInt || decDigits > maxDec || separators > 1 || (maxDec == 0 && separators > 0))
        return std::nullopt;
    return TeclaResult{out, caret};
}

bool flagValue(const QVariant& v)
{
    if (v.isNull())
        return false;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::QString: {
        const QString s = v.toString().trimmed().toLower();
        bool ok = false;
        // Numeric text is judged by its value, so "-1" and "1" are true and "0" is false; other
        // text must be one of the listed yes words, compared in lower case.
        const double n = s.toDouble(&ok);
        if (ok)
            return n != 0;
        return s == u"true" || s == u"si" || s == u"sí" || s == u"yes" || s == u"verdadero";
    }
    default:
        // Numbers and other types are true when nonzero, so an engine's -1 reads as true.
        return v.toDouble() != 0;
    }
}

} // namespace velda
