/*
 * Implements the line entries of the screens: a base entry that readies masked input on focus and
 * click, a text or number entry with its own validator and mask formatting, CUIT and date entries
 * built on input masks, an e-mail entry, and the switch between a number entry and a CUIT entry
 * driven by a document type list. Numbers are typed without grouping points (editForm strips them
 * on focus in) and re-shown through the mask on focus out (reformat). The CUIT and date entries
 * check themselves on a zero-delay timer once the focus has settled, unless it went to a
 * cancel-like button or to the companion widget. The validator records a refusal caused by surplus
 * decimals, and the entry's inputRejected handler reads that record to queue the message.
 */
#include "Entries.h"

#include "MsgLib.h"
#include "forms/General.h"
#include "forms/Tag.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QValidator>

#include <algorithm>
#include <cmath>

namespace velda {

namespace {

// Where the focus went decides whether leaving an entry checks it: a cancel or
// exit button must not trap the user, an accept button runs the same check
// itself (one message per refusal), and the entry's companion (the document
// type box beside a number) stays reachable so the user can change the type.
bool checkOnLeavingTo(QWidget* next, QWidget* companion)
{
    // No widget holds the focus now (for example the application lost it), so the check runs.
    if (!next)
        return true;
    // The companion itself or any widget inside it, such as the parts of a combo box, leaves the
    // entry unchecked.
    if (companion && (next == companion || companion->isAncestorOf(next)))
        return false;
    // Only buttons can skip the check; any other widget receiving the focus lets it run.
    auto* b = qobject_cast<QAbstractButton*>(next);
    if (!b)
        return true;
    // A button tagged CAN, or whose ACC value is C, S or O, skips the check; every other button
    // lets it run.
    const Tag tag(tagOf(b));
    const QString acc = tag.value(QStringLiteral("ACC")).trimmed();
    return !(tag.has(QStringLiteral("CAN")) || acc == u"C" || acc == u"S" || acc == u"O");
}

// Runs the entry's check once the focus has settled elsewhere. The focus
// widget is already the new one while the focus-out event is delivered.
template <typename Entry> void checkAfterLeaving(Entry* entry, QFocusEvent* e, QWidget* companion)
{
    // Another window activating or a popup opening is not leaving the entry: the focus comes back
    // later, and a message here would appear while the user works elsewhere.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
        return;
    // During the focus-out event, QApplication::focusWidget() is already the widget receiving the
    // focus.
    if (!checkOnLeavingTo(QApplication::focusWidget(), companion))
        return;
    // The guard turns null if the entry is destroyed before the deferred call runs, for example
    // when its screen closes.
    QPointer<Entry> guard(entry);
    // A zero delay runs the check after the event loop finishes delivering the focus change.
    QTimer::singleShot(0, entry, [guard] {
        // Skips the check when the focus came back to the entry meanwhile, or when the entry was
        // disabled or hidden, as configuroDocumento does on a type change.
        if (!guard || guard->hasFocus() || !guard->isEnabled() || !guard->isVisible())
            return;
        guard->validar();
    });
}

// Where typing goes in a masked entry: its first blank place (the whole text
// selected when none is left), so that the first key typed is never lost.
void readyForTyping(QLineEdit* e)
{
    // '_' is the blank character of the input masks set in the CuitEdit and DateEdit constructors;
    // displayText shows the blanks. Example: "02/05/____" puts the caret at index 6.
    const qsizetype blank = e->displayText().indexOf(u'_');
    if (blank >= 0) {
        e->deselect();
        e->setCursorPosition(int(blank));
    } else {
        // A fully typed entry is selected whole, so the next key replaces it instead of being
        // refused by the full mask.
        e->selectAll();
    }
}

// A click past the typed part of a masked entry would leave the caret where no
// key can land; it goes back to the first blank place.
void backToFirstBlank(QLineEdit* e)
{
    const qsizetype blank = e->displayText().indexOf(u'_');
    // A selection made by dragging is kept; only a bare caret past the first blank moves. Example:
    // a click at index 9 of "02/05/____" brings the caret back to 6.
    if (blank >= 0 && e->cursorPosition() > blank && !e->hasSelectedText())
        e->setCursorPosition(int(blank));
}

void readyAfterFocus(QLineEdit* e, QFocusEvent* ev)
{
    switch (ev->reason()) {
    case Qt::MouseFocusReason:
        // ClicDeEntrada::presion calls readyForTyping after the press has placed the caret, so
        // doing it here would be undone by that press.
        break; // readied once the click is handled
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        // A window opening or coming back: keep what the user left, unless the
        // caret sits where typing cannot land.
        backToFirstBlank(e);
        break;
    default:
        readyForTyping(e);
        break;
    }
}

// Masks use '#', '0', ',' for grouping and '.' for decimals; "###,###,###,##0.0" is numeric, while
// "##-########-#" is not because of its dashes. An empty mask is not numeric.
bool isNumericMask(const QString& mask)
{
    if (mask.isEmpty())
        return false;
    for (QChar c : mask)
        if (c != u'#' && c != u'0' && c != u',' && c != u'.')
            return false;
    return true;
}

// A placeholder mask ("##-########-#"): digits in the # / 0 / 9 places, the rest literal.
QString fillTemplate(const QString& mask, const QString& digits)
{
    // Unlike isNumericMask, '9' also counts as a digit place here.
    int places = 0;
    for (QChar c : mask)
        if (c == u'#' || c == u'0' || c == u'9')
            ++places;
    // The digit count must match the places exactly, otherwise the empty result tells callers to
    // fall back. Example: "##-########-#" has 11 places and turns "12345678901" into
    // "12-34567890-1".
    if (places != digits.size())
        return {};
    QString out;
    int i = 0;
    for (QChar c : mask)
        out += (c == u'#' || c == u'0' || c == u'9') ? digits.at(i++) : c;
    return out;
}

QString nines(int count)
{
    // Example: nines(8) is "99999999", which configuroDocumento turns into the number entry's
    // maximum.
    return QString(count, u'9');
}

class NumberValidator : public QValidator {
public:
    // The box becomes the validator's parent, so Qt deletes the validator with the box; the
    // const_cast exists because QValidator takes a non-const parent.
    explicit NumberValidator(const ValidTextBox* box) : QValidator(const_cast<ValidTextBox*>(box)), box_(box) {}

    // The last text refused was a number with more decimals than the entry takes.
    bool decimalesDeMas() const { return decimalesDeMas_; }

    // Reads the box's settings on every call, so changes to type, decimals, mask or maximum apply
    // without a new validator. Input is the edit form: a comma for decimals and no grouping
    // points.
    State validate(QString& input, int&) const override
    {
        // Reset on each call, so the flag describes only the latest refused text.
        decimalesDeMas_ = false;
        // An empty entry is accepted so the user can erase everything.
        if (input.isEmpty())
            return Acceptable;
        const bool decimal = box_->dataType() == ValidTextBox::Decimal;
        QString t = input;
        // A leading minus is allowed only when a negative minimum is set; otherwise the '-' is
        // refused as a non-digit.
        const bool negative = t.startsWith(u'-') && box_->minValue() && *box_->minValue() < 0;
        if (negative)
            t.remove(0, 1);
        int intDigits = 0, decDigits = 0, separators = 0;
        for (QChar c : t) {
            // Digits before the comma count as integer digits, those after it as decimals.
            // Example: "1234,56" with decimals 1 gives 4 and 2, so the decimal-excess flag is set
            // and the text refused.
            if (esDigito(c))
                (separators ? decDigits : intDigits)++;
            else if (decimal && c == u',')
                ++separators;
            else
                return Invalid;
        }
        // A second comma, or any comma when the entry takes no decimals, is refused; a point is
        // always refused as a non-digit character.
        if (separators > 1 || (separators && box_->decimals() == 0))
            return Invalid;
        if (decDigits > box_->decimals()) {
            decimalesDeMas_ = true;
            return Invalid;
        }
        // Digits entries are limited by maxLength, decimal entries by maxIntegerDigits (12 for
        // "###,###,###,##0.0"); a limit of 0 means no limit.
        const int limit = box_->dataType() == ValidTextBox::Digitos ? box_->maxLength() : box_->maxIntegerDigits();
        if (limit > 0 && intDigits > limit)
            return Invalid;
        if (box_->maxValue()) {
            QString plain = t;
            plain.replace(u',', u'.');
            if (plain.endsWith(u'.'))
                plain.chop(1);
            if (!plain.isEmpty() && plain.toDouble() > *box_->maxValue())
                return Invalid;
        }
        return Acceptable;
    }

private:
    // The entry whose settings validate reads on each call.
    const ValidTextBox* box_;
    // Mutable because QValidator::validate is const.
    mutable bool decimalesDeMas_ = false;
};

} // namespace

// --------------------------------------------------------------- ClicDeEntrada

void ClicDeEntrada::foco(const QFocusEvent* e)
{
    // Only a mouse focus starts a focusing click; any other reason ends one.
    entrando_ = e->reason() == Qt::MouseFocusReason;
    presionado_ = false;
}

void ClicDeEntrada::presion(const QMouseEvent* e, const std::function<void()>& listo)
{
    // Only the left-button press of the focusing click counts; its position is the start point for
    // ignoro.
    if (!entrando_ || e->button() != Qt::LeftButton)
        return;
    presionado_ = true;
    desde_ = e->position();
    listo();
}

bool ClicDeEntrada::ignoro(const QMouseEvent* e) const
{
    // Moves of the focusing click within the drag distance of the press are swallowed, so a small
    // tremble does not turn the readied selection into a drag selection.
    return entrando_ && presionado_ && (e->position() - desde_).manhattanLength() < QApplication::startDragDistance();
}

// ------------------------------------------------------------------- LineEntry

bool LineEntry::rehuso(const QString& mensaje, bool error)
{
    // An error is shown as an error box, anything else as a warning, both over this entry.
    if (error)
        msg::showError(window(), mensaje, this);
    else
        msg::showWarning(window(), mensaje, this);
    focusControl(this);
    // selectAll comes after the focus is taken back, so the whole text is what stays selected for
    // retyping.
    if (error)
        selectAll();
    // Always false, so validar can return rehuso(...) directly.
    return false;
}

void LineEntry::focusInEvent(QFocusEvent* e)
{
    // The base handler runs first, so the caret placement below overrides whatever QLineEdit did.
    QLineEdit::focusInEvent(e);
    clic_.foco(e);
    readyAfterFocus(this, e);
}

void LineEntry::mousePressEvent(QMouseEvent* e)
{
    // QLineEdit places the caret first; the fixes below then adjust it.
    QLineEdit::mousePressEvent(e);
    backToFirstBlank(this);
    clic_.presion(e, [this] { readyForTyping(this); });
}

void LineEntry::mouseMoveEvent(QMouseEvent* e)
{
    if (!clic_.ignoro(e))
        QLineEdit::mouseMoveEvent(e);
}

void LineEntry::mouseReleaseEvent(QMouseEvent* e)
{
    // The release ends the focusing click, so later moves reach QLineEdit normally.
    clic_.suelta();
    QLineEdit::mouseReleaseEvent(e);
}

// ---------------------------------------------------------------- ValidTextBox

ValidTextBox::ValidTextBox(QWidget* parent) : LineEntry(parent)
{
    // A new entry is Texto: no validator and QLineEdit's default length.
    updateValidator();
    // textEdited fires only on user edits, never on setText, so a placeholder zero loses that
    // status only once the user types.
    connect(this, &QLineEdit::textEdited, this, [this] { placeholder_ = false; });
    // A key or a paste that would bring one decimal too many is told, not silently
    // dropped; once the entry has undone it: a box shown in the middle of the
    // change would move the focus while the refused text is still there.
    connect(this, &QLineEdit::inputRejected, this, [this] {
        // The static_cast holds because numberValidator_ is only ever created as a
        // NumberValidator. The message goes out only when one is set and the refusal came from
        // surplus decimals, queued to run after the key is handled.
        if (!mensajeDecimales_.isEmpty() && numberValidator_ && static_cast<NumberValidator*>(numberValidator_)->decimalesDeMas())
            QMetaObject::invokeMethod(
                this, [this] { rehuso(mensajeDecimales_, false); }, Qt::QueuedConnection);
    });
}

void ValidTextBox::shown(const QString& text)
{
    QLineEdit::setText(text);
    // Example: setValue(0) on a one-decimal entry shows "0,0", which is marked a placeholder so
    // keyPressEvent selects it before the first key.
    placeholder_ = type_ == Decimal && value() == std::optional<double>(0.0);
}

void ValidTextBox::setDataType(int type)
{
    // Any unknown type number becomes Texto.
    type_ = (type == Digitos || type == Decimal) ? type : Texto;
    setAlignment(type_ == Texto ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
    updateValidator();
}

void ValidTextBox::setMaxLength(int length)
{
    // A negative length clamps to 0, meaning no limit.
    maxLength_ = std::max(0, length);
    updateValidator();
}

// Minimum, maximum and decimals need no validator update: the validator reads them live.
void ValidTextBox::setMaxValue(std::optional<double> value)
{
    max_ = value;
}
void ValidTextBox::setMinValue(std::optional<double> value)
{
    min_ = value;
}
void ValidTextBox::setDecimals(int decimals)
{
    decimals_ = std::max(0, decimals);
}

void ValidTextBox::setMask(const QString& mask)
{
    mask_ = mask;
    // A numeric mask tells the decimals when none were set.
    if (type_ == Decimal && isNumericMask(mask) && mask.contains(u'.') && decimals_ == 0)
        decimals_ = int(mask.section(u'.', 1).size());
    updateValidator();
    // While the entry has the focus, its text stays in edit form.
    if (!hasFocus())
        reformat();
}

void ValidTextBox::setMensajeDecimales(const QString& mensaje)
{
    mensajeDecimales_ = mensaje;
}

void ValidTextBox::setKeyFilter(std::function<int(int)> filter)
{
    filter_ = std::move(filter);
}
void ValidTextBox::setUpperCase(bool upper)
{
    upper_ = upper;
}
void ValidTextBox::setTeclaNumerica(int maxInt, int maxDec)
{
    teclaInt_ = maxInt;
    teclaDec_ = maxDec;
}

void ValidTextBox::updateValidator()
{
    if (type_ == Texto) {
        // Text entries take no validator; QLineEdit's own length limit applies, 32767 standing for
        // none.
        setValidator(nullptr);
        QLineEdit::setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
    } else {
        // Shown numbers carry points and zeros, so the limit is the validator's.
        QLineEdit::setMaxLength(32767);
        // Created once and reused across type changes.
        if (!numberValidator_)
            numberValidator_ = new NumberValidator(this);
        setValidator(numberValidator_);
    }
}

int ValidTextBox::maxIntegerDigits() const
{
    // Counts the '#' and '0' places before the point, ignoring commas: 12 for "###,###,###,##0.0".
    if (isNumericMask(mask_)) {
        int n = 0;
        for (QChar c : mask_.section(u'.', 0, 0))
            if (c == u'#' || c == u'0')
                ++n;
        return n;
    }
    return maxLength_ > 0 ? maxLength_ : 15;
}

std::optional<double> ValidTextBox::value() const
{
    QString t = QLineEdit::text().trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Digits entries read whatever soloDigitos keeps of the text as a whole number; nothing left
    // means no value.
    if (type_ == Digitos) {
        const QString d = soloDigitos(t);
        if (d.isEmpty())
            return std::nullopt;
        return d.toDouble();
    }
    // A trailing comma left while typing is dropped, so "12," reads as 12.
    if (t.endsWith(u','))
        t.chop(1);
    // Only a text entry with a template mask reaches this step: its literals are stripped before
    // parsing.
    if (!isNumericMask(mask_) && !mask_.isEmpty() && type_ != Decimal)
        t = soloDigitos(t);
    return parseNumero(t);
}

std::optional<Importe> ValidTextBox::importe() const
{
    QString t = QLineEdit::text().trimmed();
    // The trailing comma is dropped before the empty test, so a lone "," gives nullopt here.
    if (t.endsWith(u','))
        t.chop(1);
    if (t.isEmpty())
        return std::nullopt;
    if (type_ == Digitos)
        t = soloDigitos(t);
    Importe i;
    // Any reading of the text other than Valido yields no amount.
    if (Importe::deTexto(t, i) != Importe::Lectura::Valido)
        return std::nullopt;
    return i;
}

QString ValidTextBox::formatted(double value) const
{
    if (isNumericMask(mask_)) {
        const QString intMask = mask_.section(u'.', 0, 0);
        const int decimals = mask_.contains(u'.') ? int(mask_.section(u'.', 1).size()) : 0;
        const bool grouping = intMask.contains(u',');
        int minInt = 0;
        for (QChar c : intMask)
            if (c == u'0')
                ++minInt;
        QString s = formatNumero(value, decimals, false);
        const bool negative = s.startsWith(u'-');
        if (negative)
            s.remove(0, 1);
        QString whole = s.section(u',', 0, 0);
        const QString frac = s.section(u',', 1);
        // Example: "#####" shows nothing for 0, while "0000" shows 7 as "0007".
        if (minInt == 0 && whole == u"0")
            whole.clear(); // "#" shows no digit for a zero, as "#####" does
        else
            whole = whole.rightJustified(minInt, u'0');
        if (grouping)
            for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
                whole.insert(i, u'.');
        QString out = whole;
        if (decimals > 0)
            out += u',' + frac;
        // The minus is shown only when there is something after it.
        return negative && !out.isEmpty() ? u'-' + out : out;
    }
    // A decimal entry without a numeric mask uses its own decimals.
    if (type_ == Decimal)
        return formatNumero(value, decimals_, false);
    // Other entries show the rounded whole number, through a template mask when its digit places
    // match and as plain digits otherwise.
    const QString digits = QString::number(qlonglong(std::llround(value)));
    if (!mask_.isEmpty()) {
        const QString t = fillTemplate(mask_, digits);
        if (!t.isEmpty())
            return t;
    }
    return digits;
}

void ValidTextBox::reformat()
{
    // Plain text without a mask is never reformatted.
    if (type_ == Texto && mask_.isEmpty())
        return;
    const QString raw = QLineEdit::text().trimmed();
    if (raw.isEmpty())
        return;
    // Digits without a mask are shown as typed: "000" is not "0" for a Partido.
    if (type_ == Digitos && mask_.isEmpty())
        return;
    // A text entry with a template mask is filled when the digit count matches; otherwise the text
    // stays as typed.
    if (type_ == Texto) {
        const QString t = fillTemplate(mask_, soloDigitos(raw));
        if (!t.isEmpty())
            QLineEdit::setText(t);
        return;
    }
    // A text that does not parse as a number stays as typed.
    if (const auto v = value())
        QLineEdit::setText(formatted(*v));
}

void ValidTextBox::setValue(std::optional<double> value)
{
    const QString texto = value ? formatted(*value) : QString();
    // A focused entry gets the edit form, since its validator refuses grouping points: "1.234,5"
    // is set as "1234,5".
    shown(hasFocus() ? editForm(texto) : texto);
}

void ValidTextBox::setImporte(std::optional<Importe> value)
{
    // Grouping follows whether the mask's integer part has commas.
    const bool grouping = isNumericMask(mask_) && mask_.section(u'.', 0, 0).contains(u',');
    const QString texto = value ? value->texto(decimals_, grouping) : QString();
    shown(hasFocus() ? editForm(texto) : texto);
}

QString ValidTextBox::editForm(const QString& shown) const
{
    if (type_ == Decimal) {
        QString t = shown;
        // Grouping points are removed, so "1.234,5" becomes "1234,5" for editing.
        return t.remove(u'.');
    }
    if (type_ == Digitos) {
        QString d = soloDigitos(shown);
        // Zeros the mask put in front would eat the digits the user may type.
        while (d.size() > 1 && d.startsWith(u'0') && mask_.contains(u'0'))
            d.remove(0, 1);
        return d;
    }
    // Text entries are edited as shown.
    return shown;
}

bool ValidTextBox::dentroDeRango() const
{
    const auto v = value();
    if (!v)
        return true;
    // The 1e-9 margin lets a parsed value equal to a bound pass despite double rounding.
    return (!min_ || *v >= *min_ - 1e-9) && (!max_ || *v <= *max_ + 1e-9);
}

bool ValidTextBox::validar()
{
    if (dentroDeRango())
        return true;
    // Decimals appear in the message only for decimal entries.
    const int dec = type_ == Decimal ? decimals_ : 0;
    QString text;
    if (min_ && max_)
        text = QStringLiteral("El valor debe estar entre %1 y %2.").arg(formatNumero(*min_, dec, false), formatNumero(*max_, dec, false));
    else if (min_)
        text = QStringLiteral("El valor no puede ser menor que %1.").arg(formatNumero(*min_, dec, false));
    else
        text = QStringLiteral("El valor no puede ser mayor que %1.").arg(formatNumero(*max_, dec, false));
    // Sent as a warning, so the text is not selected.
    return rehuso(text, false);
}

QVariant ValidTextBox::fieldValue() const
{
    const QString t = QLineEdit::text();
    if (t.trimmed().isEmpty())
        return {};
    if (type_ == Decimal) {
        const auto v = value();
        return v ? QVariant(*v) : QVariant();
    }
    // A digits entry with a numeric mask gives its rounded whole number ("0007" gives 7); without
    // one, the text itself, keeping leading zeros such as "000".
    if (type_ == Digitos && isNumericMask(mask_)) {
        const auto v = value();
        return v ? QVariant(qlonglong(std::llround(*v))) : QVariant();
    }
    return t;
}

void ValidTextBox::setFieldValue(const QVariant& v)
{
    if (v.isNull()) {
        QLineEdit::clear();
        return;
    }
    const int id = v.typeId();
    // These metatypes count as numbers.
    const bool number = id == QMetaType::Double || id == QMetaType::Float || id == QMetaType::Int || id == QMetaType::LongLong ||
                        id == QMetaType::UInt || id == QMetaType::ULongLong || id == QMetaType::Short || id == QMetaType::Long;
    // A number in a number entry goes through setValue, hence the mask and the edit form.
    if (number && type_ != Texto) {
        setValue(v.toDouble());
        return;
    }
    QString s = v.toString();
    // A number in a text entry is shown with a decimal comma: 12.5 becomes "12,5".
    if (number)
        s.replace(u'.', u',');
    // shown also resets the placeholder mark; reformat is skipped while focused to keep the edit
    // form.
    shown(s);
    if (!hasFocus())
        reformat();
}

void ValidTextBox::applyDefault(const QString& def)
{
    shown(def);
    if (!hasFocus())
        reformat();
}

bool ValidTextBox::hasValue() const
{
    // Any non-blank text counts, even one that is not a number.
    return !QLineEdit::text().trimmed().isEmpty();
}

void ValidTextBox::keyPressEvent(QKeyEvent* e)
{
    const QString typed = e->text();
    const bool control = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // The zero a new record shows gives way to the first key wherever the caret
    // is: digits typed beside it would make another number (1234,5 before "0,0"
    // is 12.340,0, and the comma then has nowhere to go).
    if (placeholder_ && !control && !isReadOnly() && !typed.isEmpty() && typed.at(0).isPrint())
        selectAll();
    // teclaNumerica is on only after setTeclaNumerica with a non-negative integer limit; -1 keeps
    // it off.
    if (teclaInt_ >= 0 && !control && !isReadOnly()) {
        int key = 0;
        if (e->key() == Qt::Key_Backspace)
            key = kBackspace;
        else if (typed.size() == 1 && typed.at(0).isPrint())
            key = typed.at(0).unicode();
        if (key) {
            const QString t = QLineEdit::text();
            // The range replaced is the selection, or an empty range at the caret.
            const int start = hasSelectedText() ? selectionStart() : cursorPosition();
            const int length = hasSelectedText() ? int(selectedText().size()) : 0;
            // The key is accepted even when teclaNumerica returns nothing, so a refused key
            // changes nothing; keys other than Backspace and printable ones fall through.
            if (const auto r = teclaNumerica(t, start, length, key, teclaInt_, teclaDec_)) {
                QLineEdit::setText(r->text);
                setCursorPosition(r->caret);
            }
            e->accept();
            return;
        }
    }
    // Number entries skip this step; their keys are checked by the validator.
    if (type_ == Texto && (filter_ || upper_) && !control && !typed.isEmpty() && typed.at(0).isPrint()) {
        QString mapped;
        for (QChar c : typed) {
            int code = c.unicode();
            // Upper case is applied first, then the filter; a 0 from the filter drops the whole
            // key.
            if (upper_)
                code = QChar(char16_t(code)).toUpper().unicode();
            if (filter_)
                code = filter_(code);
            if (code == 0) {
                e->accept();
                return; // refused key
            }
            mapped += QChar(char16_t(code));
        }
        // Unchanged keys go to QLineEdit so its normal handling applies; changed ones are
        // inserted, replacing any selection.
        if (mapped != typed) {
            insert(mapped);
            e->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}

void ValidTextBox::focusInEvent(QFocusEvent* e)
{
    // The text turns into edit form before the base focus-in, so the caret and selection apply to
    // the edit form.
    if (type_ != Texto && !isReadOnly()) {
        const QString edit = editForm(QLineEdit::text());
        if (edit != QLineEdit::text())
            QLineEdit::setText(edit);
    }
    QLineEdit::focusInEvent(e);
    clic_.foco(e);
    // However the focus arrives (a Tab, a screen moving it on, a message box
    // giving it back), the next key replaces the contents.
    const Qt::FocusReason r = e->reason();
    if (r != Qt::MouseFocusReason && r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason && !isReadOnly())
        selectAll();
}

void ValidTextBox::mousePressEvent(QMouseEvent* e)
{
    // QLineEdit places the caret first; read-only entries get nothing more.
    QLineEdit::mousePressEvent(e);
    if (isReadOnly())
        return;
    // In a masked entry, the focusing click selects all.
    if (!mask_.isEmpty())
        clic_.presion(e, [this] { selectAll(); });
    // Placeholder zeros ("000") fill the entry: a digit typed beside them could not land.
    const QString t = QLineEdit::text();
    // Example: "000" with a bare caret is selected, so the next digit replaces it.
    if (type_ == Digitos && !t.isEmpty() && !hasSelectedText() && t.count(u'0') == t.size())
        selectAll();
}

void ValidTextBox::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // A window switch or popup is not leaving the entry, so the edit form stays.
    if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason)
        reformat();
}

// -------------------------------------------------------------------- CuitEdit

CuitEdit::CuitEdit(QWidget* parent) : LineEntry(parent)
{
    // '9' places require digits and '_' is the blank shown; the mask inserts the dashes.
    QLineEdit::setInputMask(QStringLiteral("99-99999999-9;_"));
    // Starts empty, with the blanks showing.
    QLineEdit::setText(QString());
}

QString CuitEdit::digits() const
{
    return soloDigitos(QLineEdit::text());
}

QString CuitEdit::text() const
{
    const QString d = digits();
    // An incomplete or refused CUIT reads as empty, so fieldValue and hasValue ignore it.
    return aceptado(d) ? formatCuit(d) : QString();
}

void CuitEdit::setText(const QString& cuit)
{
    const QString d = soloDigitos(cuit);
    // Exactly 11 digits are shown, with the mask placing the dashes; any other count empties the
    // entry.
    QLineEdit::setText(d.size() == 11 ? d : QString());
}

void CuitEdit::clear()
{
    QLineEdit::setText(QString());
}

void CuitEdit::setFlags(bool extPF, bool extPJ, bool nacPF, bool nacPJ)
{
    extPF_ = extPF;
    extPJ_ = extPJ;
    nacPF_ = nacPF;
    nacPJ_ = nacPJ;
}

bool CuitEdit::aceptado(const QString& d) const
{
    // Needs 11 digits and a pass from validarCuit before the flags are looked at.
    if (d.size() != 11 || !validarCuit(d))
        return false;
    // With no flag set, any prefix passes.
    if (!extPF_ && !extPJ_ && !nacPF_ && !nacPJ_)
        return true;
    static const QStringList persons = {QStringLiteral("20"), QStringLiteral("23"), QStringLiteral("24"), QStringLiteral("27")};
    static const QStringList companies = {QStringLiteral("30"), QStringLiteral("33"), QStringLiteral("34")};
    // The first two digits are the prefix: a "30" CUIT passes only with extPJ or nacPJ set.
    const QString prefix = d.left(2);
    return ((extPF_ || nacPF_) && persons.contains(prefix)) || ((extPJ_ || nacPJ_) && companies.contains(prefix));
}

bool CuitEdit::validar()
{
    const QString d = digits();
    // An empty entry passes; a partial one fails because it is not 11 digits.
    if (d.isEmpty() || aceptado(d))
        return true;
    // Sent as an error, so the whole CUIT is selected for retyping.
    return rehuso(errorText_, true);
}

QVariant CuitEdit::fieldValue() const
{
    const QString t = text();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

void CuitEdit::setFieldValue(const QVariant& v)
{
    setText(v.isNull() ? QString() : v.toString());
}
void CuitEdit::applyDefault(const QString& def)
{
    setText(def);
}
bool CuitEdit::hasValue() const
{
    return !text().isEmpty();
}

void CuitEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // A companion that was destroyed reads as null through the QPointer.
    checkAfterLeaving(this, e, companion_.data());
}

// -------------------------------------------------------------------- DateEdit

DateEdit::DateEdit(QWidget* parent) : LineEntry(parent)
{
    // Same blank character as the CUIT entry, so the first-blank logic works here too.
    QLineEdit::setInputMask(QStringLiteral("99/99/9999;_"));
    QLineEdit::setText(QString());
}

QDate DateEdit::date() const
{
    return parseFecha(QLineEdit::text());
}

void DateEdit::setDate(const QDate& date)
{
    QLineEdit::setText(date.isValid() ? formatFecha(date) : QString());
}

QString DateEdit::text() const
{
    const QString t = QLineEdit::text();
    // The mask's slashes remain when nothing is typed, so a text without digits counts as empty.
    return soloDigitos(t).isEmpty() ? QString() : t;
}

void DateEdit::setText(const QString& text)
{
    const QDate d = parseFecha(text);
    // A valid date is re-shown by formatFecha; otherwise the raw text stays so validar can refuse
    // it, and a text without digits empties the entry.
    if (d.isValid())
        setDate(d);
    else
        QLineEdit::setText(soloDigitos(text).isEmpty() ? QString() : text);
}

void DateEdit::clear()
{
    QLineEdit::setText(QString());
}

void DateEdit::setMinimumDate(const QDate& date, const QString& message)
{
    min_ = date;
    minMessage_ = message;
}

bool DateEdit::validar()
{
    // An incomplete date such as "02/05/20" has digits, so it reaches the check below and is
    // refused as not valid.
    if (text().isEmpty())
        return true;
    const QDate d = date();
    QString problem;
    if (!d.isValid())
        problem = QStringLiteral("La fecha ingresada no es válida.");
    else if (min_.isValid() && d < min_)
        problem = minMessage_;
    if (problem.isEmpty())
        return true;
    return rehuso(problem, true);
}

QVariant DateEdit::fieldValue() const
{
    const QDate d = date();
    return d.isValid() ? QVariant(d) : QVariant();
}

void DateEdit::setFieldValue(const QVariant& v)
{
    // Null empties; QDate and QDateTime set the date; anything else goes through setText as text.
    if (v.isNull())
        clear();
    else if (v.typeId() == QMetaType::QDate)
        setDate(v.toDate());
    else if (v.typeId() == QMetaType::QDateTime)
        setDate(v.toDateTime().date());
    else
        setText(v.toString());
}

void DateEdit::applyDefault(const QString& def)
{
    setText(def);
}
bool DateEdit::hasValue() const
{
    // Only a complete, real date counts, unlike text().
    return date().isValid();
}

void DateEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // The date entry has no companion.
    checkAfterLeaving(this, e, nullptr);
}

// ------------------------------------------------------------------- EmailEdit

EmailEdit::EmailEdit(QWidget* parent) : QLineEdit(parent)
{
    // The entry takes at most 50 characters.
    QLineEdit::setMaxLength(50);
}

bool EmailEdit::esValido(const QString& address)
{
    // Compiled once. The domain needs at least one dot and no empty label between dots, so two
    // dots in a row or a trailing dot fail.
    static const QRegularExpression re(QStringLiteral(R"(^[^@\s]+@[^@\s.]+(\.[^@\s.]+)+$)"));
    const QString a = address.trimmed();
    // Surrounding blanks are ignored, and an empty address passes.
    return a.isEmpty() || re.match(a).hasMatch();
}

bool EmailEdit::esValido() const
{
    return esValido(QLineEdit::text());
}

bool EmailEdit::validar()
{
    if (esValido())
        return true;
    // A warning, so the text stays unselected; this entry does not derive from LineEntry and shows
    // the message itself.
    msg::showWarning(window(), QStringLiteral("La dirección de correo electrónico ingresada es incorrecta."), this);
    focusControl(this);
    return false;
}

QVariant EmailEdit::fieldValue() const
{
    // Trimmed, with blank text read as Null.
    const QString t = QLineEdit::text().trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

void EmailEdit::setFieldValue(const QVariant& v)
{
    QLineEdit::setText(v.isNull() ? QString() : v.toString().trimmed());
}
void EmailEdit::applyDefault(const QString& def)
{
    QLineEdit::setText(def);
}
bool EmailEdit::hasValue() const
{
    return !QLineEdit::text().trimmed().isEmpty();
}

// ------------------------------------------------------------ configuroDocumento

void llenoTiposDocumento(QComboBox* types, const std::vector<DocumentType>& tipos)
{
    // The item data is the type id that configuroDocumento reads back through currentData.
    fillCombo(types, tipos, [](const DocumentType& t) { return std::pair<QString, QVariant>(t.descrip, t.idTipoDoc); });
}

std::optional<DocumentType> configuroDocumento(QComboBox* types, const std::vector<DocumentType>& tipos, ValidTextBox* number,
                                               CuitEdit* cuit, QLabel* label, const QString& fieldName)
{
    // Both entries are emptied on every call, so a number typed for the old type never stays.
    number->QLineEdit::clear();
    cuit->clear();
    std::optional<DocumentType> type;
    // No selection (-1), or data that does not convert to a number, leaves no type.
    if (types->currentIndex() >= 0) {
        bool ok = false;
        const qlonglong id = types->currentData().toLongLong(&ok);
        const auto t = std::find_if(tipos.begin(), tipos.end(), [&](const DocumentType& d) { return ok && d.idTipoDoc == id; });
        if (t != tipos.end())
            type = *t;
    }
    if (!type) {
        // Both entries are disabled, hidden and unbound from any field.
        for (QWidget* w : {static_cast<QWidget*>(number), static_cast<QWidget*>(cuit)}) {
            w->setEnabled(false);
            w->setVisible(false);
            setField(w, QString());
        }
        return std::nullopt;
    }
    if (label)
        label->setEnabled(true);
    const bool useCuit = type->controlCUIT;
    number->setEnabled(!useCuit);
    number->setVisible(!useCuit);
    // Only the shown entry is bound to fieldName, so the field gets one value.
    setField(number, useCuit ? QString() : fieldName);
    cuit->setEnabled(useCuit);
    cuit->setVisible(useCuit);
    setField(cuit, useCuit ? fieldName : QString());
    if (useCuit) {
        cuit->setFlags(type->extPF, type->extPJ, type->nacPF, type->nacPJ);
        // The type list becomes the companion, so moving to it from a wrong CUIT skips the check.
        cuit->setCompanion(types);
    } else {
        // setMask comes last so that its reformat and decimals logic see the new type and length.
        number->setDataType(type->soloNumeros ? ValidTextBox::Digitos : ValidTextBox::Texto);
        number->setMaxLength(type->largoMaximo);
        // Example: largoMaximo 8 gives a maximum of 99999999. Above 15 digits no maximum is set,
        // since a double does not hold every longer string of nines exactly.
        number->setMaxValue(type->largoMaximo > 0 && type->largoMaximo <= 15 ? std::optional<double>(nines(type->largoMaximo).toDouble())
                                                                             : std::nullopt);
        number->setMask(type->mascara);
    }
    if (label)
        label->setBuddy(useCuit ? static_cast<QWidget*>(cuit) : static_cast<QWidget*>(number));
    return type;
}

} // namespace velda
