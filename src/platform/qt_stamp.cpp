#include "platform/qt_stamp.hpp"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <optional>
#include <utility>

#include "host/qr_matrix.hpp"
#include "platform/qt_qr_code_view.hpp"

namespace {

// Light text on a dark band reads on any picture.
constexpr QRgb kBand = qRgba(0, 0, 0, 150);

QFont stamp_font(int pixel_size)
{
    QFont font;
    font.setPixelSize(pixel_size);
    font.setBold(true);
    return font;
}

QRect rect_of(const material::StampRect& rect)
{
    return {rect.x, rect.y, rect.width, rect.height};
}

} // namespace

QImage stamped_picture(QImage original, const StampContent& stamp)
{
    QImage modules; // one pixel a module, quiet zone included
    if (!stamp.address.isEmpty()) {
        const std::optional<QrMatrix> matrix = encode_qr(stamp.address.toUtf8().toStdString());
        if (!matrix)
            return {};
        modules = qr_code_image(*matrix, 1);
    }
    material::StampRequest request{original.width(),      original.height(), modules.width(),
                                   !stamp.line.isEmpty(), stamp.corner,      stamp.percent};
    const QFont font = stamp_font(material::stamp_text_pixel_size(request));
    const int text_width =
        stamp.line.isEmpty() ? 0 : QFontMetrics(font).horizontalAdvance(stamp.line);
    const material::StampLayout layout = material::stamp_layout(request, text_width);

    QImage copy = std::move(original).convertToFormat(QImage::Format_RGB32);
    QPainter painter(&copy);
    if (layout.qr) {
        // Whole pixels a module, not smoothed: every module stays sharp.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(rect_of(*layout.qr), modules);
    }
    if (layout.text) {
        const QRect band = rect_of(*layout.text);
        painter.fillRect(band, QColor::fromRgba(kBand));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(band, Qt::AlignCenter, stamp.line);
    }
    painter.end();
    return copy;
}
