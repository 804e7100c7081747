// The material library window on the real display, clipboard and files:
// posts made from the clipboard and from dropped files, hostile files refused
// with their line while the rest is kept, a picture copied to the clipboard
// with its pixels, the text copied as the journal assistant rewrites it,
// copies saved and dragged out without GPS, pictures reordered by dragging
// them with the real pointer, a drag waiting for its copies while the window
// answers, a picture readable as soon as its post shows, posts deleted and put
// back, thumbnails kept on disk, and posts exported to a pack and imported
// back once.
#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/charset.hpp"
#include "material/material_pack.hpp"
#include "material/material_paths.hpp"
#include "material/material_store.hpp"
#include "material/material_texts.hpp"
#include "material/material_window_texts.hpp"
#include "material/picture_check.hpp"
#include "material/picture_store.hpp"
#include "material/posts_file.hpp"
#include "platform/qt_background.hpp"
#include "platform/qt_desktop_text.hpp"
#include "platform/qt_material_window.hpp"
#include "support/folder_lock_holder.hpp"
#include "support/qt_app_fixture.hpp"
#include "support/qt_test_pictures.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"
#include "window/control_names.hpp"

namespace {

// A picture whose pixels differ from place to place, so a copy that is
// scaled, turned or mixed up with another is told apart.
QImage pattern(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 7 + seed * 50) % 256, (y * 5 + seed) % 256, seed * 30));
    return image;
}

bool same_pixels(const QImage& a, const QImage& b)
{
    return !a.isNull() &&
           a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

QImage image_of(const std::string& bytes)
{
    return QImage::fromData(QByteArray::fromStdString(bytes));
}

// The window's work off its thread runs at a low priority (kBackgroundNiceness)
// and gives way to every other process: on a busy machine its outcome comes
// long after QTest's five seconds, so it is waited for up to this long.
constexpr int kBackgroundPatienceMs = 60000;

bool background_work_done(const std::function<bool()>& done)
{
    return QTest::qWaitFor(done, kBackgroundPatienceMs);
}

class MaterialWindowTest : public AppFixture {
protected:
    void open()
    {
        start();
        click(control::按钮素材库);
        ASSERT_TRUE(QTest::qWaitFor([&] { return material().isVisible(); }));
        material().set_files_chooser([this](QWidget*) { return chosen_files_; });
        material().set_folder_chooser(
            [this](QWidget*) { return QString::fromStdString(save_folder_.path()); });
    }

    MaterialWindow& material() { return program().material_window(); }
    const material::MaterialStore& store() { return material().store(); }

    template <typename W>
    W* part(const char* name)
    {
        W* found = material().findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    void press(const char* button) { QTest::mouseClick(part<QPushButton>(button), Qt::LeftButton); }

    // Presses the button and waits for a post more than before.
    ::testing::AssertionResult press_for_post(const char* button)
    {
        const std::size_t before = store().posts().size();
        press(button);
        if (background_work_done([&] { return store().posts().size() > before; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no post made by " << button;
    }

    // A post of the files, made through 从图片新建….
    ::testing::AssertionResult post_files(const std::vector<std::string>& paths)
    {
        chosen_files_.clear();
        for (const std::string& path : paths)
            chosen_files_.push_back(QString::fromStdString(path));
        return press_for_post("newFromFiles");
    }

    // A post of `count` small PNGs, each a pattern of its own from `first`
    // on, written as NAME0.png, NAME1.png and on.
    ::testing::AssertionResult post_patterns(const std::string& name, int count, int first)
    {
        std::vector<std::string> files;
        files.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            files.push_back(pictures_.write_file(name + std::to_string(i) + ".png",
                                                 encoded(pattern(24, 16, first + i), "PNG")));
        return post_files(files);
    }

    // Files dropped on the window from another program.
    void drop_files(const std::vector<std::string>& paths)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const std::string& path : paths)
            urls.push_back(QUrl::fromLocalFile(QString::fromStdString(path)));
        data.setUrls(urls);
        const QPoint at = material().rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&material(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&material(), &drop);
    }

    // The posts as a copy of the program reads them from the file.
    std::vector<material::Post> saved_posts()
    {
        material::MaterialStore again(material::material_folder(folder().path()));
        again.load();
        return again.posts();
    }

    std::string stored_file(const std::string& name)
    {
        return folder().read_file(std::string(material::kMaterialFolderName) + "/" +
                                  std::string(material::kPicturesFolderName) + "/" + name);
    }

    std::string note() { return part<QLabel>("note")->text().toStdString(); }

    void posts_view_choose(std::uint64_t number)
    {
        auto* posts = part<QListView>("posts");
        for (int row = 0; row < posts->model()->rowCount(); ++row)
            if (store().posts().at(static_cast<std::size_t>(row)).number == number)
                posts->setCurrentIndex(posts->model()->index(row, 0));
    }

    // The strip's cells in their places, their thumbnails drawn unless told
    // (the view lays them out again as the thumbnails come).
    static bool laid_out(QListWidget* strip, bool thumbnails = true)
    {
        return QTest::qWaitFor([strip, thumbnails] {
            int left = -1;
            for (int row = 0; row < strip->count(); ++row) {
                const QRect cell = strip->visualItemRect(strip->item(row));
                if ((thumbnails && (strip->item(row)->icon().isNull() || cell.height() < 32)) ||
                    cell.left() <= left || strip->indexAt(cell.center()).row() != row)
                    return false;
                left = cell.left();
            }
            return strip->count() > 0;
        });
    }

    // The real pointer of the display pressed at one point of the widget,
    // moved to another, held there a while and let go (xdotool, through
    // XTEST). Places are given in the window's X window, as the display
    // has it.
    ::testing::AssertionResult drag_with_pointer(QWidget* widget, QPoint from, QPoint to,
                                                 const char* held_seconds = "0.3")
    {
        QWidget* window = widget->window();
        const QString id = QString::number(window->winId());
        const auto at = [&](QPoint point) {
            const QPoint in_window = widget->mapTo(window, point);
            return QStringList{QStringLiteral("mousemove"),
                               QStringLiteral("--window"),
                               id,
                               QString::number(in_window.x()),
                               QString::number(in_window.y()),
                               QStringLiteral("sleep"),
                               QStringLiteral("0.3")};
        };
        QStringList steps = at(from);
        steps << QStringLiteral("mousedown") << QStringLiteral("1");
        // Past the distance that starts a drag, then on, and still a little
        // further, so that the drop target hears of the last place.
        steps << at(from + QPoint(20, 0)) << QStringLiteral("sleep")
              << QString::fromLatin1(held_seconds);
        const int side = from.x() < to.x() ? -1 : 1; // the side it comes from
        for (const int away : {24, 16, 8, 4, 0})
            steps << at(to + QPoint(side * away, 0));
        steps << QStringLiteral("mouseup") << QStringLiteral("1");
        QProcess xdotool;
        if (run_while_serving(xdotool, QStringLiteral("xdotool"), steps))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "xdotool failed";
    }

    TempDir pictures_;
    TempDir save_folder_;
    QStringList chosen_files_;
};

} // namespace

TEST_F(MaterialWindowTest, NewPostTakesWhatTheClipboardHolds)
{
    const std::string png = encoded(pattern(30, 20, 1), "PNG");
    struct Case {
        const char* name;
        std::function<void(MaterialWindowTest&)> copy;
        std::optional<Text> text; // none: no post at all
        std::size_t pictures;
    };
    const std::vector<Case> cases{
        {"a picture", [&](MaterialWindowTest& t) { t.set_x_clipboard(png, "image/png"); }, Text(),
         1},
        {"a text", [](MaterialWindowTest& t) { t.set_x_clipboard("新品到货\n限时特价"); },
         gbk("新品到货\r\n限时特价"), 0},
        {"nothing", [](MaterialWindowTest&) { leave_x_selection_ownerless("CLIPBOARD"); },
         std::nullopt, 0},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.copy(*this);
        if (!c.text) {
            const std::size_t before = store().posts().size();
            press("newPost");
            EXPECT_EQ(note(), material::kNothingToPost);
            EXPECT_EQ(store().posts().size(), before);
            continue;
        }
        ASSERT_TRUE(press_for_post("newPost"));
        const material::Post& post = store().posts().front();
        EXPECT_EQ(post.text, *c.text);
        ASSERT_EQ(post.pictures.size(), c.pictures);
        if (c.pictures == 0)
            continue;
        // Stored by the save that follows the post.
        const std::string name = post.pictures[0];
        ASSERT_TRUE(QTest::qWaitFor([&] { return !stored_file(name).empty(); }));
        EXPECT_TRUE(same_pixels(image_of(stored_file(name)), pattern(30, 20, 1)));
    }
    // Saved for the next start, newest first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return saved_posts().size() == 2; }));
    EXPECT_EQ(saved_posts().front().text, gbk("新品到货\r\n限时特价"));
}

TEST_F(MaterialWindowTest, CopyPictureNPutsThatPictureOnTheClipboard)
{
    open();
    ASSERT_TRUE(post_patterns("p", 3, 2));

    for (int place : {1, 2, 0}) {
        SCOPED_TRACE(place);
        part<QListWidget>("pictures")->setCurrentRow(place);
        EXPECT_EQ(part<QPushButton>("copyPicture")->text().toStdString(),
                  std::string(material::kCopyPictureButton) + " " + std::to_string(place + 1));
        set_x_clipboard("something else");
        press("copyPicture");
        QImage copied;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            copied = image_of(read_x_clipboard("image/png"));
            return !copied.isNull();
        }));
        EXPECT_TRUE(same_pixels(copied, pattern(24, 16, place + 2)));
    }
}

TEST_F(MaterialWindowTest, CopyTextRewritesAsTheJournalReplaceDoes)
{
    open();
    set_content(control::老数据1, gbk("减肥茶"));
    set_content(control::新数据1, gbk("瘦身茶"));
    set_content(control::老数据2, "WeiXin");
    set_content(control::新数据2, gbk("微信"));
    set_content(control::老数据3, gbk("上家"));
    set_content(control::新数据3, gbk("小美"));
    set_content(control::我的版权, gbk("——小美的店 微信 xm01"));
    const std::string text = "上家推荐：减肥茶 买二送一\n加 weixin 咨询\n减肥茶限量";
    set_x_clipboard(text);
    ASSERT_TRUE(press_for_post("newPost"));

    set_content(control::编辑框0, from_desktop_text(QString::fromStdString(text)));
    click(control::替换);
    const Text replaced = content(control::编辑框0);
    ASSERT_NE(replaced, from_desktop_text(QString::fromStdString(text)));

    struct Case {
        bool rewrite;
        Text expected;
    };
    for (const Case& c :
         {Case{false, from_desktop_text(QString::fromStdString(text))}, Case{true, replaced}}) {
        SCOPED_TRACE(c.rewrite);
        part<QCheckBox>("rewrite")->setChecked(c.rewrite);
        set_x_clipboard("something else");
        press("copyText");
        EXPECT_TRUE(wait_for_x_clipboard(c.expected));
    }
}

TEST_F(MaterialWindowTest, HostileFilesAreRefusedWithTheirLineAndTheRestIsKept)
{
    open();
    set_x_clipboard("已有的素材");
    ASSERT_TRUE(press_for_post("newPost"));
    const std::string good = pictures_.write_file("good.png", encoded(pattern(20, 20, 4), "PNG"));
    const std::string jpeg = encoded(pattern(64, 64, 5), "JPEG");
    struct Case {
        std::string file;
        material::PictureRefusal refusal;
    };
    const std::vector<Case> hostile{
        {pictures_.write_file("notes.jpg", "这不是图片\r\n"),
         material::PictureRefusal::NotAPicture},
        {pictures_.write_file("cut.jpg", jpeg.substr(0, jpeg.size() / 2)),
         material::PictureRefusal::Truncated},
        {pictures_.write_file("IMG_0001.HEIC", std::string("\0\0\0\x18"
                                                           "ftypheic\0\0\0\0mif1heic",
                                                           24) +
                                                   std::string(4096, 'Z')),
         material::PictureRefusal::UnsupportedFormat},
    };
    std::vector<std::string> dropped{good};
    for (const Case& c : hostile)
        dropped.push_back(c.file);
    drop_files(dropped);
    ASSERT_TRUE(QTest::qWaitFor([&] { return store().posts().size() == 2; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !message_boxes().empty(); }));

    // The good picture made a post; the post before it stays.
    EXPECT_EQ(store().posts()[0].pictures.size(), 1U);
    EXPECT_EQ(store().posts()[1].text, gbk("已有的素材"));
    const QString told = to_desktop_text(message_boxes().back().text);
    EXPECT_TRUE(message_boxes().back().plain_text);
    for (const Case& c : hostile) {
        const QString line =
            QString::fromStdString(std::filesystem::path(c.file).filename().string()) +
            ui_text(material::kRefusedFileSeparator) +
            to_desktop_text(material::refusal_message(c.refusal));
        EXPECT_TRUE(told.contains(line)) << line.toStdString() << "\nin\n" << told.toStdString();
    }

    // Ten files are refused before any is read: nothing is added.
    drop_files(std::vector<std::string>(10, good));
    ASSERT_TRUE(QTest::qWaitFor([&] { return message_boxes().size() == 2; }));
    EXPECT_EQ(message_boxes().back().text, gbk(material::kTooManyPicturesMessage));
    EXPECT_EQ(store().posts().size(), 2U);
}

TEST_F(MaterialWindowTest, CopiesSavedOrDraggedOutAreUprightWithoutGps)
{
    open();
    const std::string phone = pictures_.write_file("phone.jpg", phone_jpeg());
    const std::string png = pictures_.write_file("plain.png", encoded(pattern(12, 8, 6), "PNG"));
    ASSERT_TRUE(post_files({phone, png}));
    const std::uint64_t number = store().posts().front().number;
    ASSERT_FALSE(identify_exif(phone, "GPSLatitude").empty()) << "the original carries GPS";

    press("saveAll");
    const std::string prefix =
        save_folder_.file(std::string(material::kCopyNamePrefix) + std::to_string(number));
    ASSERT_TRUE(background_work_done([&] {
        return std::filesystem::exists(prefix + "-1.jpg") &&
               std::filesystem::exists(prefix + "-2.png");
    }));
    auto* posts = part<QListView>("posts");
    const std::unique_ptr<QMimeData> dragged(
        posts->model()->mimeData({posts->model()->index(0, 0)}));
    ASSERT_NE(dragged, nullptr);
    ASSERT_EQ(dragged->urls().size(), 2);

    struct Case {
        const char* how;
        std::string first;
        std::string second;
    };
    for (const Case& c : {Case{"saved", prefix + "-1.jpg", prefix + "-2.png"},
                          Case{"dragged", dragged->urls()[0].toLocalFile().toStdString(),
                               dragged->urls()[1].toLocalFile().toStdString()}}) {
        SCOPED_TRACE(c.how);
        for (const char* field : {"GPSLatitude", "CameraOwnerName", "Orientation"})
            EXPECT_EQ(identify_exif(c.first, field), "") << field;
        const QImage upright(QString::fromStdString(c.first));
        EXPECT_EQ(upright.size(), QSize(20, 40)) << "turned by its orientation";
        EXPECT_TRUE(same_pixels(QImage(QString::fromStdString(c.second)), pattern(12, 8, 6)));
    }
}

// Each drag copy decodes and writes a whole photo: the posts she passes over
// with the arrow keys get none made, the post she stays on gets them ahead
// of a drag.
TEST_F(MaterialWindowTest, OnlyThePostSheStaysOnGetsItsDragCopiesMadeAhead)
{
    const TempDir temporary;
    const ScopedEnv tmpdir("TMPDIR", temporary.path()); // where the window keeps its copies
    const Text material_folder = material::material_folder(folder().path());
    std::vector<material::Post> posts;
    for (std::uint64_t n = 1; n <= 5; ++n) {
        const std::string picture = *material::store_picture(
            material::pictures_folder_path(material_folder),
            std::get<material::CheckedPicture>(material::check_picture_bytes(
                encoded(filled(8 + static_cast<int>(n), 8, Qt::red), "PNG"))));
        posts.push_back({n, 1765610000 + n, gbk("第" + std::to_string(n) + "条"), {picture}});
    }
    folder().write_file(
        material::posts_file_path(material_folder).substr(folder().path().size() + 1),
        material::posts_file_text(posts));
    // A picture's copies lie in a folder named after it.
    const auto copied = [&](const material::Post& post) {
        const std::string name = std::filesystem::path(post.pictures[0]).stem().string();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(temporary.path()))
            if (entry.is_directory() && entry.path().filename() == name)
                return true;
        return false;
    };

    open();
    auto* list = part<QListView>("posts");
    list->setFocus();
    list->setCurrentIndex(list->model()->index(0, 0));
    // Sent at once, with no turn of the event loop between the keys.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->currentIndex().row(), 4);
    // The post a row of the list shows, by its text.
    const auto post_at = [&](int row) {
        const QString shown = list->model()->index(row, 0).data().toString();
        return *std::find_if(posts.begin(), posts.end(), [&](const material::Post& post) {
            return shown.contains(QString::fromStdString(to_desktop(post.text)));
        });
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return copied(post_at(4)); }));
    QThreadPool::globalInstance()->waitForDone();
    process_events();
    for (int row = 1; row <= 3; ++row)
        EXPECT_FALSE(copied(post_at(row))) << "row " << row << " was passed over";
}

TEST_F(MaterialWindowTest, ADeletedPostIsGoneAndTheOthersStay)
{
    open();
    for (const char* text : {"第一条", "第二条"}) {
        set_x_clipboard(text);
        ASSERT_TRUE(press_for_post("newPost"));
    }
    // The newest is chosen after it was made.
    press("deletePost");
    EXPECT_EQ(store().posts().size(), 1U);
    EXPECT_EQ(store().posts().front().text, gbk("第一条"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return saved_posts().size() == 1; }));
    EXPECT_EQ(saved_posts().front().text, gbk("第一条"));
}

TEST_F(MaterialWindowTest, ADeletedPostComesBackWithUndoAsItWas)
{
    open();
    ASSERT_TRUE(post_files({pictures_.write_file("a.png", encoded(pattern(20, 14, 8), "PNG"))}));
    set_x_clipboard("春季新品到货啦，全场八折起\n第二行");
    ASSERT_TRUE(press_for_post("newPost"));
    const material::Post deleted = store().posts().front();
    const material::Post kept = store().posts().back();

    struct Case {
        const char* how;
        bool key; // Ctrl+Z in the search field, else the button
    };
    for (const Case& c : {Case{"撤销 in the status line", false}, Case{"Ctrl+Z", true}}) {
        SCOPED_TRACE(c.how);
        posts_view_choose(deleted.number);
        press("deletePost");
        ASSERT_EQ(store().posts().size(), 1U);
        EXPECT_EQ(note(), std::string(material::kPostDeletedBefore) + "春季新品到货啦，全场八折…" +
                              std::string(material::kPostNamedAfter));
        EXPECT_TRUE(part<QPushButton>("undoDelete")->isVisible());
        ASSERT_TRUE(QTest::qWaitFor([&] { return saved_posts().size() == 1; }));

        if (c.key)
            QTest::keyClick(part<QLineEdit>("search"), Qt::Key_Z, Qt::ControlModifier);
        else
            press("undoDelete");
        ASSERT_EQ(store().posts().size(), 2U);
        EXPECT_FALSE(part<QPushButton>("undoDelete")->isVisible());
        EXPECT_EQ(note(), std::string(material::kPostRestoredBefore) + "春季新品到货啦，全场八折…" +
                              std::string(material::kPostNamedAfter));
        ASSERT_TRUE(QTest::qWaitFor([&] { return saved_posts().size() == 2; }));
        const material::Post back = saved_posts().front();
        EXPECT_EQ(back.number, deleted.number);
        EXPECT_EQ(back.created, deleted.created);
        EXPECT_EQ(back.text, deleted.text);
        EXPECT_EQ(saved_posts().back().pictures, kept.pictures);
        const QModelIndex chosen = part<QListView>("posts")->currentIndex();
        ASSERT_TRUE(chosen.isValid());
        EXPECT_EQ(chosen.data(Qt::ToolTipRole).toString(), to_desktop_text(deleted.text));
    }
    EXPECT_TRUE(message_boxes().empty()) << "no question and no message";
}

TEST_F(MaterialWindowTest, APictureCanBeCopiedTheMomentItsPostShows)
{
    // Another copy of the program holds the posts file: the saves wait, as
    // they do behind a slow disk. Taken before the program starts its
    // threads, as the holder is a process forked from this one.
    const Text material_folder = material::material_folder(folder().path());
    std::filesystem::create_directories(material_folder);
    FolderLockHolder busy(material_folder);
    ASSERT_TRUE(busy.locked());
    open();
    set_x_clipboard("排队保存");
    ASSERT_TRUE(press_for_post("newPost"));

    ASSERT_TRUE(
        post_files({pictures_.write_file("at-once.png", encoded(pattern(40, 30, 9), "PNG"))}));
    EXPECT_FALSE(stored_file(store().posts().front().pictures.at(0)).empty());
    set_x_clipboard("something else");
    press("copyPicture");
    QImage copied;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        copied = image_of(read_x_clipboard("image/png"));
        return !copied.isNull();
    }));
    EXPECT_TRUE(same_pixels(copied, pattern(40, 30, 9)));
    for (const SeenMessageBox& box : message_boxes())
        EXPECT_NE(box.text, gbk(material::kPictureUnreadable));
}

TEST_F(MaterialWindowTest, ThumbnailsAreMadeOnceAndKeptBesideThePictures)
{
    open();
    ASSERT_TRUE(
        post_files({pictures_.write_file("big.png", encoded(pattern(900, 600, 7), "PNG"))}));
    const std::string stored = store().posts().front().pictures.front();
    const std::string thumbnail = std::string(material::kMaterialFolderName) + "/" +
                                  std::string(material::kThumbnailsFolderName) + "/" +
                                  std::filesystem::path(stored).stem().string() + ".png";
    ASSERT_TRUE(QTest::qWaitFor([&] { return folder().exists(thumbnail); }));
    const QImage small = image_of(folder().read_file(thumbnail));
    EXPECT_EQ(small.width(), 128) << "the longer side fits the thumbnail at scale 2";
    EXPECT_EQ(small.height(), 85);
}

TEST_F(MaterialWindowTest, PostsExportedToAPackComeBackOnceWithTheirPictures)
{
    open();
    QString pack;
    material().set_pack_chooser([&](QWidget*, bool) { return pack; });
    for (const char* text : {"第一条", "第二条", "第三条"}) {
        set_x_clipboard(text);
        ASSERT_TRUE(press_for_post("newPost"));
    }
    ASSERT_TRUE(post_files({pictures_.write_file("p.png", encoded(pattern(24, 16, 3), "PNG"))}));
    const std::vector<material::Post> all = store().posts();
    ASSERT_TRUE(QTest::qWaitFor([&] { return saved_posts().size() == all.size(); }));

    // Two chosen: only they go; none chosen beyond the current one: all shown.
    auto* posts = part<QListView>("posts");
    posts->selectionModel()->select(posts->model()->index(0, 0),
                                    QItemSelectionModel::ClearAndSelect);
    posts->selectionModel()->select(posts->model()->index(2, 0), QItemSelectionModel::Select);
    pack = QString::fromStdString(save_folder_.file("two.scb"));
    press("exportPack");
    ASSERT_TRUE(QTest::qWaitFor([&] { return save_folder_.exists("two.scb"); }));
    posts->setCurrentIndex(posts->model()->index(0, 0));
    pack = QString::fromStdString(save_folder_.file("all.scb"));
    press("exportPack");
    ASSERT_TRUE(QTest::qWaitFor([&] { return save_folder_.exists("all.scb"); }));
    const TempDir elsewhere;
    EXPECT_EQ(
        material::import_material_pack(save_folder_.file("two.scb"), elsewhere.path()).posts.size(),
        2U);

    // Deleted, then imported back: the same posts in the same order, the
    // picture's bytes as they were.
    const std::string picture = stored_file(all.front().pictures.front());
    while (!store().posts().empty()) {
        posts->setCurrentIndex(posts->model()->index(0, 0));
        press("deletePost");
    }
    press("importPack");
    ASSERT_TRUE(QTest::qWaitFor([&] { return store().posts().size() == all.size(); }));
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(store().posts()[i].text, all[i].text);
        EXPECT_EQ(store().posts()[i].pictures, all[i].pictures);
    }
    EXPECT_EQ(stored_file(all.front().pictures.front()), picture);
    EXPECT_EQ(note(), std::string(material::kPackImportedBefore) + std::to_string(all.size()) +
                          std::string(material::kPackImportedAfter));

    // Again: nothing new, and the seller is told so.
    press("importPack");
    ASSERT_TRUE(QTest::qWaitFor([&] { return note() == material::kPackAllHeld; }));
    EXPECT_EQ(store().posts().size(), all.size());
}

TEST_F(MaterialWindowTest, PicturesDraggedWithinTheStripAreSavedInTheirNewOrder)
{
    open();
    ASSERT_TRUE(post_patterns("r", 3, 10));
    const std::uint64_t number = store().posts().front().number;
    const std::vector<std::string> stored = store().posts().front().pictures;
    const std::vector<std::string> moved{stored[1], stored[2], stored[0]};
    auto* strip = part<QListWidget>("pictures");
    ASSERT_EQ(strip->count(), 3);

    // The first picture dragged onto the right half of the last one: after it.
    ASSERT_TRUE(laid_out(strip));
    const QRect first = strip->visualItemRect(strip->item(0));
    const QRect last = strip->visualItemRect(strip->item(2));
    ASSERT_TRUE(drag_with_pointer(strip->viewport(), first.center(),
                                  {last.right() - 4, last.center().y()}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return store().posts().front().pictures == moved; }));
    EXPECT_EQ(strip->currentRow(), 2) << "the moved picture stays chosen";
    EXPECT_EQ(note(), material::kPicturesMoved);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !saved_posts().empty() && saved_posts().front().pictures == moved; }));
    EXPECT_EQ(saved_posts().front().number, number);

    // Dragged out of the window, they are files in their new order.
    const std::unique_ptr<QMimeData> dragged(
        strip->model()->mimeData({strip->model()->index(0, 0), strip->model()->index(2, 0)}));
    ASSERT_NE(dragged, nullptr);
    ASSERT_EQ(dragged->urls().size(), 2);
    EXPECT_TRUE(same_pixels(QImage(dragged->urls()[0].toLocalFile()), pattern(24, 16, 11)));
    EXPECT_TRUE(same_pixels(QImage(dragged->urls()[1].toLocalFile()), pattern(24, 16, 10)));
}

TEST_F(MaterialWindowTest, ADragAskedBeforeItsCopiesAreMadeWaitsWhileTheWindowAnswers)
{
    open();
    ASSERT_TRUE(post_patterns("w", 2, 20));
    set_x_clipboard("最新的一条");
    ASSERT_TRUE(press_for_post("newPost"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return saved_posts().size() == 2; }));
    // Started again, the window has made no copies of the older post.
    close();
    open();
    QThreadPool* pool = &background_pool();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pool->activeThreadCount() == 0; }));

    // Every thread of the pool busy, as with big pictures being decoded:
    // the older post's copies, asked for when it is chosen, wait.
    std::promise<void> free_pool;
    const std::shared_future<void> freed = free_pool.get_future().share();
    struct Freeing {
        std::promise<void>& promise;
        bool done = false;
        void free()
        {
            if (!std::exchange(done, true))
                promise.set_value();
        }
        ~Freeing() { free(); }
    } freeing{free_pool};
    for (int i = 0; i < pool->maxThreadCount(); ++i)
        pool->start([freed] { freed.wait(); });
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return pool->activeThreadCount() == pool->maxThreadCount(); }));
    auto* posts = part<QListView>("posts");
    posts->setCurrentIndex(posts->model()->index(1, 0));
    auto* strip = part<QListWidget>("pictures");
    ASSERT_EQ(strip->count(), 2);

    // While the drag waits, the window goes on: its timers run, under a busy
    // cursor. Then the pool is let go and the copies are made.
    int answered_while_waiting = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const QCursor* cursor = QApplication::overrideCursor();
        if (cursor && cursor->shape() == Qt::BusyCursor && ++answered_while_waiting == 3)
            freeing.free();
    });
    watch.start(20);
    ASSERT_TRUE(laid_out(strip, false));
    const QRect first = strip->visualItemRect(strip->item(0));
    // Dropped back on the left of where it started: nothing moves.
    ASSERT_TRUE(drag_with_pointer(strip->viewport(), first.center(),
                                  {first.left() + 6, first.center().y()}, "2"));
    watch.stop();
    freeing.free();
    EXPECT_GE(answered_while_waiting, 3) << "the drag did not wait with the window answering";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(store().posts().back().pictures.size(), 2U);

    // The copies it waited for are there to drag out.
    const std::unique_ptr<QMimeData> dragged(
        strip->model()->mimeData({strip->model()->index(0, 0), strip->model()->index(1, 0)}));
    ASSERT_NE(dragged, nullptr);
    ASSERT_EQ(dragged->urls().size(), 2);
    EXPECT_TRUE(same_pixels(QImage(dragged->urls()[0].toLocalFile()), pattern(24, 16, 20)));
}
