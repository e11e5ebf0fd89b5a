#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <initializer_list>

class QToolButton;
class QVBoxLayout;

namespace velda {

// The column of maintenance buttons of a data-entry screen (cmdMant): each
// button carries a Tag; its picture is the set's icon for the Tag's ACC, its
// caption becomes the tooltip; a click emits the ACC read at that moment.
class ButtonColumn : public QWidget {
    Q_OBJECT
public:
    explicit ButtonColumn(QWidget* parent = nullptr);

    // Adds a button; tooltip defaults to the caption without "&". The caption's
    // "&" letter works as Alt+letter. Returns the button (index = order added).
    QToolButton* addButton(const QString& caption, const QString& tag, const QString& tooltip = {});
    QToolButton* button(int index) const { return buttons_.value(index); }
    // The first button whose Tag has that ACC, or null.
    QToolButton* buttonFor(const QString& acc) const;
    const QList<QToolButton*>& buttons() const { return buttons_; }
    int count() const { return int(buttons_.size()); }

    // Tab runs through the fields in this order, then down the buttons.
    void setTabChain(std::initializer_list<QWidget*> fields);

    // Clicks the button with that ACC when it is shown and enabled; true if it did.
    bool trigger(const QString& acc);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

signals:
    void action(const QString& acc);
    void clicked(int index);

private:
    QVBoxLayout* layout_;
    QList<QToolButton*> buttons_;
};

} // namespace velda
