// 加水印… on the real display, clipboard and files: the QR code of the copies
// saved, dragged out and copied reads back (zbarimg) from the chosen corner
// with the address typed, copies carry no EXIF, the originals stay as they
// were, the fields come from and go back to 配置.ini [水印], and fields that
// cannot be stamped say why and write nothing.
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "host/charset.hpp"
#include "material/material_texts.hpp"
#include "material/material_window_texts.hpp"
#include "material/stamp_settings.hpp"
#include "platform/qt_desktop_text.hpp"
#include "platform/qt_material_window.hpp"
#include "platform/qt_stamp_dialog.hpp"
#include "support/qt_app_fixture.hpp"
#include "support/qt_test_pictures.hpp"
#include "support/temp_dir.hpp"
#include "window/control_names.hpp"

using material::Corner;

namespace {

const std::string kAddress = "https://tv.example/shop/seller-123";
// Work on Qt's pool runs niced: on a busy machine it may wait its turn.
constexpr int kPatienceMs = 60000;

// Something everywhere, as on a product photo.
QImage product_photo(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(120 + (x % 50), 90 + (y % 70), 160));
    return image;
}

QRect quarter(const QImage& picture, Corner corner)
{
    const int w = picture.width() / 2;
    const int h = picture.height() / 2;
    const bool left = corner == Corner::TopLeft || corner == Corner::BottomLeft;
    const bool top = corner == Corner::TopLeft || corner == Corner::TopRight;
    return {left ? 0 : w, top ? 0 : h, w, h};
}

// The codes zbarimg reads in each quarter of the picture, TopLeft first.
std::vector<std::string> codes_by_quarter(const QImage& picture, const TempDir& dir)
{
    std::vector<std::string> codes;
    for (const Corner corner :
         {Corner::TopLeft, Corner::TopRight, Corner::BottomLeft, Corner::BottomRight}) {
        const QString path = QString::fromStdString(dir.file("quarter.png"));
        EXPECT_TRUE(picture.copy(quarter(picture, corner)).save(path, "PNG"));
        QProcess zbar;
        zbar.start(QStringLiteral("zbarimg"),
                   {QStringLiteral("--quiet"), QStringLiteral("--raw"), path});
        EXPECT_TRUE(zbar.waitForFinished(30000));
        codes.push_back(zbar.readAllStandardOutput().trimmed().toStdString());
    }
    return codes;
}

std::vector<std::string> only_at(Corner corner, const std::string& code)
{
    std::vector<std::string> codes(4);
    codes[static_cast<std::size_t>(corner)] = code;
    return codes;
}

class StampDialogTest : public AppFixture {
protected:
    // The window open with a post of the pictures, the one at `chosen`
    // chosen, and 加水印… open over it.
    void open_over(const std::vector<std::string>& files, int chosen = 0)
    {
        start();
        click(control::按钮素材库);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window_of_posts().isVisible(); }));
        QStringList chosen_files;
        for (const std::string& file : files)
            chosen_files.push_back(QString::fromStdString(file));
        window_of_posts().set_files_chooser([chosen_files](QWidget*) { return chosen_files; });
        window_of_posts().set_folder_chooser(
            [this](QWidget*) { return QString::fromStdString(save_folder_.path()); });
        QTest::mouseClick(window_of_posts().findChild<QPushButton*>("newFromFiles"),
                          Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window_of_posts().store().posts().empty(); },
                                    kPatienceMs));
        // Stored by the save that follows the post.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return std::ranges::none_of(originals(), &std::string::empty); }, kPatienceMs));
        window_of_posts().findChild<QListWidget*>("pictures")->setCurrentRow(chosen);
        reopen();
    }

    // 加水印… anew, its preview drawn.
    void reopen()
    {
        if (dialog_)
            dialog_->close();
        QTest::mouseClick(window_of_posts().findChild<QPushButton*>("stamp"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            dialog_ = window_of_posts().findChild<StampDialog*>();
            return dialog_ && dialog_->isVisible();
        }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !preview().isNull(); }, kPatienceMs));
    }

    MaterialWindow& window_of_posts() { return program().material_window(); }

    template <typename W>
    W* field(const char* name)
    {
        W* found = dialog_->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    void fill(const std::string& line, const std::string& address, Corner corner, int percent)
    {
        field<QLineEdit>("line")->setText(QString::fromStdString(line));
        field<QLineEdit>("address")->setText(QString::fromStdString(address));
        field<QComboBox>("corner")->setCurrentIndex(static_cast<int>(corner));
        field<QSpinBox>("percentBox")->setValue(percent);
    }

    void press(const char* button)
    {
        QTest::mouseClick(field<QPushButton>(button), Qt::LeftButton);
    }
    std::string status() { return field<QLabel>("status")->text().toStdString(); }
    QImage preview() { return field<QLabel>("preview")->pixmap().toImage(); }

    std::string copy_name(int place, const char* extension)
    {
        return std::string(material::kCopyNamePrefix) +
               std::to_string(window_of_posts().store().posts().front().number) + "-" +
               std::to_string(place) + extension;
    }

    // The stored originals' bytes, to see they stay.
    std::vector<std::string> originals()
    {
        std::vector<std::string> bytes;
        for (const std::string& name : window_of_posts().store().posts().front().pictures)
            bytes.push_back(folder().read_file(std::string(material::kMaterialFolderName) + "/" +
                                               std::string(material::kPicturesFolderName) + "/" +
                                               name));
        return bytes;
    }

    TempDir pictures_;
    TempDir save_folder_;
    TempDir scratch_;
    StampDialog* dialog_ = nullptr;
};

} // namespace

TEST_F(StampDialogTest, SavedAndDraggedCopiesCarryTheCodeAtTheChosenCorner)
{
    const std::string phone = pictures_.write_file("phone.jpg", phone_jpeg());
    open_over({pictures_.write_file("a.png", encoded(product_photo(900, 600), "PNG")),
               pictures_.write_file("b.jpg", encoded(product_photo(800, 1000), "JPEG")), phone});
    const std::vector<std::string> before = originals();
    for (const Corner corner :
         {Corner::TopLeft, Corner::TopRight, Corner::BottomLeft, Corner::BottomRight}) {
        SCOPED_TRACE(static_cast<int>(corner));
        for (const auto& entry : std::filesystem::directory_iterator(save_folder_.path()))
            std::filesystem::remove(entry.path());
        const QImage shown = preview();
        fill("微信：seller_123", kAddress, corner, 25);
        EXPECT_NE(preview(), shown) << "the preview is drawn again";

        press("saveStamped");
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return status().starts_with(std::string(material::kPicturesSavedBefore)); },
            kPatienceMs));
        EXPECT_EQ(status(), std::string(material::kPicturesSavedBefore) + "3" +
                                std::string(material::kPicturesSavedAfter) + save_folder_.path());
        const QList<QUrl> dragged = dialog_->stamped_files();
        ASSERT_EQ(dragged.size(), 3);
        struct Copy {
            std::string how;
            std::string first;
            std::string second;
            std::string phone;
        };
        for (const Copy& copy : {Copy{"saved", save_folder_.file(copy_name(1, ".png")),
                                      save_folder_.file(copy_name(2, ".jpg")),
                                      save_folder_.file(copy_name(3, ".jpg"))},
                                 Copy{"dragged", dragged[0].toLocalFile().toStdString(),
                                      dragged[1].toLocalFile().toStdString(),
                                      dragged[2].toLocalFile().toStdString()}}) {
            SCOPED_TRACE(copy.how);
            for (const std::string& file : {copy.first, copy.second})
                EXPECT_EQ(codes_by_quarter(QImage(QString::fromStdString(file)), scratch_),
                          only_at(corner, kAddress))
                    << file;
            EXPECT_EQ(identify_exif(copy.phone, "GPSLatitude"), "");
            EXPECT_EQ(identify_exif(copy.phone, "CameraOwnerName"), "");
            EXPECT_EQ(QImage(QString::fromStdString(copy.phone)).size(), QSize(20, 40))
                << "turned upright first";
        }
    }
    EXPECT_EQ(originals(), before);
}

TEST_F(StampDialogTest, CopyPutsTheChosenPictureStampedOnTheClipboard)
{
    open_over({pictures_.write_file("a.png", encoded(product_photo(300, 300), "PNG")),
               pictures_.write_file("b.png", encoded(product_photo(1000, 700), "PNG"))},
              1);
    fill("", kAddress, Corner::TopRight, 30);
    set_x_clipboard("something else");
    press("copyStamped");
    QImage copied;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            copied = QImage::fromData(QByteArray::fromStdString(read_x_clipboard("image/png")));
            return !copied.isNull();
        },
        kPatienceMs));
    EXPECT_EQ(status(), material::kStampedCopied);
    EXPECT_EQ(copied.size(), QSize(1000, 700)) << "the chosen picture, whole";
    EXPECT_EQ(codes_by_quarter(copied, scratch_), only_at(Corner::TopRight, kAddress));
}

TEST_F(StampDialogTest, TheFieldsComeFromAndGoBackToTheSettings)
{
    const std::string other = gbk("[配置]\r\n优惠代码=ABC\r\n");
    write_settings(other + gbk("[水印]\r\n微信号=微信：xm01\r\n二维码地址=https://tv.example/a\r\n"
                               "位置=左上\r\n大小=35\r\n"));
    open_over({pictures_.write_file("a.png", encoded(product_photo(400, 300), "PNG"))});
    EXPECT_EQ(field<QLineEdit>("line")->text().toStdString(), "微信：xm01");
    EXPECT_EQ(field<QLineEdit>("address")->text().toStdString(), "https://tv.example/a");
    EXPECT_EQ(field<QComboBox>("corner")->currentIndex(), static_cast<int>(Corner::TopLeft));
    EXPECT_EQ(field<QSpinBox>("percentBox")->value(), 35);

    fill("微信：xm02", "https://tv.example/b", Corner::BottomLeft, 12);
    press("copyStamped");
    const material::StampSettings used{gbk("微信：xm02"), "https://tv.example/b",
                                       Corner::BottomLeft, 12};
    ASSERT_TRUE(QTest::qWaitFor([&] { return material::load_stamp_settings(host()) == used; },
                                kPatienceMs));
    EXPECT_EQ(settings_file().substr(0, other.size()), other) << "the other settings stay";

    // Another opening, and the next start, find what was used.
    reopen();
    EXPECT_EQ(field<QLineEdit>("line")->text().toStdString(), "微信：xm02");
    EXPECT_EQ(field<QComboBox>("corner")->currentIndex(), static_cast<int>(Corner::BottomLeft));
    EXPECT_EQ(field<QSpinBox>("percentBox")->value(), 12);
    restart();
    EXPECT_EQ(material::load_stamp_settings(host()), used);
}

TEST_F(StampDialogTest, FieldsThatCannotBeStampedSayWhyAndWriteNothing)
{
    const std::string settings = gbk("[水印]\r\n微信号=微信：xm01\r\n");
    write_settings(settings);
    open_over({pictures_.write_file("a.png", encoded(product_photo(400, 300), "PNG"))});
    struct Case {
        const char* name;
        std::string line;
        std::string address;
        std::string_view why;
    };
    const std::vector<Case> cases{
        {"an address too long for a QR code", "微信：xm01",
         "https://tv.example/" + std::string(3000, 'a'), material::kStampAddressTooLong},
        {"neither text nor address", "", "", material::kStampNeedsContent},
        {"only spaces", "   ", " ", material::kStampNeedsContent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill(c.line, c.address, Corner::BottomRight, 20);
        EXPECT_EQ(status(), c.why) << "said as she types";
        set_x_clipboard("something else");
        for (const char* use : {"saveStamped", "copyStamped"}) {
            press(use);
            EXPECT_EQ(status(), c.why) << use;
        }
        EXPECT_TRUE(dialog_->stamped_files().isEmpty());
        process_events(200);
        EXPECT_TRUE(std::filesystem::is_empty(save_folder_.path()));
        EXPECT_EQ(read_x_clipboard(), "something else");
        EXPECT_EQ(settings_file(), settings);
    }
}

TEST_F(StampDialogTest, APictureThatCannotBeReadIsNamedAndTheOthersAreSaved)
{
    open_over({pictures_.write_file("a.png", encoded(product_photo(400, 300), "PNG")),
               pictures_.write_file("b.png", encoded(product_photo(300, 400), "PNG"))});
    fill("微信：xm01", kAddress, Corner::BottomRight, 20);
    // The second picture's stored file spoilt since the post was made.
    const std::string second = window_of_posts().store().posts().front().pictures[1];
    folder().write_file(std::string(material::kMaterialFolderName) + "/" +
                            std::string(material::kPicturesFolderName) + "/" + second,
                        "这不是图片\r\n");
    press("saveStamped");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return status().starts_with(std::string(material::kPicturesSavedBefore)); },
        kPatienceMs))
        << status();
    EXPECT_EQ(status(),
              std::string(material::kPicturesSavedBefore) + "1" +
                  std::string(material::kPicturesSavedAfter) + save_folder_.path() + "\n" +
                  std::string(material::kPicturesNotSaved) + copy_name(2, ".png") +
                  std::string(material::kRefusedFileSeparator) +
                  to_desktop_text(material::refusal_message(material::PictureRefusal::NotAPicture))
                      .toStdString());
    EXPECT_TRUE(std::filesystem::exists(save_folder_.file(copy_name(1, ".png"))));
    EXPECT_FALSE(std::filesystem::exists(save_folder_.file(copy_name(2, ".png"))));
}
