// The autostart entry that starts the program hidden at log-in: written where
// the desktop looks for it, valid by desktop-file-validate, starting exactly
// the program it was written for whatever its path, and removed again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "companion/autostart.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

namespace {

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The Exec line's arguments as the desktop reads them: the string escapes
// first, then the quoting, then %% as one %.
std::vector<std::string> exec_arguments(const std::string& entry)
{
    const std::size_t at = entry.find("\nExec=");
    std::string value = entry.substr(at + 6, entry.find('\n', at + 1) - at - 6);
    std::string unescaped;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const char next = value[++i];
            unescaped += next == 's' ? ' ' : next == 'n' ? '\n' : next;
        } else {
            unescaped += value[i];
        }
    }
    std::vector<std::string> arguments(1);
    bool quoted = false;
    for (std::size_t i = 0; i < unescaped.size(); ++i) {
        const char c = unescaped[i];
        if (c == '"')
            quoted = !quoted;
        else if (quoted && c == '\\' && i + 1 < unescaped.size())
            arguments.back() += unescaped[++i];
        else if (!quoted && c == ' ')
            arguments.emplace_back();
        else if (c == '%' && i + 1 < unescaped.size() && unescaped[i + 1] == '%')
            arguments.back() += unescaped[i++];
        else
            arguments.back() += c;
    }
    return arguments;
}

class Autostart : public testing::TestWithParam<std::string> {
protected:
    TempDir config_;
    ScopedEnv config_home_{"XDG_CONFIG_HOME", config_.path()};
};

} // namespace

TEST_P(Autostart, TheEntryIsValidAndStartsThatProgramHiddenUntilRemoved)
{
    const std::string program = GetParam();
    const std::string entry = config_.path() + "/autostart/example.talvano.toolbox.desktop";
    ASSERT_EQ(companion::autostart_entry_path(), entry);
    EXPECT_FALSE(companion::starts_with_session());

    ASSERT_TRUE(companion::set_starts_with_session(true, program));
    EXPECT_TRUE(companion::starts_with_session());
    const std::string written = read_file(entry);
    EXPECT_EQ(std::system(("desktop-file-validate '" + entry + "'").c_str()), 0) << written;
    EXPECT_EQ(exec_arguments(written), (std::vector<std::string>{program, "--hidden"})) << written;

    ASSERT_TRUE(companion::set_starts_with_session(false, program));
    EXPECT_FALSE(std::filesystem::exists(entry));
    EXPECT_TRUE(companion::set_starts_with_session(false, program)) << "already gone";
}

INSTANTIATE_TEST_SUITE_P(ProgramPaths, Autostart,
                         testing::Values("/usr/bin/talvano-toolbox",
                                         "/home/卖家/桌面/微商 工具箱（新）/toolbox",
                                         "/opt/a\"b$c`d\\e%f g/toolbox"));

TEST_F(Autostart, APathNoEntryCanHoldIsRefusedAndWritesNothing)
{
    for (const std::string program : {"/opt/two\nlines/toolbox", "/opt/tab\there"}) {
        EXPECT_FALSE(companion::autostart_entry(program)) << program;
        EXPECT_FALSE(companion::set_starts_with_session(true, program)) << program;
        EXPECT_FALSE(companion::starts_with_session()) << program;
    }
}

TEST(AutostartFolder, AFolderThatCannotBeMadeIsReportedAndNothingChanges)
{
    TempDir home;
    home.write_file("config", "not a folder");
    ScopedEnv config_home("XDG_CONFIG_HOME", home.file("config"));
    EXPECT_FALSE(companion::set_starts_with_session(true, "/usr/bin/talvano-toolbox"));
    EXPECT_FALSE(companion::starts_with_session());
    EXPECT_EQ(read_file(home.file("config")), "not a folder");
}
