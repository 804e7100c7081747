// program_output with real programs: what comes back, what never does, and
// that no child is left behind, running or unreaped.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "host/program_output.hpp"
#include "support/process_state.hpp"
#include "support/temp_dir.hpp"

namespace {

using namespace std::chrono_literals;

Bytes bytes(std::string_view s)
{
    return Bytes(s.begin(), s.end());
}

// True when this process has no child at all, ended or not.
bool no_child_left()
{
    return waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD;
}

TEST(ProgramOutput, GivesTheBytesAsWrittenAndPassesArgumentsAsTheyAre)
{
    EXPECT_EQ(program_output("/usr/bin/printf", {"a\\0b\\377\\r\\n"}),
              bytes(std::string_view("a\0b\xff\r\n", 6)));
    EXPECT_EQ(program_output("/bin/echo", {"$HOME; ls", "*", ""}), bytes("$HOME; ls * \n"));
    // Standard input is empty, standard error is not taken.
    EXPECT_EQ(program_output("/bin/sh", {"-c", "wc -c; echo lost >&2"}), bytes("0\n"));
    EXPECT_TRUE(no_child_left());
}

TEST(ProgramOutput, HandsTheInputOnWholeAndRefusesTooMuch)
{
    const std::string password("user\npass word\0\xff\n", 17);
    EXPECT_EQ(program_output("/bin/cat", {}, password), bytes(password));
    const std::string largest(kMaxProgramInput, 'x');
    EXPECT_EQ(program_output("/bin/cat", {}, largest), bytes(largest));
    EXPECT_TRUE(program_output("/bin/cat", {}, largest + "x").empty()) << "not even started";
    // A program that never reads its input still ends and is heard.
    EXPECT_EQ(program_output("/bin/echo", {"done"}, largest), bytes("done\n"));
    EXPECT_TRUE(no_child_left());
}

TEST(ProgramOutput, HandsOnNoOtherFileOfTheCaller)
{
    const int inherited = open("/dev/null", O_RDONLY); // deliberately without O_CLOEXEC
    ASSERT_GE(inherited, 3);
    // ls's own listing of the folder takes descriptor 3.
    EXPECT_EQ(program_output("/bin/ls", {"/proc/self/fd"}), bytes("0\n1\n2\n3\n"));
    close(inherited);
}

TEST(ProgramOutput, IsEmptyWhenTheProgramFailsOrSaysTooMuch)
{
    const struct {
        const char* what;
        std::string program;
        std::vector<std::string> arguments;
        std::size_t cap;
    } cases[] = {
        {"missing program", "/nonexistent/toolbox-fetch", {}, kMaxProgramOutput},
        {"a folder", "/tmp", {}, kMaxProgramOutput},
        {"status 1 after output", "/bin/sh", {"-c", "echo partial; exit 1"}, kMaxProgramOutput},
        {"killed by a signal", "/bin/sh", {"-c", "echo partial; kill -9 $$"}, kMaxProgramOutput},
        {"one byte over the cap", "/usr/bin/printf", {"12345678901"}, 10},
        {"far over the cap", "/usr/bin/yes", {}, 1 << 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(program_output(c.program, c.arguments, {}, c.cap).empty());
        EXPECT_TRUE(no_child_left());
    }
    EXPECT_EQ(program_output("/usr/bin/printf", {"1234567890"}, {}, 10), bytes("1234567890"))
        << "exactly the cap";
}

TEST(ProgramOutput, AStopKillsTheProgramAtOnceAndReapsIt)
{
    std::stop_source stop;
    const auto started = std::chrono::steady_clock::now();
    std::thread stopper([&stop] {
        std::this_thread::sleep_for(300ms);
        stop.request_stop();
    });
    const Bytes output =
        program_output("/bin/sh", {"-c", "echo early; exec sleep 30"}, stop.get_token());
    stopper.join();
    EXPECT_TRUE(output.empty());
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    EXPECT_TRUE(no_child_left());

    // Stopped before it starts: nothing runs to its end.
    EXPECT_TRUE(program_output("/bin/echo", {"never"}, stop.get_token()).empty());
    EXPECT_TRUE(no_child_left());
}

// The caller killed while the program runs: the program goes with it.
TEST(ProgramOutput, TheProgramDiesWithItsCaller)
{
    TempDir dir;
    const std::string pid_file = dir.file("pid");
    const pid_t caller = fork();
    ASSERT_GE(caller, 0);
    if (caller == 0) {
        program_output("/bin/sh", {"-c", "echo $$ > " + pid_file + "; exec sleep 30"});
        _exit(0);
    }
    std::string written;
    for (int i = 0; i < 500 && written.find('\n') == std::string::npos; ++i) {
        std::this_thread::sleep_for(10ms);
        written = dir.read_file("pid");
    }
    ASSERT_NE(written.find('\n'), std::string::npos) << "the program started";
    const pid_t program = std::stoi(written);
    ASSERT_FALSE(has_ended(program));

    kill(caller, SIGKILL);
    waitpid(caller, nullptr, 0);
    bool ended = false;
    for (int i = 0; i < 100 && !ended; ++i) {
        std::this_thread::sleep_for(10ms);
        ended = has_ended(program);
    }
    EXPECT_TRUE(ended) << "the program outlived its caller by a second";
}

} // namespace
