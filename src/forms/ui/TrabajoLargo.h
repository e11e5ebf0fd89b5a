#pragma once

#include <functional>

class QProgressBar;

namespace velda {

// A long operation on a screen: hourglass and a shown progress bar (when the
// screen has one) for its lifetime, both restored however the operation ends.
class TrabajoLargo {
public:
    explicit TrabajoLargo(QProgressBar* barra);
    ~TrabajoLargo();
    TrabajoLargo(const TrabajoLargo&) = delete;
    TrabajoLargo& operator=(const TrabajoLargo&) = delete;

    // Moves the bar and lets the screen repaint, without letting input through.
    std::function<void(int hecho, int total)> progreso() const;

private:
    QProgressBar* barra_;
};

} // namespace velda
