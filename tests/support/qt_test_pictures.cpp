#include "support/qt_test_pictures.hpp"

#include <QBuffer>
#include <QProcess>
#include <gtest/gtest.h>

std::string encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes.toStdString();
}

QImage filled(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

void put_u16(std::string& out, unsigned value)
{
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
    out.push_back(static_cast<char>(value & 0xFF));
}

void put_u32(std::string& out, std::uint32_t value)
{
    put_u16(out, value >> 16);
    put_u16(out, value & 0xFFFF);
}

namespace {

void put_entry(std::string& out, unsigned tag, unsigned type, std::uint32_t count,
               std::uint32_t value)
{
    put_u16(out, tag);
    put_u16(out, type);
    put_u32(out, count);
    put_u32(out, value);
}

std::string exif_segment()
{
    constexpr unsigned kShort = 3, kLong = 4, kAscii = 2, kRational = 5;
    std::string tiff("MM\0*\0\0\0\x08", 8);
    // IFD0 at 8: orientation, the Exif IFD at 50, the GPS IFD at 82.
    put_u16(tiff, 3);
    put_entry(tiff, 0x0112, kShort, 1, 6U << 16);
    put_entry(tiff, 0x8769, kLong, 1, 50);
    put_entry(tiff, 0x8825, kLong, 1, 82);
    put_u32(tiff, 0);
    // The Exif IFD at 50: the camera owner's name, its text at 68.
    put_u16(tiff, 1);
    put_entry(tiff, 0xA430, kAscii, 14, 68);
    put_u32(tiff, 0);
    tiff.append("Owner Wang Li", 14);
    // The GPS IFD at 82: north, 31° 14' 0", the degrees at 112.
    put_u16(tiff, 2);
    put_entry(tiff, 0x0001, kAscii, 2, static_cast<std::uint32_t>('N') << 24);
    put_entry(tiff, 0x0002, kRational, 3, 112);
    put_u32(tiff, 0);
    for (std::uint32_t part : {31U, 14U, 0U}) {
        put_u32(tiff, part);
        put_u32(tiff, 1);
    }
    std::string segment("\xFF\xE1", 2);
    put_u16(segment, static_cast<unsigned>(2 + 6 + tiff.size()));
    return segment + std::string("Exif\0\0", 6) + tiff;
}

} // namespace

std::string phone_jpeg()
{
    QImage image = filled(40, 20, Qt::blue);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    const std::string plain = encoded(image, "JPEG");
    return plain.substr(0, 2) + exif_segment() + plain.substr(2);
}

std::string identify_exif(const std::string& path, const std::string& field)
{
    QProcess identify;
    identify.start(QStringLiteral("identify"),
                   {QStringLiteral("-format"), QString::fromStdString("%[EXIF:" + field + "]"),
                    QString::fromStdString(path)});
    EXPECT_TRUE(identify.waitForFinished(30000));
    return identify.readAllStandardOutput().trimmed().toStdString();
}
