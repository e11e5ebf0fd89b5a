/*
 * Holds the wait cursor and the optional progress bar for one scope. The constructor pushes the
 * cursor and shows the zeroed bar; the destructor hides the bar and pops the cursor.
 */
#include "TrabajoLargo.h"

#include <QApplication>
#include <QProgressBar>

namespace velda {

TrabajoLargo::TrabajoLargo(QProgressBar* barra) : barra_(barra)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (barra_) {
        barra_->setValue(0);
        barra_->show();
    }
}

TrabajoLargo::~TrabajoLargo()
{
    if (barra_)
        barra_->hide();
    QApplication::restoreOverrideCursor();
}

std::function<void(int, int)> TrabajoLargo::progreso() const
{
    return [b = barra_](int hecho, int total) {
        if (b) {
            b->setMaximum(total);
            b->setValue(hecho);
        }
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

} // namespace velda
