/*
 * Binds form widgets to data through two dynamic properties: a Tag string read through
 * Tag/tagValue, holding mode, group (DTA), default (DEF) and required (REQ) settings, and a field
 * name that maps the widget to a Row or map key. Most operations walk descendants(), which stays
 * inside the root's own window, and dispatch on widget type, trying FieldWidget first and then the
 * Qt controls in a fixed order. fieldValue and setFieldValue are the pair that loadFrame,
 * saveFrame, hasValue and checkRequired build on. The rest sets window frames, fixes screen sizes,
 * places windows and builds small layouts.
 */
#include "FormLib.h"

#include "MsgLib.h"
#include "forms/Formats.h"
#include "forms/General.h"
#include "forms/Tag.h"
#include "forms/Validacion.h"
#include "store/Database.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace velda {

namespace {
// Property names shared by setTag/tagOf and setField/fieldOf.
const char* const kTag = "tag";
const char* const kField = "field";

// The controls of the root's own window: a dialog the screen opened as its child
// keeps its own Tags and modes.
QList<QWidget*> descendants(QWidget* root)
{
    QList<QWidget*> out;
    if (!root)
        return out;
    // findChildren searches recursively, so it also finds the controls of dialogs opened as
    // children; comparing window() leaves those out.
    const QWidget* window = root->window();
    for (QWidget* w : root->findChildren<QWidget*>())
        if (w->window() == window)
            out.append(w);
    return out;
}

bool inGroup(const QWidget* w, const QString& group)
{
    // An empty group matches every widget; otherwise the Tag's DTA value must equal the group,
    // ignoring case.
    return group.isEmpty() || tagValue(tagOf(w), QStringLiteral("DTA")).compare(group, Qt::CaseInsensitive) == 0;
}

// Text of a number for a plain text field: Argentine comma, no grouping.
QString plainNumber(const QVariant& v)
{
    const double d = v.toDouble();
    // Only floating values are reformatted; others keep their own text, e.g. an int 5 gives "5".
    if (v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float)
        return v.toString();
    // Six decimals, then trailing zeros and a bare point are chopped: 12.5 gives "12.500000", then
    // "12.5", then "12,5", and 3.0 ends as "3". The contains check stops the loop before the zero
    // of "10".
    QString s = QString::number(d, 'f', 6);
    while (s.contains(u'.') && (s.endsWith(u'0') || s.endsWith(u'.')))
        s.chop(1);
    return s.replace(u'.', u',');
}

QString textOf(const QVariant& v)
{
    // A null value clears the control's text rather than showing a default conversion.
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate:
        return formatFecha(v.toDate());
    case QMetaType::QDateTime:
        // A date-time shows only its date.
        return formatFecha(v.toDateTime().date());
    case QMetaType::Double:
    case QMetaType::Float:
        return plainNumber(v);
    default:
        return v.toString();
    }
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    // Two nulls match; a null never matches a non-null.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    bool okA = false, okB = false;
    const double da = a.toString().toDouble(&okA);
    const double db = b.toString().toDouble(&okB);
    if (okA && okB)
        return da == db;
    return a.toString() == b.toString();
}

QString cleanCaption(QString text)
{
    // Removes every ampersand and colon, e.g. "&Nombre:" becomes "Nombre".
    text.remove(u'&');
    text.remove(u':');
    return text.simplified();
}
} // namespace

void setTag(QWidget* w, const QString& tag)
{
    w->setProperty(kTag, tag);
}
QString tagOf(const QWidget* w)
{
    return w ? w->property(kTag).toString() : QString();
}
void setField(QWidget* w, const QString& field)
{
    w->setProperty(kField, field);
}
QString fieldOf(const QWidget* w)
{
    return w ? w->property(kField).toString() : QString();
}

// Untagged widgets are left alone; ENABLED and VISIBLE are applied each on its own, only when that
// key is present, and modeInList decides for the current mode.
void applyMode(QWidget* form, int mode)
{
    for (QWidget* w : descendants(form)) {
        const QString text = tagOf(w);
        if (text.isEmpty())
            continue;
        const Tag tag(text);
        if (tag.has(QStringLiteral("ENABLED")))
            w->setEnabled(modeInList(tag.value(QStringLiteral("ENABLED")), mode));
        if (tag.has(QStringLiteral("VISIBLE")))
            w->setVisible(modeInList(tag.value(QStringLiteral("VISIBLE")), mode));
    }
}

void clearFrame(QWidget* frame)
{
    // Only widgets whose Tag has DEF are reset, and the DEF text is converted by widget type.
    for (QWidget* w : descendants(frame)) {
        const Tag tag(tagOf(w));
        if (!tag.has(QStringLiteral("DEF")))
            continue;
        const QString def = tag.value(QStringLiteral("DEF"));
        // FieldWidget is checked before the Qt types, so its own applyDefault handles it whatever
        // Qt base it has.
        if (auto* f = dynamic_cast<FieldWidget*>(w)) {
            f->applyDefault(def);
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            bool ok = false;
            // A DEF that is not a number or is out of range selects nothing, e.g. "5" on a
            // three-item combo gives -1.
            const int index = def.trimmed().toInt(&ok);
            combo->setCurrentIndex(ok && index >= 0 && index < combo->count() ? index : -1);
            // Without this, an editable combo would keep its typed text while no item is selected.
            if (combo->isEditable() && combo->currentIndex() < 0)
                combo->setEditText(QString());
        } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
            const QString d = def.trimmed();
            // An empty DEF or "0" unchecks; any other value checks.
            if (d.isEmpty() || d == u"0") {
                // An exclusive group would refuse to untick its last checked option.
                const bool exclusive = radio->autoExclusive();
                radio->setAutoExclusive(false);
                radio->setChecked(false);
                radio->setAutoExclusive(exclusive);
            } else {
                radio->setChecked(true);
            }
        } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
            check->setChecked(flagValue(def.trimmed()));
        } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
            line->setText(def);
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
            plain->setPlainText(def);
        } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
            rich->setPlainText(def);
        } else if (auto* dt = qobject_cast<QDateTimeEdit*>(w)) {
            const QDate d = parseFecha(def);
            // A DEF that does not parse as a date shows the minimum date.
            dt->setDate(d.isValid() ? d : dt->minimumDate());
        } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
            // Non-numeric text gives 0, and QSpinBox clamps that to its range.
            spin->setValue(def.trimmed().toInt());
        } else if (auto* dspin = qobject_cast<QDoubleSpinBox*>(w)) {
            // A DEF that parseNumero cannot read gives 0.
            dspin->setValue(parseNumero(def).value_or(0.0));
        }
    }
}

void clearFrame(QWidget* form, const QString& frameNames)
{
    if (!form)
        return;
    // frameNames is a ';'-separated list; each name may be the form itself or any descendant's
    // object name, and names that are not found are skipped.
    for (const QString& name : frameNames.split(u';', Qt::SkipEmptyParts)) {
        const QString n = name.trimmed();
        if (form->objectName() == n)
            clearFrame(form);
        else if (auto* frame = form->findChild<QWidget*>(n))
            clearFrame(frame);
    }
}

QVariant fieldValue(const QWidget* w)
{
    if (!w)
        return {};
    if (auto* f = dynamic_cast<const FieldWidget*>(w))
        return f->fieldValue();
    if (auto* combo = qobject_cast<const QComboBox*>(w)) {
        // With no item selected, an editable combo yields its typed text, and any other combo
        // yields null.
        if (combo->currentIndex() < 0)
            return combo->isEditable() && !combo->currentText().isEmpty() ? QVariant(combo->currentText()) : QVariant();
        const QVariant data = combo->currentData();
        // An item's data is preferred over its text; items added without data yield their text.
        return data.isValid() ? data : QVariant(combo->currentText());
    }
    if (auto* check = qobject_cast<const QCheckBox*>(w))
        return check->isChecked() ? 1 : 0;
    if (auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->isChecked();
    // Text controls give null when empty, so a blank field saves as null rather than ""; dates and
    // spin values are always returned.
    QString text;
    if (auto* line = qobject_cast<const QLineEdit*>(w))
        text = line->text();
    else if (auto* plain = qobject_cast<const QPlainTextEdit*>(w))
        text = plain->toPlainText();
    else if (auto* rich = qobject_cast<const QTextEdit*>(w))
        text = rich->toPlainText();
    else if (auto* dt = qobject_cast<const QDateTimeEdit*>(w))
        return dt->date();
    else if (auto* spin = qobject_cast<const QSpinBox*>(w))
        return spin->value();
    else if (auto* dspin = qobject_cast<const QDoubleSpinBox*>(w))
        return dspin->value();
    else
        return {};
    return text.isEmpty() ? QVariant() : QVariant(text);
}

void setFieldValue(QWidget* w, const QVariant& v)
{
    if (!w)
        return;
    if (auto* f = dynamic_cast<FieldWidget*>(w)) {
        f->setFieldValue(v);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // A null or unmatched value gives -1 and selects nothing; an editable combo then shows the
        // value as text.
        const int index = findComboItem(combo, v);
        combo->setCurrentIndex(index);
        if (index < 0 && combo->isEditable())
            combo->setEditText(textOf(v));
    } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
        check->setChecked(flagValue(v));
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->setChecked(flagValue(v));
    } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
        line->setText(textOf(v));
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        plain->setPlainText(textOf(v));
    } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
        rich->setPlainText(textOf(v));
    } else if (auto* dt = qobject_cast<QDateTimeEdit*>(w)) {
        // Strings are parsed with parseFecha and other types go through toDate; an invalid result
        // falls back to the minimum date.
        const QDate d = v.typeId() == QMetaType::QString ? parseFecha(v.toString()) : v.toDate();
        dt->setDate(d.isValid() ? d : dt->minimumDate());
    } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
        spin->setValue(v.toInt());
    } else if (auto* dspin = qobject_cast<QDoubleSpinBox*>(w)) {
        dspin->setValue(v.toDouble());
    }
}

bool hasValue(const QWidget* w)
{
    if (!w)
        return false;
    if (auto* f = dynamic_cast<const FieldWidget*>(w))
        return f->hasValue();
    if (auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->currentIndex() >= 0 || (combo->isEditable() && !combo->currentText().trimmed().isEmpty());
    // Buttons and spin boxes always hold a value, so they never fail the required check.
    if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QAbstractSpinBox*>(w))
        return true;
    const QVariant v = fieldValue(w);
    // Text that is only whitespace counts as empty.
    return !v.isNull() && !v.toString().trimmed().isEmpty();
}

void loadFrame(QWidget* frame, const Row& row, const QString& group)
{
    // An empty row returns before any widget is visited, so the frame keeps what it shows.
    if (row.values().isEmpty())
        return;
    for (QWidget* w : descendants(frame)) {
        const QString field = fieldOf(w);
        if (!field.isEmpty() && inGroup(w, group) && row.has(field))
            setFieldValue(w, row.value(field));
    }
}

void loadFrame(QWidget* frame, const QVariantMap& values, const QString& group)
{
    for (QWidget* w : descendants(frame)) {
        const QString field = fieldOf(w);
        if (field.isEmpty() || !inGroup(w, group))
            continue;
        // A linear scan that matches keys ignoring case; the first match in the map's key order
        // wins.
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            if (it.key().compare(field, Qt::CaseInsensitive) == 0) {
                setFieldValue(w, it.value());
                break;
            }
    }
}

QVariantMap saveFrame(QWidget* frame, const QString& group)
{
    QVariantMap out;
    for (QWidget* w : descendants(frame)) {
        const QString field = fieldOf(w);
        // Each bound widget in the group writes its key, null included, so empty fields are saved
        // explicitly; two widgets with the same field leave the value of the later one visited.
        if (!field.isEmpty() && inGroup(w, group))
            out.insert(field, fieldValue(w));
    }
    return out;
}

// Caption sources in order: the "label" property, a QLabel in the same window whose buddy is w,
// the accessible name, and last the object name, which is not cleaned.
QString fieldCaption(const QWidget* w)
{
    if (!w)
        return {};
    const QString own = w->property("label").toString();
    if (!own.isEmpty())
        return cleanCaption(own);
    if (QWidget* top = w->window())
        for (QLabel* label : top->findChildren<QLabel*>())
            if (label->buddy() == w && !cleanCaption(label->text()).isEmpty())
                return cleanCaption(label->text());
    if (!w->accessibleName().isEmpty())
        return cleanCaption(w->accessibleName());
    return w->objectName();
}

bool checkRequired(QWidget* frame)
{
    if (!frame)
        return true;
    for (QWidget* w : descendants(frame)) {
        // A hidden or disabled field cannot be filled, so it cannot be demanded.
        if (!w->isVisibleTo(frame->window()) || !w->isEnabledTo(frame->window()))
            continue;
        // A wrong entry (a CUIT with a bad check digit) must not pass as "empty".
        if (auto* f = dynamic_cast<FieldWidget*>(w); f && !f->entradaValida())
            return false;
        // Only a REQ value of SI (any case, spaces trimmed) makes a field required; the first
        // empty one is reported, focused, and ends the check with false.
        const QString text = tagOf(w);
        if (text.isEmpty() || tagValue(text, QStringLiteral("REQ")).trimmed().compare(u"SI", Qt::CaseInsensitive) != 0 || hasValue(w))
            continue;
        msg::showWarning(frame->window(), QStringLiteral("Debe completar el campo %1.").arg(fieldCaption(w)), w);
        focusControl(w);
        return false;
    }
    return true;
}

bool focusControl(QWidget* w)
{
    // Disabled, hidden or non-focusable widgets are refused with false, and the focus stays where
    // it was.
    if (!w || !w->isEnabled() || !w->isVisibleTo(w->window()) || w->focusPolicy() == Qt::NoFocus)
        return false;
    w->setFocus(Qt::OtherFocusReason);
    // Also when it had the focus already (no focus event then): the next key
    // replaces what the field holds instead of landing nowhere.
    if (auto* e = qobject_cast<QLineEdit*>(w); e && !e->isReadOnly())
        e->selectAll();
    return true;
}

void fillCombo(QComboBox* combo, const QList<std::pair<QString, QVariant>>& items)
{
    // Clearing and then selecting -1 leaves nothing selected, so fieldValue reads null until the
    // user picks an item.
    combo->clear();
    for (const auto& [text, data] : items)
        combo->addItem(text, data);
    combo->setCurrentIndex(-1);
}

int findComboItem(const QComboBox* combo, const QVariant& data)
{
    if (!combo || data.isNull())
        return -1;
    // Compares with sameValue, so data int 3 finds an item whose data is "3"; the first match
    // wins.
    for (int i = 0; i < combo->count(); ++i)
        if (sameValue(combo->itemData(i), data))
            return i;
    return -1;
}

namespace {
// A resizable frame gets the window manager's resize border, a stray line under
// the screen; the screens are laid out for one size, so they keep the size
// they first show with.
class TamanioFijo : public QObject {
public:
    using QObject::QObject;
    // On the first Show the widget is fixed at its current size, grown to at least its minimum
    // size hint and to the width of its title; the filter then removes and deletes itself, so
    // later shows keep that size. Returning false lets the Show event go on to the widget.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show) {
            auto* w = static_cast<QWidget*>(o);
            w->setFixedSize(w->size().expandedTo(w->minimumSizeHint()).expandedTo(QSize(anchoDelTitulo(w), 0)));
            o->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};
} // namespace

int anchoDelTitulo(const QWidget* window)
{
    QFont negrita = window->font();
    negrita.setBold(true);
    const QString titulo = window->windowTitle() + QStringLiteral(" — ") + QGuiApplication::applicationDisplayName();
    // The width of the bold title, followed by the application's display name, plus a margin of
    // 120 pixels.
    return QFontMetrics(negrita).horizontalAdvance(titulo) + 120;
}

void setScreenFrame(QWidget* window)
{
    // A title bar only, with no minimize, maximize or close button; the filter installed next
    // fixes the size at the first show.
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The filter is parented to the window and deletes itself after the first Show.
    window->installEventFilter(new TamanioFijo(window));
}

void setListFrame(QDialog* window)
{
    // Unlike screen frames, list windows keep maximize and close buttons and a size grip, so they
    // can be resized.
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint |
                           Qt::WindowCloseButtonHint);
    window->setSizeGripEnabled(true);
}

void placeWindow(QWidget* window, int horizontal, int vertical)
{
    if (!window)
        return;
    // Falls back to the primary screen; with no screen at all it does nothing.
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // A visible window is measured with its frame; a hidden one by the larger of its size and its
    // size hint.
    const QSize size = window->isVisible() ? window->frameGeometry().size() : window->size().expandedTo(window->sizeHint());
    window->move(centroVentana(screen->availableGeometry(), size, horizontal, vertical));
}

namespace {
template <class Box> Box* box(std::initializer_list<BoxItem> items, QWidget* owner)
{
    auto* b = new Box(owner);
    for (const BoxItem& i : items) {
        // Each BoxItem carries a layout or a widget; a set layout takes precedence, and the
        // stretch applies to either.
        if (i.layout)
            b->addLayout(i.layout, i.stretch);
        else
            b->addWidget(i.widget, i.stretch);
    }
    return b;
}
} // namespace

QVBoxLayout* vbox(std::initializer_list<BoxItem> items, QWidget* owner)
{
    return box<QVBoxLayout>(items, owner);
}

QHBoxLayout* hbox(std::initializer_list<BoxItem> items, QWidget* owner)
{
    return box<QHBoxLayout>(items, owner);
}

QHBoxLayout* buttonRow(std::initializer_list<QWidget*> buttons)
{
    // A parentless layout, meant to be added to another one; the leading stretch pushes the
    // buttons to the right end, in the order given.
    auto* b = new QHBoxLayout;
    b->addStretch();
    for (QWidget* w : buttons)
        b->addWidget(w);
    return b;
}

QToolButton* toolButton(QWidget* parent, const QString& text, const QString& tip)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(tip);
    return b;
}

} // namespace velda
