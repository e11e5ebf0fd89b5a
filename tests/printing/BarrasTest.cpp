#include "Barras.h"

#include "printing/Barras.h"
#include "store/Error.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace velda::impresion {
namespace {

QImage pinto(const Barras& b, int pixelesPorModulo)
{
    QImage img(int(b.ancho * pixelesPorModulo), 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    dibujoBarras(p, QRectF(0, 0, img.width(), img.height()), b);
    return img;
}

TEST(BarrasI2de5, PaintedBarsReadBackAsTheSameDigits)
{
    const char* codigos[] = {
        "30712345671838183800010612000006010001234500012345"
        "", // a payment code, check digit last
        "00000000000000000000000000000000000000000000000000",
        "99999999999999999999999999999999999999999999999999",
        "1234567890",
        "05",
    };
    for (const char* c : codigos) {
        const QString digitos = QString::fromLatin1(c);
        const Barras b = barrasI2de5(digitos);
        // Start (4) + 18 per pair + stop (5) modules with a 3:1 ratio, and ten modules of quiet zone each side.
        EXPECT_DOUBLE_EQ(b.ancho, 4 + 18 * (digitos.size() / 2) + 5 + 20) << c;
        for (int ppm : {2, 3, 5}) {
            const auto leido = test::leoI2de5(pinto(b, ppm), 20);
            ASSERT_TRUE(leido) << c << " a " << ppm << " px por módulo";
            EXPECT_EQ(*leido, digitos) << ppm;
        }
    }
}

// Worked by hand, modules from the left edge: quiet zone 0-10; start: bar, space,
// bar, space, all narrow (10-14); the pair 0 5 takes its bars from 0 = n n w w n
// and its spaces from 5 = w n w n n, interleaved (14-32); stop: wide bar, narrow
// space, narrow bar (32-37); quiet zone 37-47.
TEST(BarrasI2de5, UnParModuloAModulo)
{
    const Barras b = barrasI2de5(QStringLiteral("05"));
    EXPECT_DOUBLE_EQ(b.ancho, 47);
    const std::vector<std::pair<double, double>> esperadas = {{10, 1}, {12, 1}, {14, 1}, {18, 1}, {20, 3},
                                                              {26, 3}, {30, 1}, {32, 3}, {36, 1}};
    std::vector<std::pair<double, double>> dibujadas;
    for (const QRectF& r : b.barras)
        dibujadas.push_back({r.x(), r.width()});
    EXPECT_EQ(dibujadas, esperadas);
}

TEST(BarrasI2de5, RefusesWhatWouldChangeTheCode)
{
    // An odd count would get a leading zero from the encoder: a different code.
    for (const char* c : {"", "123", "12a4", "12 34", "１２"})
        EXPECT_THROW(barrasI2de5(QString::fromUtf8(c)), Error) << c;
}

} // namespace
} // namespace velda::impresion
