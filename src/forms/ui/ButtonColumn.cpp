/*
 * Builds the vertical column of tool buttons that a data-entry screen uses for its maintenance
 * actions. addButton creates each button from a caption and a Tag, picks its icon by the Tag's ACC
 * and appends it to buttons_, whose order gives the indexes emitted by clicked. buttonFor and
 * trigger find buttons by ACC, and setTabChain threads Tab through the screen's fields and then
 * the buttons.
 */
#include "ButtonColumn.h"

#include "FormLib.h"
#include "Icons.h"
#include "forms/Tag.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QLinearGradient>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace velda {

ButtonColumn::ButtonColumn(QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this))
{
    layout_->setContentsMargins(4, 4, 4, 4);
    layout_->setSpacing(4);
    // The trailing stretch keeps the buttons packed at the top; addButton inserts each one before
    // it.
    layout_->addStretch(1);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    setObjectName(QStringLiteral("picMant"));
}

QToolButton* ButtonColumn::addButton(const QString& caption, const QString& tag, const QString& tooltip)
{
    auto* b = new QToolButton(this);
    setTag(b, tag);
    QString plain = caption;
    plain.remove(u'&');
    b->setToolTip(tooltip.isEmpty() ? plain : tooltip);
    b->setAccessibleName(plain);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setAutoRaise(false);
    const QIcon icon = actionIcon(tagValue(tag, QStringLiteral("ACC")).trimmed());
    if (icon.isNull()) {
        // No picture for this code: show the caption so the button is not blank.
        b->setText(caption);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    } else {
        b->setIcon(icon);
        b->setIconSize(QSize(28, 28));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        // The icon-only button shows no caption, so the caption's & letter is set as its shortcut.
        b->setShortcut(QKeySequence::mnemonic(caption));
    }
    b->setMinimumSize(QSize(44, 40));
    b->installEventFilter(this);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const int index = int(buttons_.size());
    buttons_.append(b);
    layout_->insertWidget(layout_->count() - 1, b);
    // index is fixed when the button is added, while the ACC is read from the Tag at click time,
    // so a Tag changed later changes the action emitted.
    connect(b, &QToolButton::clicked, this, [this, b, index] {
        emit clicked(index);
        emit action(tagValue(tagOf(b), QStringLiteral("ACC")).trimmed());
    });
    return b;
}

QToolButton* ButtonColumn::buttonFor(const QString& acc) const
{
    for (QToolButton* b : buttons_)
        if (tagValue(tagOf(b), QStringLiteral("ACC")).trimmed() == acc)
            return b;
    return nullptr;
}

bool ButtonColumn::eventFilter(QObject* watched, QEvent* event)
{
    // Enter on a focused button presses it, as on the screens' other buttons.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* b = qobject_cast<QToolButton*>(watched);
        // For a disabled button the key goes on to the base filter.
        if (b && (key == Qt::Key_Return || key == Qt::Key_Enter) && b->isEnabled()) {
            b->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ButtonColumn::paintEvent(QPaintEvent*)
{
    // The strip behind the buttons sets the column apart from the data.
    QPainter p(this);
    const QColor base = palette().color(QPalette::Window);
    QLinearGradient g(rect().topLeft(), rect().topRight());
    g.setColorAt(0, base.darker(104));
    g.setColorAt(1, base.darker(112));
    p.fillRect(rect(), g);
    p.setPen(base.darker(125));
    p.drawLine(rect().topLeft(), rect().bottomLeft());
}

void ButtonColumn::setTabChain(std::initializer_list<QWidget*> fields)
{
    QWidget* prev = nullptr;
    // Each widget is chained after the one before, so the last field leads to the first button.
    auto sigue = [&](QWidget* w) {
        if (prev)
            setTabOrder(prev, w);
        prev = w;
    };
    for (QWidget* w : fields)
        sigue(w);
    for (QWidget* b : buttons_)
        sigue(b);
}

bool ButtonColumn::trigger(const QString& acc)
{
    for (QToolButton* b : buttons_)
        if (tagValue(tagOf(b), QStringLiteral("ACC")).trimmed() == acc && b->isEnabled() && b->isVisibleTo(window())) {
            b->click();
            return true;
        }
    return false;
}

} // namespace velda
