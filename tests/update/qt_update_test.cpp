// The update check as the program runs it at start, in the real window on
// the X display: the release page comes from a server on the loopback, the
// offer is a real message box, the download page goes to the open command.
#include <gmock/gmock.h>

#include <QApplication>
#include <QEvent>
#include <QObject>

#include <string>
#include <vector>

#include "places/maker_places.hpp"
#include "host/charset.hpp"
#include "support/loopback_server.hpp"
#include "support/qt_app_fixture.hpp"
#include "platform/qt_main_window.hpp"
#include "window/control_names.hpp"

namespace {

// Settings as a user left them: every key, the footer with line breaks.
const std::string kSettings = gbk(
    "[配置]\r\n优惠代码=AB12\r\n邮箱=me@shop.cn\r\n金额=9.90\r\n说明=QQ:1 说明\r\n"
    "[日志助手配置]\r\n老数据1=减肥贴\r\n老数据2=weixin\r\n老数据3=QQ\r\n"
    "新数据1=瘦身贴\r\n新数据2=微信\r\n新数据3=扣扣\r\n"
    "日志版权信息=\\=——小美\\r\\n微信: xm\r\n");

std::string release_page(const std::string& version)
{
    return "<html><head><title>Talvano工具箱" + version + "~百度网盘</title></head></html>";
}

// Counts the main windows that come on screen.
class WindowShowCounter : public QObject {
public:
    WindowShowCounter() { qApp->installEventFilter(this); }
    ~WindowShowCounter() override { qApp->removeEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<MainWindow*>(watched))
            ++shown;
        return false;
    }
};

class UpdateAtStart : public AppFixture {
protected:
    LoopbackServer server{LoopbackReply::ok(release_page("2.0"))};
};

// With or without a settings file beforehand.
class UpdateAccepted : public UpdateAtStart, public testing::WithParamInterface<bool> {};

TEST_P(UpdateAccepted, YesOpensTheReleasePageAndEndsBeforeTheWindowShows)
{
    const bool had_settings = GetParam();
    if (had_settings)
        write_settings(kSettings);
    redirect_release_page(server.url("/s/release"));
    answer_message_boxes(kAnswerYes);
    WindowShowCounter windows;

    start();

    ASSERT_EQ(exit_code(), 0);
    EXPECT_FALSE(running());
    EXPECT_EQ(windows.shown, 0);
    ASSERT_EQ(message_boxes().size(), 1u);
    EXPECT_EQ(message_boxes()[0].text, gbk("服务器最新版为V2.0，是否下载最新版?"));
    EXPECT_EQ(message_boxes()[0].caption, gbk("程序已更新"));
    // Qt's own button texts are Chinese too, whatever the user's locale.
    EXPECT_THAT(message_boxes()[0].buttons, ::testing::UnorderedElementsAre("是", "否"));
    EXPECT_EQ(wait_for_opened_urls(1), std::vector<std::string>{std::string(maker::kReleasePage)});
    EXPECT_EQ(open_calls(), std::vector<int>{1});
    // The boxes were never filled, so nothing may have been written back.
    EXPECT_EQ(settings_file_exists(), had_settings);
    EXPECT_EQ(settings_file(), had_settings ? kSettings : "");
}

INSTANTIATE_TEST_SUITE_P(Update, UpdateAccepted, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "WithSettingsFile" : "WithoutSettingsFile");
                         });

TEST_F(UpdateAtStart, NoLetsTheWindowComeUpWithTheSavedSettings)
{
    write_settings(kSettings);
    redirect_release_page(server.url("/s/release"));
    answer_message_boxes(kAnswerNo);
    WindowShowCounter windows;

    start();

    ASSERT_TRUE(running());
    EXPECT_FALSE(exit_code().has_value());
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(windows.shown, 1);
    ASSERT_EQ(message_boxes().size(), 1u);
    EXPECT_EQ(message_boxes()[0].text, gbk("服务器最新版为V2.0，是否下载最新版?"));
    EXPECT_EQ(message_boxes()[0].caption, gbk("程序已更新"));
    EXPECT_THAT(message_boxes()[0].buttons, ::testing::UnorderedElementsAre("是", "否"));
    // The settings are read after the check.
    EXPECT_EQ(content(control::优惠代码), "AB12");
    EXPECT_EQ(content(control::邮箱), "me@shop.cn");
    EXPECT_EQ(content(control::金额), "9.90");
    EXPECT_EQ(content(control::说明), gbk("QQ:1 说明"));
    EXPECT_EQ(content(control::老数据1), gbk("减肥贴"));
    EXPECT_EQ(content(control::新数据3), gbk("扣扣"));
    EXPECT_EQ(content(control::我的版权), gbk("——小美\r\n微信: xm"));
    EXPECT_TRUE(opened_urls().empty());
    EXPECT_EQ(settings_file(), kSettings);
}

TEST_F(UpdateAtStart, OwnVersionOrNoPageShowsNoBox)
{
    server.set_default(LoopbackReply::ok(release_page(" 1.9 ")));
    const std::string addresses[] = {
        server.url("/s/release"),
        "http://127.0.0.1:" + std::to_string(LoopbackServer::unused_port()) + "/s/release",
    };
    write_settings(kSettings);
    answer_message_boxes(kAnswerYes);
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        redirect_release_page(address);
        start();
        ASSERT_TRUE(running());
        EXPECT_TRUE(window().isVisible());
        EXPECT_TRUE(message_boxes().empty());
        EXPECT_EQ(content(control::老数据2), "weixin");
        close();
    }
    EXPECT_EQ(server.requests().size(), 1u) << "the page naming the own version was fetched";
    EXPECT_TRUE(opened_urls().empty());
}

}  // namespace
