// Stamped copies of picture files, made over all cores at once: each good
// picture written full size with the QR code readable (zbarimg) in its
// corner, each bad one refused with its reason while the others go on, and
// the outcomes in the order of the files.
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "material/picture_check.hpp"
#include "platform/qt_stamp_files.hpp"
#include "support/temp_dir.hpp"

using material::PictureRefusal;

namespace {

const QString kAddress = QStringLiteral("https://tv.example/shop/seller-9");

QImage photo(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(100 + (x % 60), 80 + (y % 90), 150));
    return image;
}

std::string qr_in_bottom_right(const QImage& picture, const TempDir& dir)
{
    const QString part = QString::fromStdString(dir.file("part.png"));
    EXPECT_TRUE(picture
                    .copy(picture.width() / 2, picture.height() / 2, picture.width() / 2,
                          picture.height() / 2)
                    .save(part, "PNG"));
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"),
               {QStringLiteral("--quiet"), QStringLiteral("--raw"), part});
    EXPECT_TRUE(zbar.waitForFinished(30000));
    return zbar.readAllStandardOutput().trimmed().toStdString();
}

} // namespace

TEST(StampPictureFiles, GoodPicturesAreStampedAndBadOnesRefusedInTheirOrder)
{
    TempDir dir;
    const std::string jpeg = dir.file("photo.jpg");
    ASSERT_TRUE(photo(1200, 900).save(QString::fromStdString(jpeg), "JPEG", 95));
    ASSERT_TRUE(photo(640, 800).save(QString::fromStdString(dir.file("photo.png")), "PNG"));
    dir.write_file("notes.txt", "not a picture at all\n");
    const std::string whole = dir.read_file("photo.jpg");
    dir.write_file("cut.jpg", whole.substr(0, whole.size() / 2));

    struct Case {
        const char* source;
        std::optional<PictureRefusal> refusal; // none: stamped
        int width;
        int height;
    };
    const std::vector<Case> cases{
        {"photo.jpg", std::nullopt, 1200, 900},
        {"notes.txt", PictureRefusal::NotAPicture, 0, 0},
        {"photo.png", std::nullopt, 640, 800},
        {"cut.jpg", PictureRefusal::Truncated, 0, 0},
        {"missing.jpg", PictureRefusal::Unreadable, 0, 0},
    };
    std::vector<StampJob> jobs;
    for (std::size_t i = 0; i < cases.size(); ++i)
        jobs.push_back({QString::fromStdString(dir.file(cases[i].source)),
                        QString::fromStdString(dir.file("stamped-" + std::to_string(i) + ".jpg"))});

    const std::vector<StampOutcome> outcomes = stamp_picture_files(
        jobs, {QStringLiteral("微信：seller_9"), kAddress, material::Corner::BottomRight, 25});

    ASSERT_EQ(outcomes.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(outcomes[i].refusal, c.refusal) << c.source;
        EXPECT_EQ(outcomes[i].written, !c.refusal) << c.source;
        const QImage stamped(jobs[i].target);
        if (c.refusal) {
            EXPECT_TRUE(stamped.isNull()) << c.source << ": nothing written for it";
            continue;
        }
        EXPECT_EQ(stamped.size(), QSize(c.width, c.height)) << c.source;
        EXPECT_EQ(qr_in_bottom_right(stamped, dir), kAddress.toStdString()) << c.source;
    }
    EXPECT_EQ(dir.read_file("photo.jpg"), whole) << "the original is only read";
}

TEST(StampPictureFiles, ACopyThatCannotBeWrittenIsToldAndTheOthersAreWritten)
{
    TempDir dir;
    ASSERT_TRUE(photo(300, 200).save(QString::fromStdString(dir.file("a.jpg")), "JPEG"));
    const std::vector<StampJob> jobs{
        {QString::fromStdString(dir.file("a.jpg")),
         QString::fromStdString(dir.file("no-such-folder/a.jpg"))},
        {QString::fromStdString(dir.file("a.jpg")), QString::fromStdString(dir.file("b.jpg"))},
    };
    const std::vector<StampOutcome> outcomes =
        stamp_picture_files(jobs, {QStringLiteral("seller"), {}, material::Corner::TopLeft, 20});
    ASSERT_EQ(outcomes.size(), 2U);
    EXPECT_FALSE(outcomes[0].written);
    EXPECT_FALSE(outcomes[0].refusal);
    EXPECT_TRUE(outcomes[1].written);
    EXPECT_EQ(QImage(jobs[1].target).size(), QSize(300, 200));
}
