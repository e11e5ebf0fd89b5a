/*
 * Routes every message and Yes/No question through one function. That function either hands it to
 * an installed sink or shows a modal box with Spanish buttons, then returns the focus to a
 * requested control. The public calls differ only in kind, default title and whether an answer is
 * used; setSink replaces the sink for all later calls.
 */
#include "MsgLib.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace velda::msg {

namespace {
Sink& sink()
{
    // One sink for the whole program. An empty function means real boxes are shown.
    static Sink s;
    return s;
}

const QString& appTitle()
{
    static const QString t = QStringLiteral("VELDA");
    return t;
}

QMessageBox::Icon icono(Kind kind)
{
    switch (kind) {
    case Kind::Error:
        return QMessageBox::Critical;
    case Kind::Warning:
        return QMessageBox::Warning;
    case Kind::Info:
        return QMessageBox::Information;
    case Kind::Question:
        return QMessageBox::Question;
    case Kind::Plain:
        break;
    }
    return QMessageBox::NoIcon;
}

bool show(Kind kind, QWidget* parent, const QString& text, const QString& title, QWidget* focusAfter, bool defaultYes = false)
{
    // Guarded pointer: the control may be destroyed while the box runs its own event loop, and
    // then the focus step is skipped.
    QPointer<QWidget> focus(focusAfter);
    bool answer = false;
    if (sink()) {
        // With a sink, no box is built. The sink's return value becomes the answer, though only
        // confirm passes it on.
        answer = sink()(kind, text, title);
    } else {
        QMessageBox box(parent ? parent : QApplication::activeWindow());
        // An empty title becomes the program's name, except in Plain boxes, which keep it empty.
        box.setWindowTitle(title.isEmpty() && kind != Kind::Plain ? appTitle() : title);
        box.setText(text);
        box.setIcon(icono(kind));
        if (kind == Kind::Question) {
            auto* yes = box.addButton(QStringLiteral("&Sí"), QMessageBox::YesRole);
            auto* no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
            // No is the default unless defaultYes is set, and Escape also answers No.
            box.setDefaultButton(defaultYes ? yes : no);
            box.setEscapeButton(no);
            box.exec();
            answer = box.clickedButton() == yes;
        } else {
            box.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
            box.exec();
        }
    }
    if (focus && focus->isVisible() && focus->isEnabled())
        focus->setFocus(Qt::OtherFocusReason);
    return answer;
}
} // namespace

void showError(QWidget* parent, const QString& text, QWidget* focusAfter)
{
    show(Kind::Error, parent, text, QStringLiteral("Error"), focusAfter);
}
void showWarning(QWidget* parent, const QString& text, QWidget* focusAfter, const QString& title)
{
    show(Kind::Warning, parent, text, title.isEmpty() ? QStringLiteral("Atención") : title, focusAfter);
}
void showInfo(QWidget* parent, const QString& text, QWidget* focusAfter, const QString& title)
{
    show(Kind::Info, parent, text, title, focusAfter);
}
bool confirm(QWidget* parent, const QString& text, const QString& title, bool defaultYes)
{
    return show(Kind::Question, parent, text, title, nullptr, defaultYes);
}
void plain(QWidget* parent, const QString& text, const QString& title)
{
    show(Kind::Plain, parent, text, title, nullptr);
}
void setSink(Sink s)
{
    sink() = std::move(s);
}

} // namespace velda::msg
