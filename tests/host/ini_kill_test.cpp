// The settings file survives a writer killed at any moment: it always parses
// and every key holds either its old or its new value.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <random>
#include <set>
#include <string>

#include "host/charset.hpp"
#include "host/ini_file.hpp"
#include "support/temp_dir.hpp"

namespace {

const Text kSection = gbk("配置");
const Text kKey = gbk("优惠代码");
const Text kOther = gbk("邮箱");
const Text kOtherSection = gbk("日志助手配置");
const Text kFooter = gbk("日志版权信息");

Text value_of(int i)
{
    // Values of different lengths, so a torn write would show.
    return gbk("代码") + std::to_string(i) + std::string(static_cast<std::size_t>(i % 7) * 40, 'x');
}

}  // namespace

TEST(IniKill, WriterKilledAtRandomMomentsLeavesOldOrNewValues)
{
    TempDir dir;
    const Text file = dir.path() + "/" + gbk("配置.ini");
    ASSERT_TRUE(ini_write(file, kSection, kOther, gbk("pay@shop.example")));
    ASSERT_TRUE(ini_write(file, kOtherSection, kFooter, gbk("我的签名")));
    ASSERT_TRUE(ini_write(file, kSection, kKey, value_of(0)));

    std::mt19937 random(12345);
    std::set<Text> allowed{value_of(0)};
    int kills = 0, torn = 0, lost = 0, finished = 0;
    constexpr int kRounds = 1000;
    for (int round = 1; round <= kRounds; ++round) {
        const Text next = value_of(round);
        allowed.insert(next);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;)
                ini_write(file, kSection, kKey, next);
        }
        usleep(std::uniform_int_distribution<int>(0, 3000)(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ++kills;

        const Text value = ini_read(file, kSection, kKey);
        if (allowed.count(value) == 0)
            ++torn;
        if (ini_read(file, kSection, kOther) != gbk("pay@shop.example") ||
            ini_read(file, kOtherSection, kFooter) != gbk("我的签名"))
            ++lost;
        if (value == next)
            ++finished;
        allowed = {value};
    }
    std::cout << "writers killed: " << kills << ", torn values: " << torn
              << ", lost keys: " << lost << ", rounds where the new value landed: " << finished
              << "\n";
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(lost, 0);
    // No temporary file is left behind to grow the folder without bound.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    EXPECT_LE(entries, 2u);
}
