#include "materials/photo_like.hpp"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>

QImage photo_like(const PhotoLook& look, QColor light_from, QColor light_to, std::mt19937& random,
                  std::uint32_t grain_seed)
{
    QImage image(look.width, look.height, QImage::Format_RGB32);
    QLinearGradient light(0, 0, look.width, look.height);
    light.setColorAt(0, light_from);
    light.setColorAt(1, light_to);
    QPainter painter(&image);
    painter.fillRect(image.rect(), light);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    std::uniform_int_distribution<int> x(0, look.width);
    std::uniform_int_distribution<int> y(0, look.height);
    std::uniform_int_distribution<int> radius(look.least_radius, look.most_radius);
    std::uniform_int_distribution<int> channel(0, 255);
    for (int shape = 0; shape < look.shapes; ++shape) {
        const QPointF centre(x(random), y(random));
        const int r = radius(random);
        QRadialGradient blob(centre, r);
        blob.setColorAt(
            0, QColor(channel(random), channel(random), channel(random), look.shape_alpha));
        blob.setColorAt(1, QColor(channel(random), channel(random), channel(random), 0));
        painter.setBrush(blob);
        painter.drawEllipse(centre, r, r * look.roundness);
    }
    painter.end();
    // A xorshift per picture: fast, and the same grain at every run.
    std::uint32_t state = grain_seed;
    const auto spread = static_cast<std::uint32_t>(2 * look.grain + 1);
    for (int row = 0; row < look.height; ++row) {
        auto* pixel = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int column = 0; column < look.width; ++column) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const int grain = static_cast<int>(state % spread) - look.grain;
            const auto add = [grain](int value) { return std::clamp(value + grain, 0, 255); };
            pixel[column] = qRgb(add(qRed(pixel[column])), add(qGreen(pixel[column])),
                                 add(qBlue(pixel[column])));
        }
    }
    return image;
}
