// The stamp's settings in 配置.ini: saved and read back, in a section of
// their own that leaves the rest of the file as it was, and defaults for
// values that are missing or not understood.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/charset.hpp"
#include "material/stamp_settings.hpp"
#include "support/recording_host.hpp"
#include "support/temp_dir.hpp"

using namespace material;

TEST(StampSettings, AreReadBackAsSavedBesideTheOtherSettings)
{
    TempDir folder;
    const std::string other = gbk("[配置]\r\n优惠代码=ABC\r\n");
    folder.write_file("配置.ini", other);
    RecordingHost host{folder.path()};
    const StampSettings saved{gbk("微信：seller_123"), "https://tv.example/s/1", Corner::TopLeft,
                              35};
    bool written = false;
    save_stamp_settings(host, saved, [&written](bool ok) { written = ok; });
    host.finish_ini_writes();
    ASSERT_TRUE(written);
    EXPECT_EQ(load_stamp_settings(host), saved);
    const std::string file = folder.read_file("配置.ini");
    EXPECT_EQ(file.substr(0, other.size()), other);
    EXPECT_NE(file.find(gbk("[水印]\r\n微信号=微信：seller_123\r\n")), std::string::npos);
}

TEST(StampSettings, ValuesNotUnderstoodGiveTheDefaults)
{
    struct Case {
        const char* name;
        std::string section;
        Corner corner;
        int percent;
    };
    const std::vector<Case> cases{
        {"nothing", "", Corner::BottomRight, 20},
        {"a corner not known", "位置=中间\r\n", Corner::BottomRight, 20},
        {"a size not a number", "大小=大\r\n", Corner::BottomRight, 20},
        {"a size too large", "大小=90\r\n", Corner::BottomRight, kMostStampPercent},
        {"a size too small", "大小=1\r\n", Corner::BottomRight, kLeastStampPercent},
        {"a corner and a size", "位置=左下\r\n大小=30\r\n", Corner::BottomLeft, 30},
    };
    for (const Case& c : cases) {
        TempDir folder;
        folder.write_file("配置.ini", gbk("[水印]\r\n" + c.section));
        RecordingHost host{folder.path()};
        const StampSettings settings = load_stamp_settings(host);
        EXPECT_EQ(settings.corner, c.corner) << c.name;
        EXPECT_EQ(settings.percent, c.percent) << c.name;
    }
}
