// The command line: the few words understood, and everything else changing
// nothing.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "companion/command_line.hpp"

using namespace companion;

TEST(CommandLine, EachWordAsksForItsStartAndUnknownWordsAreSetAside)
{
    struct Case {
        std::vector<std::string_view> arguments;
        StartRequest request;
        std::vector<std::string> ignored;
    };
    const std::vector<Case> cases = {
        {{}, StartRequest::Window, {}},
        {{"--pick"}, StartRequest::Pick, {}},
        {{"--help"}, StartRequest::Help, {}},
        {{"-h"}, StartRequest::Help, {}},
        {{"--version"}, StartRequest::Version, {}},
        {{"--hidden"}, StartRequest::Hidden, {}},
        // The picker asked for by hand wins over the log-in's quiet start.
        {{"--hidden", "--pick"}, StartRequest::Pick, {}},
        // Help or version anywhere answers on the terminal, whatever else is asked.
        {{"--pick", "--version"}, StartRequest::Version, {}},
        {{"--version", "--help"}, StartRequest::Help, {}},
        // Unknown words, files and near misses change nothing.
        {{"--PICK", "pick", "-p", "配置.ini", ""},
         StartRequest::Window,
         {"--PICK", "pick", "-p", "配置.ini", ""}},
        {{"--pick=now", "--pick"}, StartRequest::Pick, {"--pick=now"}},
    };
    for (const Case& c : cases) {
        const CommandLine line = read_command_line(c.arguments);
        const std::string shown = testing::PrintToString(c.arguments);
        EXPECT_EQ(line.request, c.request) << shown;
        EXPECT_EQ(line.ignored, c.ignored) << shown;
    }
}

TEST(CommandLine, HelpNamesTheProgramAndEveryOptionAndVersionIsTheWindowsOwn)
{
    const std::string usage = usage_text("talvano-toolbox");
    EXPECT_EQ(usage.rfind("用法：talvano-toolbox ", 0), 0U) << usage;
    for (std::string_view option : {"--pick", "--help", "--version"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    EXPECT_EQ(usage.back(), '\n');

    EXPECT_EQ(version_text("toolbox"), "toolbox 1.9\n");
}
