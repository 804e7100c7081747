// Pictures as the material library reads them: real files in each format,
// hostile files refused with their reason, pictures turned upright by their
// EXIF orientation, and copies that carry no EXIF or text of the original.
#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "material/picture_check.hpp"
#include "platform/qt_picture_copy.hpp"
#include "platform/qt_picture_reader.hpp"
#include "support/qt_test_pictures.hpp"
#include "support/temp_dir.hpp"

using material::PictureRefusal;

namespace {

// Noise compresses badly, so a cut JPEG is cut inside its picture data.
QImage noise(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    std::mt19937 random(7);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, random() & 0xFFFFFFU);
    return image;
}

// A PNG whose header claims the size, its checksum made right, so only the
// size is wrong with it.
std::string png_claiming(std::uint32_t width, std::uint32_t height)
{
    std::string png = encoded(filled(4, 4, Qt::green), "PNG");
    std::string size;
    put_u32(size, width);
    put_u32(size, height);
    png.replace(16, 8, size); // IHDR's data starts after the signature, length and type
    std::uint32_t crc = 0xFFFFFFFFU;
    for (std::size_t i = 12; i < 29; ++i) { // the chunk's type and data
        crc ^= static_cast<unsigned char>(png[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
    }
    std::string checksum;
    put_u32(checksum, crc ^ 0xFFFFFFFFU);
    png.replace(29, 4, checksum);
    return png;
}

bool near(QColor seen, QColor wanted)
{
    return std::abs(seen.red() - wanted.red()) < 40 &&
           std::abs(seen.green() - wanted.green()) < 40 &&
           std::abs(seen.blue() - wanted.blue()) < 40;
}

struct HostileCase {
    const char* name;
    std::function<std::string(const TempDir&)> make; // writes the file, returns its path
    PictureRefusal expected;
};

std::function<std::string(const TempDir&)> file_of(std::string name, std::string bytes)
{
    return [name = std::move(name), bytes = std::move(bytes)](const TempDir& dir) {
        return dir.write_file(name, bytes);
    };
}

} // namespace

TEST(PictureReader, HostileFilesAreRefusedWithTheirReason)
{
    const std::string jpeg = encoded(noise(64, 64), "JPEG");
    const std::string png = encoded(noise(64, 64), "PNG");
    const std::vector<HostileCase> cases{
        {"not a picture", file_of("notes.jpg", "这不是图片\r\n"), PictureRefusal::NotAPicture},
        {"empty", file_of("empty.png", ""), PictureRefusal::NotAPicture},
        {"claims 100000 x 100000", file_of("claim.png", png_claiming(100000, 100000)),
         PictureRefusal::TooManyPixels},
        {"200 MB",
         [&jpeg](const TempDir& dir) {
             std::string path = dir.write_file("huge.jpg", jpeg);
             EXPECT_EQ(truncate(path.c_str(), off_t{200} << 20), 0);
             return path;
         },
         PictureRefusal::FileTooLarge},
        {"truncated jpeg", file_of("cut.jpg", jpeg.substr(0, jpeg.size() / 2)),
         PictureRefusal::Truncated},
        {"damaged png", file_of("cut.png", png.substr(0, png.size() / 2)), PictureRefusal::Damaged},
        {"heic from a phone",
         file_of("IMG_0001.HEIC", std::string("\0\0\0\x18"
                                              "ftypheic\0\0\0\0mif1heic",
                                              24) +
                                      std::string(4096, '\x5A')),
         PictureRefusal::UnsupportedFormat},
        {"a folder", [](const TempDir& dir) { return dir.path(); }, PictureRefusal::Unreadable},
    };
    for (const HostileCase& c : cases) {
        TempDir dir;
        const std::string path = c.make(dir);
        const DecodedPicture decoded = decode_picture_file(QString::fromStdString(path));
        EXPECT_TRUE(decoded.image.isNull()) << c.name;
        EXPECT_EQ(decoded.refusal, std::optional<PictureRefusal>(c.expected)) << c.name;
        EXPECT_FALSE(material::refusal_message(c.expected).empty()) << c.name;
    }
}

TEST(PictureReader, TheRefusalOfAnUnsupportedFormatNamesTheFormatsThatWork)
{
    const std::string message = material::refusal_message(PictureRefusal::UnsupportedFormat);
    for (const char* format : {"JPEG", "PNG", "WebP", "GIF", "HEIC"})
        EXPECT_NE(message.find(format), std::string::npos) << format;
}

TEST(PictureReader, EachTakenFormatDecodesToItsPixels)
{
    TempDir dir;
    // Two frames: the first is red, the second blue.
    const std::string gif = dir.file("two-frames.gif");
    ASSERT_EQ(QProcess::execute(QStringLiteral("convert"),
                                {QStringLiteral("-size"), QStringLiteral("30x10"),
                                 QStringLiteral("xc:red"), QStringLiteral("xc:blue"),
                                 QString::fromStdString(gif)}),
              0);
    struct Case {
        const char* name;
        std::string path;
    };
    const std::vector<Case> cases{
        {"jpeg", dir.write_file("a.jpg", encoded(filled(30, 10, Qt::red), "JPEG"))},
        {"png", dir.write_file("a.png", encoded(filled(30, 10, Qt::red), "PNG"))},
        {"webp", dir.write_file("a.webp", encoded(filled(30, 10, Qt::red), "WEBP"))},
        {"gif, its first frame", gif},
    };
    for (const Case& c : cases) {
        const DecodedPicture decoded = decode_picture_file(QString::fromStdString(c.path));
        ASSERT_FALSE(decoded.refusal) << c.name;
        EXPECT_EQ(decoded.image.size(), QSize(30, 10)) << c.name;
        EXPECT_TRUE(near(decoded.image.pixelColor(15, 5), Qt::red)) << c.name;
    }
}

TEST(PictureReader, APhonePictureIsTurnedUprightAndItsCopiesCarryNoExif)
{
    TempDir dir;
    const std::string original = dir.write_file("phone.jpg", phone_jpeg());
    // The file is what a phone writes, as another reader sees it.
    ASSERT_EQ(identify_exif(original, "Orientation"), "6");
    ASSERT_FALSE(identify_exif(original, "GPSLatitude").empty());
    ASSERT_EQ(identify_exif(original, "CameraOwnerName"), "Owner Wang Li");

    const DecodedPicture decoded = decode_picture_file(QString::fromStdString(original));
    ASSERT_FALSE(decoded.refusal);
    // Turned a quarter clockwise: the left (red) half is now on top.
    ASSERT_EQ(decoded.image.size(), QSize(20, 40));
    EXPECT_TRUE(near(decoded.image.pixelColor(10, 5), Qt::red));
    EXPECT_TRUE(near(decoded.image.pixelColor(10, 35), Qt::blue));

    const std::string copy = dir.file("copy.jpg");
    ASSERT_TRUE(save_picture_copy(decoded.image, QString::fromStdString(copy)));
    const std::string copied = dir.read_file("copy.jpg");
    EXPECT_EQ(copied.find(std::string("Exif\0\0", 6)), std::string::npos);
    EXPECT_EQ(copied.find("Owner Wang Li"), std::string::npos);
    EXPECT_EQ(identify_exif(copy, "GPSLatitude"), "");
    // Upright without help: a viewer that ignores EXIF shows it the same.
    const QImage reread(QString::fromStdString(copy));
    EXPECT_EQ(reread.size(), QSize(20, 40));
}

TEST(PictureReader, CopiesCarryNoTextOfTheOriginal)
{
    TempDir dir;
    QImage tagged = filled(8, 8, Qt::green);
    tagged.setText(QStringLiteral("Author"), QStringLiteral("Owner Wang Li"));
    const std::string original = dir.write_file("tagged.png", encoded(tagged, "PNG"));
    ASSERT_NE(dir.read_file("tagged.png").find("Owner Wang Li"), std::string::npos);

    const DecodedPicture decoded = decode_picture_file(QString::fromStdString(original));
    ASSERT_FALSE(decoded.refusal);
    EXPECT_EQ(png_bytes(decoded.image).toStdString().find("Owner Wang Li"), std::string::npos);
    ASSERT_TRUE(save_picture_copy(decoded.image, QString::fromStdString(dir.file("copy.png"))));
    EXPECT_EQ(dir.read_file("copy.png").find("Owner Wang Li"), std::string::npos);
}

TEST(PictureReader, DecodingInTheBackgroundAnswersOnTheWindowsThread)
{
    TempDir dir;
    const std::string path = dir.write_file("a.png", encoded(filled(12, 6, Qt::red), "PNG"));
    QObject receiver;
    std::optional<DecodedPicture> answer;
    QThread* answered_on = nullptr;
    decode_picture_file_in_background(&receiver, QString::fromStdString(path),
                                      [&](DecodedPicture decoded) {
                                          answered_on = QThread::currentThread();
                                          answer = std::move(decoded);
                                      });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }));
    EXPECT_EQ(answered_on, receiver.thread());
    EXPECT_EQ(answer->image.size(), QSize(12, 6));
}
