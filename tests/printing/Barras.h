#pragma once

#include <QImage>
#include <QString>

#include <optional>
#include <vector>

namespace velda::test {

// Reads an Interleaved 2 of 5 code back from one row of an image: the runs of
// dark and light pixels, narrow or wide, checked for start, stop and a quiet
// zone of ten narrow modules on each side. nullopt when the row holds no code.
inline std::optional<QString> leoI2de5(const QImage& img, int fila)
{
    std::vector<std::pair<bool, int>> tramos; // dark?, length
    for (int x = 0; x < img.width(); ++x) {
        const bool oscuro = qGray(img.pixel(x, fila)) < 128;
        if (tramos.empty() || tramos.back().first != oscuro)
            tramos.push_back({oscuro, 0});
        ++tramos.back().second;
    }
    // The code is the longest stretch of runs between two wide light margins.
    for (size_t inicio = 1; inicio < tramos.size(); ++inicio) {
        if (!tramos[inicio].first || tramos[inicio - 1].first)
            continue;
        const int angosto = tramos[inicio].second;
        if (angosto < 2 || tramos[inicio - 1].second < 10 * angosto - angosto / 2)
            continue;
        auto ancho = [&](size_t i) -> std::optional<bool> {
            const double r = double(tramos[i].second) / angosto;
            if (r > 0.6 && r < 1.5)
                return false;
            if (r > 2.2 && r < 3.6)
                return true;
            return std::nullopt;
        };
        size_t i = inicio;
        bool ok = true;
        for (int k = 0; k < 4 && ok; ++k, ++i) // start: four narrow
            ok = i < tramos.size() && ancho(i) == false;
        if (!ok)
            continue;
        static const char* patrones[] = {"00110", "10001", "01001", "11000", "00101", "10100", "01100", "00011", "10010", "01010"};
        QString digitos;
        while (i + 3 <= tramos.size()) {
            // stop: wide bar, narrow space, narrow bar, then the quiet zone
            if (ancho(i) == true && ancho(i + 1) == false && ancho(i + 2) == false &&
                (i + 3 == tramos.size() || tramos[i + 3].second >= 10 * angosto - angosto / 2))
                return digitos.isEmpty() ? std::nullopt : std::optional<QString>(digitos);
            if (i + 10 > tramos.size())
                break;
            QString barras, espacios;
            for (int k = 0; k < 10; ++k) {
                const auto w = ancho(i + k);
                if (!w) {
                    ok = false;
                    break;
                }
                (k % 2 == 0 ? barras : espacios) += *w ? u'1' : u'0';
            }
            if (!ok)
                break;
            int a = -1, b = -1;
            for (int d = 0; d < 10; ++d) {
                if (barras == QLatin1String(patrones[d]))
                    a = d;
                if (espacios == QLatin1String(patrones[d]))
                    b = d;
            }
            if (a < 0 || b < 0)
                break;
            digitos += QChar(u'0' + a);
            digitos += QChar(u'0' + b);
            i += 10;
        }
    }
    return std::nullopt;
}

// The first row, scanning the whole image, that reads as a code.
inline std::optional<QString> buscoI2de5(const QImage& img)
{
    for (int y = 0; y < img.height(); y += 2)
        if (auto d = leoI2de5(img, y))
            return d;
    return std::nullopt;
}

} // namespace velda::test
