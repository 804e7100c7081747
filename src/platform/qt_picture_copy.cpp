#include "platform/qt_picture_copy.hpp"

#include <QBuffer>
#include <QColorSpace>
#include <QImageWriter>
#include <QSaveFile>

namespace {

// High enough that a repost looks like the original, well below its size.
constexpr int kJpegQuality = 92;

bool write_picture(const QImage& image, QIODevice* device, const QByteArray& format)
{
    QImageWriter writer(device, format);
    if (format == "jpeg")
        writer.setQuality(kJpegQuality);
    return writer.write(without_metadata(image));
}

} // namespace

QImage without_metadata(const QImage& image)
{
    if (image.textKeys().isEmpty())
        return image;
    // A deep copy made from the bare pixels carries no text keys.
    QImage bare(image.constBits(), image.width(), image.height(), image.bytesPerLine(),
                image.format());
    bare.setColorSpace(image.colorSpace());
    bare.setDotsPerMeterX(image.dotsPerMeterX());
    bare.setDotsPerMeterY(image.dotsPerMeterY());
    if (!image.colorTable().isEmpty())
        bare.setColorTable(image.colorTable());
    return bare.copy();
}

QByteArray png_bytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    write_picture(image, &buffer, "png");
    return bytes;
}

bool save_picture_copy(const QImage& image, const QString& path)
{
    const QString lower = path.toLower();
    const QByteArray format =
        lower.endsWith(".jpg") || lower.endsWith(".jpeg") ? QByteArray("jpeg") : QByteArray("png");
    // Never seen half written: a picture of the same name is replaced whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    return write_picture(image, &file, format) && file.commit();
}
