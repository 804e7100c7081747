// The seller's stamp on a copy of a picture: the QR code, read back by
// another reader (zbarimg), and the text line sit in the chosen corner; the
// rest of the picture and the original are untouched.
#include <QImage>
#include <QProcess>
#include <QRect>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/qt_stamp.hpp"
#include "support/temp_dir.hpp"

using material::Corner;

namespace {

const QString kAddress = QStringLiteral("https://tv.example/shop/seller-123");
const QString kLine = QStringLiteral("微信：seller_123");

// A picture with something on it everywhere, as a product photo has.
QImage product_photo()
{
    QImage image(900, 600, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(120 + (x % 50), 90 + (y % 70), 160));
    return image;
}

// What zbarimg reads in the part of the picture: the data of each code.
std::string decoded_in(const QImage& picture, const QRect& part, const TempDir& dir)
{
    const QString path = QString::fromStdString(dir.file("part.png"));
    EXPECT_TRUE(picture.copy(part).save(path, "PNG"));
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"),
               {QStringLiteral("--quiet"), QStringLiteral("--raw"), path});
    EXPECT_TRUE(zbar.waitForFinished(30000));
    return zbar.readAllStandardOutput().trimmed().toStdString();
}

QRect quarter(const QImage& picture, Corner corner)
{
    const int w = picture.width() / 2;
    const int h = picture.height() / 2;
    const bool left = corner == Corner::TopLeft || corner == Corner::BottomLeft;
    const bool top = corner == Corner::TopLeft || corner == Corner::TopRight;
    return {left ? 0 : w, top ? 0 : h, w, h};
}

Corner opposite(Corner corner)
{
    switch (corner) {
    case Corner::TopLeft: return Corner::BottomRight;
    case Corner::TopRight: return Corner::BottomLeft;
    case Corner::BottomLeft: return Corner::TopRight;
    case Corner::BottomRight: break;
    }
    return Corner::TopLeft;
}

// Every pixel that differs, as the smallest rectangle holding them all.
QRect changed_pixels(const QImage& before, const QImage& after)
{
    QRect changed;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    return changed;
}

} // namespace

TEST(Stamp, TheQrCodeReadsBackFromTheChosenCorner)
{
    TempDir dir;
    const QImage original = product_photo();
    const QImage kept = original.copy();
    for (const Corner corner :
         {Corner::TopLeft, Corner::TopRight, Corner::BottomLeft, Corner::BottomRight}) {
        const QImage stamped = stamped_picture(original, {kLine, kAddress, corner, 25});
        ASSERT_EQ(stamped.size(), original.size());
        EXPECT_EQ(decoded_in(stamped, quarter(stamped, corner), dir), kAddress.toStdString())
            << static_cast<int>(corner);
        EXPECT_EQ(decoded_in(stamped, quarter(stamped, opposite(corner)), dir), "")
            << static_cast<int>(corner);
        EXPECT_TRUE(quarter(stamped, corner).contains(changed_pixels(original, stamped)))
            << static_cast<int>(corner);
    }
    EXPECT_EQ(original, kept);
}

TEST(Stamp, TheTextAloneLiesInTheChosenCorner)
{
    const QImage original = product_photo();
    for (const Corner corner :
         {Corner::TopLeft, Corner::TopRight, Corner::BottomLeft, Corner::BottomRight}) {
        const QImage stamped = stamped_picture(original, {kLine, QString(), corner, 20});
        const QRect changed = changed_pixels(original, stamped);
        EXPECT_FALSE(changed.isEmpty()) << static_cast<int>(corner);
        EXPECT_TRUE(quarter(stamped, corner).contains(changed)) << static_cast<int>(corner);
        // A line of text: wider than it is tall.
        EXPECT_GT(changed.width(), 3 * changed.height()) << static_cast<int>(corner);
    }
}

TEST(Stamp, TheStampIsTheChosenShareOfAnyPicture)
{
    for (const QSize size : {QSize(1200, 900), QSize(4000, 3000), QSize(900, 1600)}) {
        QImage white(size, QImage::Format_RGB32);
        white.fill(Qt::white);
        // The dark modules: the code less its quiet zone, cut to whole modules.
        const QRect code = changed_pixels(
            white, stamped_picture(white, {QString(), kAddress, Corner::TopLeft, 20}));
        const int shorter = std::min(size.width(), size.height());
        EXPECT_LE(code.width(), shorter / 5) << size.width();
        EXPECT_GE(code.width(), shorter / 10) << size.width();
    }
}

TEST(Stamp, AnAddressTooLongForAQrCodeGivesNoCopy)
{
    EXPECT_TRUE(stamped_picture(product_photo(),
                                {kLine, QString(3000, QLatin1Char('x')), Corner::TopLeft, 20})
                    .isNull());
}
