/*
 * Text helpers for digit strings and name fields, plus the declaration-key condition and checks,
 * window placement and report-formula quoting. The name filter is a 256-entry table built on the
 * first call. primerCaracterNoNombre, nombreValido and comoNombre all go through filtroNombre, so
 * what a field accepts, what a check refuses and how a text is upper-cased always agree.
 */
#include "General.h"

#include "store/Error.h"
#include "store/FormaAlmacenada.h"

#include <QDir>
#include <QStandardPaths>

#include <algorithm>
#include <array>

namespace velda {

QString soloDigitos(const QString& text)
{
    // Written in place: appending character by character costs ten times as much,
    // and the import calls this many times a line. Digits alone are kept as they are.
    if (todoDigitos(text))
        return text;
    // The buffer is as long as the input, which bounds the digit count; only the written prefix is
    // kept.
    QString out(text.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (QChar ch : text)
        if (esDigito(ch))
            *d++ = ch;
    // "a-1b2" advances d by two, so the text is cut to "12".
    out.truncate(d - out.constData());
    return out;
}

bool todoDigitos(QStringView texto)
{
    // An empty text gives true, because all_of over an empty range is true.
    return std::all_of(texto.begin(), texto.end(), esDigito);
}

bool cifrasExactas(QStringView texto)
{
    // Fifteen nines (999999999999999) is below 2^53, so a double holds any such number exactly.
    return !texto.isEmpty() && texto.size() <= 15 && todoDigitos(texto);
}

int filtroNombre(int keyCode)
{
    // Worked out once: every name typed and every name of an imported file goes through here.
    static const std::array<unsigned char, 256> filtro = [] {
        std::array<unsigned char, 256> f{};
        // k stops at 254, so entry 255 stays 0 and that key is always refused.
        for (int k = 0; k < 255; ++k) { // ÿ has no Latin-1 upper case
            // Upper case within Latin-1, which matches code page 1252 for letters.
            const int c = QChar(char16_t(k)).toUpper().unicode();
            const bool allowed = c == 32 || c == 35 || (c >= 38 && c <= 41) || (c >= 44 && c <= 59) || (c >= 64 && c <= 90) || c == 92 ||
                                 c == 95 || c == 193 || c == 201 || c == 205 || c == 209 || c == 211 || c == 218 || c == 220;
            f[size_t(k)] = allowed ? static_cast<unsigned char>(c) : 0;
        }
        return f;
    }();
    // Codes outside 0..255 give 0, so every character beyond Latin-1 is refused.
    return keyCode < 0 || keyCode > 255 ? 0 : filtro[size_t(keyCode)];
}

qsizetype primerCaracterNoNombre(const QString& text)
{
    // Returns -1 both for an empty text and when every character passes.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (filtroNombre(text[i].unicode()) == 0)
            return i;
    return -1;
}

bool nombreValido(const QString& text, QChar* firstBad)
{
    const qsizetype i = primerCaracterNoNombre(text);
    // firstBad is written only on failure and left untouched when the text is valid.
    if (i >= 0 && firstBad)
        *firstBad = text[i];
    return i < 0;
}

QString comoNombre(const QString& text)
{
    QString r = text;
    // A character the filter drops keeps its original form, so a later nombreValido still finds
    // and reports it.
    for (QChar& ch : r)
        if (const int c = filtroNombre(ch.unicode()))
            ch = QChar(char16_t(c));
    return r;
}

Condition condicionDeclaracion(const DeclarationKey& key, const QString& tabla)
{
    // %1 appears in every column, so one arg call prefixes all six: "t." gives "t.cuit=? and
    // t.Actividad=? …". The bound values follow the placeholders in the same order.
    const QString p = tabla.isEmpty() ? QString() : tabla + u'.';
    return Condition{
        QStringLiteral("%1cuit=? and %1Actividad=? and %1Dj_Anio=? and %1Dj_Periodo=? and %1Dj_TipoDj=? and %1Dj_NroRectif=?").arg(p),
        {key.cuit, key.actividad, key.anio, key.periodo, key.tipo, key.rectif}};
}

void exijoClaveValida(const DeclarationKey& key)
{
    // A rectification needs a number from 1 to 32767; every other type must carry exactly 0.
    if (key.tipo == kTipoRectificativa) {
        if (key.rectif < 1 || key.rectif > 32767)
            throw ErrorDeCampo(declaracion::kRectifInvalida, declaracion::Campo::Rectif);
    } else if (key.rectif != 0) {
        throw ErrorDeCampo(QStringLiteral("Sólo una declaración jurada Rectificativa lleva número de rectificativa."),
                           declaracion::Campo::Rectif);
    }
}

void exijoDeclaracionConDetalle(const DeclarationKey& key)
{
    if (key.tipo == kTipoMultas)
        throw Error::rule(kSoloMultas);
}

QPoint centroVentana(const QRect& screen, const QSize& window, int horizontal, int vertical)
{
    // Divisors below 1 are raised to 1, which avoids a division by zero. For example, a width of
    // 1920, a window of 800 and a divisor of 2 put the window at left + 560.
    return QPoint(screen.left() + (screen.width() - window.width()) / std::max(1, horizontal),
                  screen.top() + (screen.height() - window.height()) / std::max(1, vertical));
}

} // namespace velda

namespace velda {

QString asignoFormula(const QString& nombreFormula, const QString& valor)
{
    QString quoted;
    quoted.reserve(valor.size());
    // Each quote closes the literal, appends toText of that quote and reopens the literal: O'Brien
    // becomes ='O'+toText("'")+'Brien'.
    for (const QChar c : valor) {
        if (c == u'\'')
            quoted += QStringLiteral("'+toText(\"'\")+'");
        else if (c == u'"')
            quoted += QStringLiteral("'+toText('\"')+'");
        else
            quoted += c;
    }
    return nombreFormula + QStringLiteral("='") + quoted + u'\'';
}

} // namespace velda
