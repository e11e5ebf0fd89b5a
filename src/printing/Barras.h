#pragma once

#include <QRectF>
#include <QString>

#include <vector>

class QPainter;

namespace velda::impresion {

// The bars of an Interleaved 2 of 5 code, with start and stop patterns and
// quiet zones, in units of one narrow module; no check digit of its own.
struct Barras {
    std::vector<QRectF> barras; // x and width in modules; y 0, height 1
    double ancho = 0;           // whole symbol, quiet zones included
};

// Throws velda::Error when the digits cannot be encoded (odd count, not digits).
Barras barrasI2de5(const QString& digitos);

// Paints the bars filling `destino` (quiet zones included) in black.
void dibujoBarras(QPainter& p, const QRectF& destino, const Barras& b);

} // namespace velda::impresion
