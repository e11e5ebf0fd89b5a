#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <initializer_list>
#include <utility>

class QComboBox;
class QDialog;
class QHBoxLayout;
class QLayout;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace velda {

class Row;

// Tag-driven work on the controls of a screen. A control's Tag is its dynamic
// property "tag"; its data field (the bound column) the property "field".

void setTag(QWidget* w, const QString& tag);
QString tagOf(const QWidget* w);
void setField(QWidget* w, const QString& field); // empty = unbound
QString fieldOf(const QWidget* w);

// Implemented by our entry widgets so that the frame operations reach them.
class FieldWidget {
public:
    virtual ~FieldWidget() = default;
    virtual QVariant fieldValue() const = 0;           // Null when empty
    virtual void setFieldValue(const QVariant& v) = 0; // Null empties
    virtual void applyDefault(const QString& def) = 0; // the Tag's DEF
    virtual bool hasValue() const = 0;
    // Before saving: true when what is typed is acceptable (an empty entry is);
    // else tells the user why and takes the focus. Entries that refuse on their
    // own (CUIT, date) say no here too.
    virtual bool entradaValida() { return true; }
};

// Every descendant whose Tag has ENABLED/VISIBLE is enabled/shown exactly when
// the mode is in its list; Tags without the key leave the control alone.
void applyMode(QWidget* form, int mode);

// Every descendant of the frame whose Tag has DEF takes that default: text
// fields its text, lists the item at that index ("-1"/"" = none), check boxes
// and option buttons cleared by "0" (and options by "").
void clearFrame(QWidget* frame);
// The same for the containers named in the list ("fraDatos" or ";fraDatos;").
void clearFrame(QWidget* form, const QString& frameNames);

// A control's value as a column value (Null when empty) and back.
QVariant fieldValue(const QWidget* w);
void setFieldValue(QWidget* w, const QVariant& v);
// True when the control holds a value (text not blank, a list item chosen).
bool hasValue(const QWidget* w);

// Copies the row's columns into the frame's bound controls, by data field
// name; group filters by the Tag's DTA when given.
void loadFrame(QWidget* frame, const Row& row, const QString& group = {});
void loadFrame(QWidget* frame, const QVariantMap& values, const QString& group = {});
// Copies the bound controls into a map keyed by data field.
QVariantMap saveFrame(QWidget* frame, const QString& group = {});

// False when a shown, enabled control of the frame holds a wrong entry (its own
// message) or, with REQ=SI, no value ("Debe completar el campo …"); the control
// gets the focus.
bool checkRequired(QWidget* frame);
// The caption a message uses for the control: its "label" property, else the
// text of the label whose buddy it is (without "&" and ":"), else its name.
QString fieldCaption(const QWidget* w);

// Gives the control the focus when it can take it.
bool focusControl(QWidget* w);

// Fills the list with the items (text, data), in their order; no item chosen afterwards.
void fillCombo(QComboBox* combo, const QList<std::pair<QString, QVariant>>& items);
// The same from a core's reference list, item(element) giving each item's text and data.
template <class Lista, class Item> void fillCombo(QComboBox* combo, const Lista& lista, Item item)
{
    QList<std::pair<QString, QVariant>> items;
    for (const auto& e : lista)
        items.push_back(item(e));
    fillCombo(combo, items);
}
// Index of the item whose data equals the value (numbers by value), -1 when none.
int findComboItem(const QComboBox* combo, const QVariant& data);

// Gives a screen the fixed dialog frame of the system's screens: a caption,
// no minimise, maximise or window menu.
void setScreenFrame(QWidget* window);
// The width a window takes for the caption the desktop draws, in bold with the
// program's name, its buttons included; a fixed screen is never narrower.
int anchoDelTitulo(const QWidget* window);
// The frame of a screen built around a long list: it resizes and maximises,
// and its close box leaves it as its "Salir" does.
void setListFrame(QDialog* window);
// Places the window on its screen's free area: (area − window) / divisors.
void placeWindow(QWidget* window, int horizontal, int vertical);

// One item of a box built by vbox()/hbox(): a widget or a layout, with its stretch.
struct BoxItem {
    BoxItem(QWidget* w, int stretch = 0) : widget(w), stretch(stretch) {}
    BoxItem(QLayout* l, int stretch = 0) : layout(l), stretch(stretch) {}
    QWidget* widget = nullptr;
    QLayout* layout = nullptr;
    int stretch = 0;
};
// The items in a column / a row, installed on owner when one is given.
QVBoxLayout* vbox(std::initializer_list<BoxItem> items, QWidget* owner = nullptr);
QHBoxLayout* hbox(std::initializer_list<BoxItem> items, QWidget* owner = nullptr);
// A dialog's buttons at the right of their row.
QHBoxLayout* buttonRow(std::initializer_list<QWidget*> buttons);
// A small button with a short caption and its full name as the tip.
QToolButton* toolButton(QWidget* parent, const QString& text, const QString& tip);

} // namespace velda
