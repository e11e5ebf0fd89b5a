/*
 * Entry widgets for the detail screens, each a QLineEdit set up in its constructor with an object
 * name, a validator or input mask, and, where needed, a check or reformat tied to editingFinished.
 * Number entries keep the digits as typed and reshape them when the field is left. Date and CUIT
 * entries go through the shared parse and format helpers and expose FieldWidget values that are
 * null when nothing is typed.
 */
#include "Entradas.h"

#include "forms/General.h"
#include "forms/Validacion.h"
#include "forms/ui/MsgLib.h"

#include <QRegularExpressionValidator>
#include <QValidator>

namespace velda::detalle::ui {

namespace {
// The name key filter as a validator, so typed and pasted text pass it alike.
class ValidadorNombre : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        // Each character passes through filtroNombre, which returns 0 to refuse it or else the
        // code to put in its place, so the input is rewritten in place. One refused character
        // makes the whole text Invalid, so a paste holding one is rejected entirely.
        for (QChar& ch : input) {
            const int c = filtroNombre(ch.unicode());
            if (c == 0)
                return Invalid;
            ch = QChar(char16_t(c));
        }
        return Acceptable;
    }
};
} // namespace

EntradaTexto::EntradaTexto(const QString& name, int maxLength, bool filtro, QWidget* parent) : QLineEdit(parent)
{
    setObjectName(name);
    setMaxLength(maxLength);
    if (filtro)
        setValidator(new ValidadorNombre(this));
}

EntradaNumero::EntradaNumero(const QString& name, int maxDigitos, int relleno, int decimales, QWidget* parent)
    : QLineEdit(parent), relleno_(relleno), decimales_(decimales)
{
    setObjectName(name);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // With decimals the pattern leaves room for thousand dots, maxDigitos / 3 extra characters.
    // For example, 8 digits and 2 decimals give [0-9.]{0,10}(,[0-9]{0,2})?. No max length is set
    // on this branch; the pattern alone bounds the text.
    if (decimales > 0) {
        setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9.]{0,%1}(,[0-9]{0,%2})?").arg(maxDigitos + maxDigitos / 3).arg(decimales)), this));
    } else {
        setMaxLength(maxDigitos);
        setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(maxDigitos)), this));
    }
    connect(this, &QLineEdit::editingFinished, this, &EntradaNumero::formateo);
}

std::optional<qint64> EntradaNumero::valor() const
{
    const QString t = text().trimmed();
    // An empty field is nullopt, which callers can tell apart from a typed 0.
    if (t.isEmpty())
        return std::nullopt;
    return t.toLongLong();
}

std::optional<Cents> EntradaNumero::importe() const
{
    const QString t = text().trimmed();
    if (t.isEmpty())
        return std::nullopt;
    return parseImporte(t);
}

void EntradaNumero::setValor(std::optional<qint64> v)
{
    setText(v ? QString::number(*v) : QString());
    // The value is formatted at once, so it looks as it would after leaving the field: 7 with
    // relleno 4 shows 0007.
    formateo();
}

void EntradaNumero::setImporte(std::optional<Cents> v) { setText(v ? formatImporte(*v, decimales_) : QString()); }

void EntradaNumero::formateo()
{
    const QString t = text().trimmed();
    if (t.isEmpty())
        return;
    if (decimales_ > 0) {
        // Text that parseImporte cannot read is left as typed.
        if (const auto c = parseImporte(t))
            setText(formatImporte(*c, decimales_));
        return;
    }
    // This is checked before the padding, so a 0 empties the field instead of showing 0000.
    if (vaciaEnCero_ && t.toLongLong() == 0) {
        clear();
        return;
    }
    if (relleno_ > 0)
        setText(QStringLiteral("%1").arg(t.toLongLong(), relleno_, 10, QChar(u'0')));
}

EntradaFecha::EntradaFecha(const QString& name, QWidget* parent) : QLineEdit(parent)
{
    setObjectName(name);
    setInputMask(QStringLiteral("00/00/0000;_"));
    setAlignment(Qt::AlignCenter);
    connect(this, &QLineEdit::editingFinished, this, [this] {
        const QDate d = fecha();
        // Only a valid date before 1900-01-01 is cleared with the message; an empty or unreadable
        // date passes this check untouched.
        if (d.isValid() && d < QDate(1900, 1, 1)) {
            clear();
            msg::showError(window(), QStringLiteral("La fecha ingresada no alcanza el mínimo permitido"), this);
        }
    });
}

QDate EntradaFecha::fecha() const { return parseFecha(text()); }
void EntradaFecha::setFecha(const QDate& d)
{
    if (d.isValid())
        setText(formatFecha(d));
    else
        clear();
}
QVariant EntradaFecha::fieldValue() const
{
    const QDate d = fecha();
    // An empty or unreadable date gives a null QVariant rather than an invalid QDate.
    return d.isValid() ? QVariant(d) : QVariant();
}
void EntradaFecha::setFieldValue(const QVariant& v) { setFecha(v.isNull() ? QDate() : v.toDate()); }
// The default goes through parseFecha, so a default that is not a date leaves the field empty.
void EntradaFecha::applyDefault(const QString& def) { setFecha(parseFecha(def)); }
bool EntradaFecha::hasValue() const { return fecha().isValid(); }

EntradaCuit::EntradaCuit(const QString& name, QWidget* parent) : QLineEdit(parent)
{
    setObjectName(name);
    setInputMask(QStringLiteral("99-99999999-9;_"));
    connect(this, &QLineEdit::editingFinished, this, &EntradaCuit::controlo);
}

// The mask's separators stay in the text even when nothing is typed, so emptiness is judged by the
// digits alone.
QString EntradaCuit::cuit() const { return soloDigitos(text()).isEmpty() ? QString() : text(); }
void EntradaCuit::setCuit(const QString& t)
{
    // Accepts digits with or without separators; formatCuit lays the digits out in the mask's
    // shape.
    const QString d = soloDigitos(t);
    if (d.isEmpty())
        clear();
    else
        setText(formatCuit(d));
}

void EntradaCuit::setAceptacion(bool extPF, bool extPJ, bool nacPF, bool nacPJ)
{
    flags_[0] = extPF;
    flags_[1] = extPJ;
    flags_[2] = nacPF;
    flags_[3] = nacPJ;
}

void EntradaCuit::controlo()
{
    const QString d = soloDigitos(text());
    if (d.isEmpty())
        return;
    // Needs exactly 11 digits that also pass validarCuit; a partly typed CUIT is cleared along
    // with the message.
    if (d.size() != 11 || !validarCuit(d)) {
        clear();
        msg::showError(window(), QStringLiteral("El número de documento ingresado es incorrecto."), this);
    }
}

QVariant EntradaCuit::fieldValue() const
{
    const QString c = cuit();
    return c.isEmpty() ? QVariant() : QVariant(c);
}
void EntradaCuit::setFieldValue(const QVariant& v) { setCuit(v.toString()); }
void EntradaCuit::applyDefault(const QString& def) { setCuit(def); }
bool EntradaCuit::hasValue() const { return !cuit().isEmpty(); }

} // namespace velda::detalle::ui
