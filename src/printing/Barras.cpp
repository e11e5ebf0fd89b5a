/*
 * Encodes a digit string as Interleaved 2 of 5 through zint's vector output. It keeps only each
 * bar's x and width, measured in narrow modules. The bars are then painted stretched to fill any
 * rectangle.
 */
#include "Barras.h"

#include "forms/General.h"
#include "store/Error.h"

#include <QPainter>

#include <zint.h>

#include <memory>

namespace velda::impresion {

Barras barrasI2de5(const QString& digitos)
{
    // An odd count would make the encoder add a leading zero: a different code.
    if (digitos.isEmpty() || digitos.size() % 2 != 0 || !todoDigitos(digitos))
        throw Error(err::Generic, QStringLiteral("El código de barras debe tener una cantidad par de dígitos."));

    // The custom deleter frees the zint symbol on every return and throw below.
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> s(ZBarcode_Create(), ZBarcode_Delete);
    if (!s)
        throw Error(err::Generic, QStringLiteral("No hay memoria para el código de barras."));
    s->symbology = BARCODE_C25INTER;
    s->option_2 = 0; // our last digit is already the check digit
    s->output_options = BARCODE_QUIET_ZONES;
    s->show_hrt = 0;
    s->scale = 0.5f; // one module = one vector unit
    s->height = 1;
    const QByteArray data = digitos.toLatin1();
    const int rc =
        ZBarcode_Encode_and_Buffer_Vector(s.get(), reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()), 0);
    if (rc >= ZINT_ERROR || !s->vector)
        throw Error(err::Generic, QStringLiteral("No se pudo generar el código de barras: %1").arg(QString::fromLatin1(s->errtxt)));

    Barras b;
    // zint's vector coordinates are scaled by 2 × scale, so with scale 0.5 the factor is 1.0 and
    // one unit stays one module.
    const double escala = 1.0 / (2.0 * s->scale);
    b.ancho = s->vector->width * escala;
    for (const zint_vector_rect* r = s->vector->rectangles; r; r = r->next)
        b.barras.push_back(QRectF(r->x * escala, 0, r->width * escala, 1));
    // Sorted by x so the bars run left to right, whatever order zint's rectangle list has.
    std::sort(b.barras.begin(), b.barras.end(), [](const QRectF& a, const QRectF& c) { return a.x() < c.x(); });
    return b;
}

void dibujoBarras(QPainter& p, const QRectF& destino, const Barras& b)
{
    // A default Barras has zero width; returning here avoids dividing by it.
    if (b.ancho <= 0)
        return;
    // Units per module: a 90-module symbol in a 450-wide rectangle gives k = 5.
    const double k = destino.width() / b.ancho;
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (const QRectF& r : b.barras)
        p.drawRect(QRectF(destino.left() + r.x() * k, destino.top(), r.width() * k, destino.height()));
    p.restore();
}

} // namespace velda::impresion
