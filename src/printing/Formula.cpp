/*
 * Parses the two small languages callers pass to reports. The first is a named formula whose value
 * is folded to plain text while it is parsed. The second is a selection of {table.field} = value
 * conditions joined by "and". Both go through Lector, a cursor over one string: each token reader
 * skips whitespace first, then either consumes its token or reports failure. The public functions
 * reject any text left unread.
 */
#include "Formula.h"

namespace velda::impresion {

namespace {

// A small recursive reader over one text; every method leaves pos_ after what it read.
class Lector {
public:
    explicit Lector(const QString& t) : t_(t) {}

    void blancos()
    {
        while (pos_ < t_.size() && t_[pos_].isSpace())
            ++pos_;
    }
    bool fin()
    {
        blancos();
        return pos_ >= t_.size();
    }
    bool tomo(QChar c)
    {
        blancos();
        if (pos_ < t_.size() && t_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    // The match ignores case but requires a word boundary, so "andx" is not read as "and" followed
    // by "x".
    bool tomoPalabra(QStringView palabra)
    {
        blancos();
        if (QStringView(t_).mid(pos_, palabra.size()).compare(palabra, Qt::CaseInsensitive) != 0)
            return false;
        const qsizetype after = pos_ + palabra.size();
        if (after < t_.size() && (t_[after].isLetterOrNumber() || t_[after] == u'_'))
            return false;
        pos_ = after;
        return true;
    }
    std::optional<QString> identificador()
    {
        blancos();
        const qsizetype start = pos_;
        while (pos_ < t_.size() && (t_[pos_].isLetterOrNumber() || t_[pos_] == u'_'))
            ++pos_;
        // A leading digit is refused, so "12" is read as a number and never as a name.
        if (pos_ == start || t_[start].isDigit())
            return std::nullopt;
        return t_.mid(start, pos_ - start);
    }
    std::optional<QString> literal()
    {
        blancos();
        if (pos_ >= t_.size() || (t_[pos_] != u'\'' && t_[pos_] != u'"'))
            return std::nullopt;
        const QChar q = t_[pos_++];
        QString out;
        while (pos_ < t_.size()) {
            const QChar c = t_[pos_++];
            if (c != q) {
                out += c;
                continue;
            }
            // Two quote marks in a row stand for one: 'it''s' reads as it's.
            if (pos_ < t_.size() && t_[pos_] == q) { // doubled quote
                out += q;
                ++pos_;
                continue;
            }
            return out;
        }
        return std::nullopt; // unterminated
    }
    std::optional<qlonglong> numero()
    {
        blancos();
        const qsizetype start = pos_;
        if (pos_ < t_.size() && t_[pos_] == u'-')
            ++pos_;
        while (pos_ < t_.size() && t_[pos_].isDigit())
            ++pos_;
        bool ok = false;
        const qlonglong v = t_.mid(start, pos_ - start).toLongLong(&ok);
        // A lone "-" or a missing digit fails to convert; the position is put back so another
        // reader can try the same spot.
        if (!ok) {
            pos_ = start;
            return std::nullopt;
        }
        return v;
    }
    // Literals are tried first, then toText, then numbers. toText only groups, since every term
    // already yields text.
    std::optional<QString> termino()
    {
        if (auto l = literal())
            return l;
        if (tomoPalabra(u"toText")) {
            if (!tomo(u'('))
                return std::nullopt;
            auto e = expresion();
            if (!e || !tomo(u')'))
                return std::nullopt;
            return e;
        }
        // The number is rewritten in canonical form, so "007" becomes "7" and "-0" becomes "0".
        if (auto n = numero())
            return QString::number(*n);
        return std::nullopt;
    }
    std::optional<QString> expresion()
    {
        auto acc = termino();
        if (!acc)
            return std::nullopt;
        // Terms are joined as text: 'N' + 5 gives "N5".
        while (tomo(u'+')) {
            auto t = termino();
            if (!t)
                return std::nullopt;
            *acc += *t;
        }
        return acc;
    }

private:
    const QString& t_;
    qsizetype pos_ = 0;
};

} // namespace

std::optional<Formula> leoFormula(const QString& texto)
{
    Lector l(texto);
    auto nombre = l.identificador();
    if (!nombre || !l.tomo(u'='))
        return std::nullopt;
    auto valor = l.expresion();
    // Anything left after the expression, such as a trailing "+", makes the whole formula invalid.
    if (!valor || !l.fin())
        return std::nullopt;
    return Formula{*nombre, *valor};
}

std::optional<std::vector<Condicion>> leoSeleccion(const QString& texto)
{
    std::vector<Condicion> out;
    Lector l(texto);
    // A blank text is an empty selection, not an error.
    if (l.fin())
        return out;
    do {
        if (!l.tomo(u'{'))
            return std::nullopt;
        auto tabla = l.identificador();
        if (!tabla || !l.tomo(u'.'))
            return std::nullopt;
        auto campo = l.identificador();
        if (!campo || !l.tomo(u'}') || !l.tomo(u'='))
            return std::nullopt;
        QVariant valor;
        if (auto s = l.literal())
            valor = *s;
        else if (auto n = l.numero())
            valor = *n;
        else
            return std::nullopt;
        out.push_back({*tabla, *campo, valor});
    } while (l.tomoPalabra(u"and"));
    if (!l.fin())
        return std::nullopt;
    return out;
}

} // namespace velda::impresion
