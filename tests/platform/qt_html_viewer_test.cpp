// The HTML viewers on the X display: the web engine is loaded only when a
// viewer first has a page to show, the news page starts loading when its tab
// is first opened, a missing engine module leaves the viewers empty, and no
// link but a web address ever reaches the desktop's open command.
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "places/maker_places.hpp"
#include "platform/qt_desktop_text.hpp"
#include "platform/qt_html_viewer.hpp"
#include "platform/qt_main_window.hpp"
#include "platform/qt_qr_code_view.hpp"
#include "platform/qt_web_view_module.hpp"
#include "support/loopback_server.hpp"
#include "support/qt_app_fixture.hpp"
#include "support/temp_dir.hpp"
#include "window/control_names.hpp"
#include "test_places.hpp"

namespace {

using Viewers = AppFixture;

std::string read_whole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool maps_hold(const std::string& maps, std::string_view library)
{
    return maps.find(library) != std::string::npos;
}

// The module file beside this test program, moved away while the object lives.
class ModuleMovedAway {
public:
    ModuleMovedAway()
        : file_((QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                 QLatin1String(kWebViewModuleFile))
                    .toStdString()),
          away_(file_ + ".away")
    {
        std::filesystem::rename(file_, away_);
    }
    ~ModuleMovedAway() { std::filesystem::rename(away_, file_); }
    ModuleMovedAway(const ModuleMovedAway&) = delete;
    ModuleMovedAway& operator=(const ModuleMovedAway&) = delete;

private:
    std::string file_;
    std::string away_;
};

// Waits until the page shows its own background colour.
bool wait_for_page_colour(QWidget* page, QRgb colour)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 60000) {
        QTest::qWait(200);
        const QImage shown =
            page->focusProxy() ? page->focusProxy()->grab().toImage() : page->grab().toImage();
        if (!shown.isNull() && shown.pixel(2, 2) == colour)
            return true;
    }
    return false;
}

} // namespace

// The shipped program, with the module beside it: its window is up and
// nothing of the web engine is in the process, nor an OpenGL driver.
TEST(ShippedProgramStart, LoadsNeitherTheWebEngineNorOpenGl)
{
    TempDir folder;
    const std::string program = folder.file("toolbox");
    std::filesystem::copy_file(TOOLBOX_PROGRAM, program);
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    const std::string module_file = (QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                                     QLatin1String(kWebViewModuleFile))
                                        .toStdString();
    std::filesystem::copy_file(module_file, folder.file(kWebViewModuleFile));

    QProcess toolbox;
    toolbox.start(QString::fromStdString(program), {});
    ASSERT_TRUE(toolbox.waitForStarted());
    ASSERT_FALSE(wait_for_window_of(toolbox).isEmpty())
        << "no window; the program " << (toolbox.state() == QProcess::Running ? "runs" : "ended")
        << ", its errors: " << toolbox.readAllStandardError().toStdString();
    QTest::qWait(500); // past the first paint
    const std::string maps = read_whole("/proc/" + std::to_string(toolbox.processId()) + "/maps");
    toolbox.terminate();
    toolbox.waitForFinished(10000);

    ASSERT_TRUE(maps_hold(maps, "libQt6Widgets"));
    for (std::string_view library :
         {"libQt6WebEngine", "toolbox_webview", "libQt6Quick", "libGLX_mesa", "_dri.so"})
        EXPECT_FALSE(maps_hold(maps, library)) << library;
}

TEST_F(Viewers, NoWebViewUntilTheNewsTabIsOpenedThenItsPageLoadsAtOnce)
{
    start();
    HtmlViewer* news = window().viewer(control::超文本浏览框2);
    HtmlViewer* side = window().viewer(control::超文本浏览框1);
    ASSERT_NE(news, nullptr);
    ASSERT_NE(side, nullptr);
    process_events(300);
    EXPECT_EQ(news->page_view(), nullptr);
    EXPECT_EQ(side->page_view(), nullptr);
    EXPECT_TRUE(news->requested_address().isEmpty());

    select_page(control::超文本浏览框2);
    ASSERT_NE(news->page_view(), nullptr);
    EXPECT_TRUE(news->page_view()->isVisible());
    EXPECT_EQ(news->page_view()->geometry(), news->rect());
    EXPECT_EQ(news->requested_address(), QUrl(ui_text(maker::kNewsPage)));
    // Still nothing behind the hidden viewer.
    EXPECT_EQ(side->page_view(), nullptr);

    // Leaving and coming back does not load the page again.
    select_page(control::按钮1);
    host().set_viewer_address(control::超文本浏览框2, "http://127.0.0.1:9/other");
    select_page(control::超文本浏览框2);
    EXPECT_EQ(news->requested_address(), QUrl(QStringLiteral("http://127.0.0.1:9/other")));
}

TEST_F(Viewers, AGroupButtonLoadsTheHiddenViewer)
{
    start();
    HtmlViewer* side = window().viewer(control::超文本浏览框1);
    click(control::按钮35);
    ASSERT_NE(side->page_view(), nullptr);
    EXPECT_EQ(side->requested_address(), QUrl(ui_text(maker::kJuniorGroupInvite)));
    EXPECT_FALSE(is_shown_flag(control::超文本浏览框1));
}

TEST_F(Viewers, WithoutTheModuleTheViewersStayEmptyAndEverythingElseWorks)
{
    const std::string maps = read_whole("/proc/self/maps");
    if (maps_hold(maps, "toolbox_webview"))
        GTEST_SKIP() << "the module was loaded by an earlier test of this process";
    const ModuleMovedAway away;
    start();
    select_page(control::超文本浏览框2);
    EXPECT_TRUE(is_seen(control::超文本浏览框2));
    EXPECT_EQ(window().viewer(control::超文本浏览框2)->page_view(), nullptr);
    click(control::按钮35);
    EXPECT_EQ(window().viewer(control::超文本浏览框1)->page_view(), nullptr);
    // The QR code needs no web engine.
    set_content(control::编辑框1, "still drawn");
    click(control::按钮1);
    EXPECT_TRUE(is_seen(control::超文本浏览框1));
    ASSERT_NE(window().viewer(control::超文本浏览框1)->code_view(), nullptr);
    EXPECT_TRUE(window().viewer(control::超文本浏览框1)->code_view()->isVisible());
    click(control::按钮3你好);
    EXPECT_TRUE(is_seen(control::编辑框0));
}

TEST_F(Viewers, OnlyWebLinksReachTheDesktopFromAPage)
{
    // Each link is a 40-pixel band, one under the other, on a green page.
    const char* const links[] = {"mailto:seller@mail.example", "smb://server.example/share",
                                 "file:///etc/passwd", "toolbox-custom:run",
                                 "ftp://files.example/x"};
    std::string page = "<html><body style=\"margin:0;background:#00ff00\">";
    for (const char* link : links)
        page += std::string("<a href=\"") + link + "\" style=\"display:block;height:40px\">x</a>";
    // Links that ask for a window of their own: the web one goes to the desktop.
    page += "<a href=\"mailto:blank@mail.example\" target=\"_blank\" "
            "style=\"display:block;height:40px\">x</a>";
    page += "<a href=\"https://outside.example/page?a=1&amp;b=2\" target=\"_blank\" "
            "style=\"display:block;height:40px\">x</a></body></html>";
    LoopbackServer server(LoopbackReply::ok(page));

    start();
    host().set_viewer_address(control::超文本浏览框1, server.url("/links"));
    host().set_visible(control::超文本浏览框1, true);
    host().set_visible(control::编辑框0, false);
    QWidget* view = window().viewer(control::超文本浏览框1)->page_view();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(wait_for_page_colour(view, qRgb(0, 255, 0)));

    QWidget* target = view->focusProxy() ? view->focusProxy() : view;
    const int bands = static_cast<int>(std::size(links)) + 2;
    for (int i = 0; i < bands; ++i) {
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(5, 40 * i + 20));
        process_events(300);
    }
    const std::vector<std::string> opened = wait_for_opened_urls(1);
    process_events(1000); // time for a late, wrong one
    EXPECT_EQ(opened_urls(), std::vector<std::string>{"https://outside.example/page?a=1&b=2"});
}
