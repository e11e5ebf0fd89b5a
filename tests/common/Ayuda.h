#pragma once

// F1 as the user presses it, and the anchor the help window then shows.
#include "forms/ui/Ayuda.h"

#include <QTest>
#include <QTextBrowser>
#include <QWidget>

namespace velda::test {

// Presses F1 on the widget (the one with the focus, for a user); returns the
// anchor the help window shows, empty when no window is shown.
inline QString anclaConF1(QWidget* w)
{
    if (ayuda::VentanaAyuda* v = ayuda::ventana())
        v->hide();
    QTest::keyClick(w, Qt::Key_F1);
    ayuda::VentanaAyuda* v = ayuda::ventana();
    return v && v->isVisible() ? v->anclaActual() : QString();
}

} // namespace velda::test
