// The window's created handler with and without the release page's answer,
// and the offer that comes after the window was shown: what is read, saved,
// opened and ended, in the settings file of a real folder.
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "app/lifecycle.hpp"
#include "host/charset.hpp"
#include "settings/settings.hpp"
#include "support/recording_host.hpp"
#include "support/temp_dir.hpp"
#include "window/control_names.hpp"

namespace {

const std::string kSettings = gbk("[配置]\r\n优惠代码=AB12\r\n邮箱=me@shop.cn\r\n");
const Text kPage = "http://127.0.0.1:9/s/release";

ReleaseNews news_of(const std::string& title)
{
    return read_release_page(kPage, Bytes(title.begin(), title.end()));
}

class ReleaseNewsAtStart : public testing::Test {
protected:
    ReleaseNewsAtStart() : host(folder.path())
    {
        folder.write_file("配置.ini", kSettings);
        host.control(control::标签0当前版).content = "1.9";
        host.control(control::优惠代码).content = "design";
    }

    // Runs the step; the exit code when the program ended in it.
    template <typename Step>
    std::optional<int> run(Step step)
    {
        try {
            step();
        } catch (const ProgramExit& exit) {
            return exit.code;
        }
        return std::nullopt;
    }

    TempDir folder;
    RecordingHost host;
};

TEST_F(ReleaseNewsAtStart, YesBeforeTheWindowEndsBeforeAnySettingIsRead)
{
    host.message_box_answer = MessageAnswer::Yes;
    const auto news = news_of("<title>Talvano工具箱2.0~");

    EXPECT_EQ(run([&] { OnWindowCreated(host, news); }), 0);

    EXPECT_EQ(host.opened, std::vector<Text>{kPage});
    EXPECT_EQ(host.control(control::优惠代码).content, "design") << "no setting read";
    EXPECT_EQ(folder.read_file("配置.ini"), kSettings);
}

TEST_F(ReleaseNewsAtStart, NoOfferOrNoAnswerYetLoadsTheSettings)
{
    host.message_box_answer = MessageAnswer::No;
    const std::optional<ReleaseNews> cases[] = {news_of("<title>Talvano工具箱2.0~"),
                                                news_of("<title>Talvano工具箱1.9~"), std::nullopt};
    for (const auto& news : cases) {
        host.control(control::优惠代码).content = "design";
        EXPECT_EQ(run([&] { OnWindowCreated(host, news); }), std::nullopt);
        EXPECT_EQ(host.control(control::优惠代码).content, "AB12");
        EXPECT_EQ(host.control(control::邮箱).content, "me@shop.cn");
    }
    EXPECT_EQ(host.message_boxes.size(), 1u) << "only the different version is offered";
    EXPECT_TRUE(host.opened.empty());
}

TEST_F(ReleaseNewsAtStart, YesToALateOfferSavesWhatClosingSavesThenOpensAndEnds)
{
    host.message_box_answer = MessageAnswer::Yes;
    host.control(control::优惠代码).content = "CD34";
    host.control(control::邮箱).content = "unsaved@shop.cn";

    EXPECT_EQ(run([&] { offer_late_update(host, news_of("<title>Talvano工具箱2.0~")); }), 0);

    EXPECT_EQ(folder.read_file("配置.ini"), gbk("[配置]\r\n优惠代码=CD34\r\n邮箱=me@shop.cn\r\n"));
    EXPECT_EQ(host.opened, std::vector<Text>{kPage});
    const std::vector<std::string> tail(host.calls.end() - 3, host.calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"get_content " + std::string(control::优惠代码),
                                              "open_url", "exit_program"}));
}

TEST_F(ReleaseNewsAtStart, NoToALateOfferChangesNothing)
{
    host.message_box_answer = MessageAnswer::No;
    host.control(control::优惠代码).content = "CD34";

    EXPECT_EQ(run([&] { offer_late_update(host, news_of("<title>Talvano工具箱2.0~")); }),
              std::nullopt);

    EXPECT_EQ(host.message_boxes.size(), 1u);
    EXPECT_EQ(folder.read_file("配置.ini"), kSettings);
    EXPECT_TRUE(host.opened.empty());
}

} // namespace
