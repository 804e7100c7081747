// The settings file survives a writer killed at any moment: it always parses,
// and every key holds either its old or its new value.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "host/charset.hpp"
#include "host/ini_file.hpp"
#include "support/temp_dir.hpp"

namespace {

struct Key {
    Text section, key;
};

// Keys of both sections, the first and the last of the file among them.
const std::vector<Key>& keys()
{
    static const std::vector<Key> all = {
        {gbk("配置"), gbk("优惠代码")},
        {gbk("配置"), gbk("邮箱")},
        {gbk("日志助手配置"), gbk("老数据1")},
        {gbk("日志助手配置"), gbk("日志版权信息")},
    };
    return all;
}

Text value_of(int round, std::size_t key)
{
    // Values of different lengths, so a torn write would show.
    const std::size_t filler = (static_cast<std::size_t>(round) + key) % 7 * 40;
    return gbk("代码") + std::to_string(round) + "-" + std::to_string(key) +
           std::string(filler, 'x');
}

// Lines that are neither a "[section]" header nor a "key=value" line, and
// the number of each kind.
struct Shape {
    int headers = 0, entries = 0, malformed = 0;
};

Shape shape_of(const std::string& bytes)
{
    Shape shape;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", at);
        const std::string line = bytes.substr(at, end == std::string::npos ? end : end - at);
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']')
            ++shape.headers;
        else if (line.find('=') != std::string::npos)
            ++shape.entries;
        else
            ++shape.malformed;
        if (end == std::string::npos) {
            ++shape.malformed; // a last line without its line break
            break;
        }
        at = end + 2;
    }
    return shape;
}

} // namespace

TEST(IniKill, WriterKilledAtRandomMomentsLeavesOldOrNewValues)
{
    TempDir dir;
    const Text file = dir.path() + "/" + gbk("配置.ini");
    std::vector<Text> old_values;
    for (std::size_t k = 0; k < keys().size(); ++k) {
        old_values.push_back(value_of(0, k));
        ASSERT_TRUE(ini_write(file, keys()[k].section, keys()[k].key, old_values.back()));
    }

    std::mt19937 random(12345);
    int kills = 0, checked = 0, torn = 0, malformed = 0, all_new = 0, some_new = 0;
    constexpr int kRounds = 1000;
    for (int round = 1; round <= kRounds; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Writes every key, one at a time, over and over until killed.
            close(ready[0]);
            (void)!write(ready[1], "r", 1);
            for (;;)
                for (std::size_t k = 0; k < keys().size(); ++k)
                    ini_write(file, keys()[k].section, keys()[k].key, value_of(round, k));
        }
        // The kill lands anywhere in the child's first rounds of writes,
        // counted from when it starts writing rather than from the fork.
        close(ready[1]);
        char started;
        ASSERT_EQ(read(ready[0], &started, 1), 1);
        close(ready[0]);
        usleep(std::uniform_int_distribution<int>(0, 15000)(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ++kills;

        const Shape shape = shape_of(dir.read_file(gbk("配置.ini")));
        if (shape.malformed != 0 || shape.headers != 2 ||
            shape.entries != static_cast<int>(keys().size()))
            ++malformed;
        std::size_t landed = 0;
        for (std::size_t k = 0; k < keys().size(); ++k) {
            const Text value = ini_read(file, keys()[k].section, keys()[k].key);
            ++checked;
            if (value == value_of(round, k))
                ++landed;
            else if (value != old_values[k])
                ++torn;
            old_values[k] = value;
        }
        all_new += landed == keys().size();
        some_new += landed > 0 && landed < keys().size();
    }
    std::cout << "writers killed: " << kills << ", key values checked: " << checked
              << ", neither old nor new: " << torn << ", malformed files: " << malformed
              << ", rounds where every new value landed: " << all_new
              << ", rounds where some landed: " << some_new << "\n";
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(malformed, 0);
    // No temporary file is left behind to grow the folder without bound.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    EXPECT_LE(entries, 2u);
}
