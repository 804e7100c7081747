// Starting the browser's open command: arguments arrive as they are, no open
// file of ours goes with it, and it does not stay our child.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <thread>
#include <unistd.h>

#include "host/detached_launch.hpp"
#include "support/temp_dir.hpp"

namespace {

// Waits until the started program has written its report.
std::string wait_for(const TempDir& dir, const std::string& name)
{
    for (int i = 0; i < 200 && !dir.exists(name + ".done"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return dir.read_file(name);
}

} // namespace

TEST(DetachedLaunch, ArgumentsArriveWholeAndNothingOfOursIsInherited)
{
    TempDir dir;
    // Reports each argument on a line, its open descriptors and its parent.
    const std::string script =
        dir.write_file("report", "#!/bin/sh\n"
                                 "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                                     dir.file("args") +
                                     "'\n"
                                     "ls -l /proc/$$/fd > '" +
                                     dir.file("fds") +
                                     "'\n"
                                     "awk '/^PPid/ {print $2}' /proc/$$/status > '" +
                                     dir.file("parent") +
                                     "'\n"
                                     "touch '" +
                                     dir.file("args.done") + "' '" + dir.file("fds.done") + "'\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const int ours = open(dir.file("held").c_str(), O_CREAT | O_RDWR, 0600); // inheritable
    ASSERT_GE(ours, 3);

    const std::string hostile = "http://a.example/?q=1&x=\"$(touch pwned)\"; rm -rf ~ 'b' c";
    ASSERT_TRUE(launch_detached(script, {hostile, "-two words", ""}));

    EXPECT_EQ(wait_for(dir, "args"), hostile + "\n-two words\n\n");
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    const std::string fds = wait_for(dir, "fds");
    EXPECT_NE(fds.find("/dev/null"), std::string::npos) << fds;
    EXPECT_EQ(fds.find("held"), std::string::npos) << "our open file went with it:\n" << fds;
    EXPECT_NE(std::stoi(dir.read_file("parent")), getpid()) << "not left as our child";
    close(ours);
}

TEST(DetachedLaunch, MissingProgramsAreReportedAndPathIsSearched)
{
    EXPECT_FALSE(launch_detached("/no/such/program", {}));
    EXPECT_FALSE(launch_detached("no-such-program-anywhere", {}));
    TempDir dir;
    const std::string marker = dir.file("ran");
    EXPECT_TRUE(launch_detached("sh", {"-c", "touch '" + marker + "'"}));
    for (int i = 0; i < 200 && !dir.exists("ran"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(dir.exists("ran"));
}

struct WatchedCase {
    const char* what;
    std::string script;
    std::chrono::milliseconds watch;
    bool started;
};

TEST(DetachedLaunch, AWatchedProgramThatFailsIsReported)
{
    TempDir dir;
    const std::string pid_file = dir.file("pid");
    const WatchedCase cases[] = {
        {"ends well", "exit 0", std::chrono::minutes(1), true},
        {"says it failed", "exit 4", std::chrono::minutes(1), false},
        {"is killed", "kill -9 $$", std::chrono::minutes(1), false},
        {"cannot run", "exec /no/such/program", std::chrono::minutes(1), false},
        // Still running when the watch ends: it has taken the work on.
        {"keeps running", "echo $$ > '" + pid_file + "'; exec sleep 60",
         std::chrono::milliseconds(200), true},
    };
    for (const WatchedCase& c : cases)
        EXPECT_EQ(launch_detached("sh", {"-c", c.script}, c.watch), c.started) << c.what;
    for (int i = 0; i < 200 && dir.read_file("pid").empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (const std::string pid = dir.read_file("pid"); !pid.empty())
        kill(std::stoi(pid), SIGKILL);
}

TEST(DetachedLaunch, TheOpenCommandFailingOrMissingIsReported)
{
    TempDir dir;
    const char* path = std::getenv("PATH");
    const std::string saved = path ? path : "";
    const std::string failing = dir.write_file("xdg-open", "#!/bin/sh\nexit 3\n");
    std::filesystem::permissions(failing, std::filesystem::perms::owner_all);
    setenv("PATH", (dir.path() + ":" + saved).c_str(), 1);
    EXPECT_FALSE(open_with_desktop("http://a.example/"));
    dir.write_file("xdg-open", "#!/bin/sh\nexit 0\n");
    std::filesystem::permissions(failing, std::filesystem::perms::owner_all);
    EXPECT_TRUE(open_with_desktop("http://a.example/"));
    setenv("PATH", dir.file("empty").c_str(), 1);
    EXPECT_FALSE(open_with_desktop("http://a.example/"));
    setenv("PATH", saved.c_str(), 1);
}
