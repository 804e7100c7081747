// A library of 100,000 own replies beside the program against one of 200,
// timed from outside as the seller meets it: exec → the window mapped; the
// first press of a reply button → another client has read the reply from the
// CLIPBOARD; Ctrl+K → the library window drawn; the first keystroke in its
// search field → the list drawn. During each the window is pinged every few
// milliseconds, as a window manager pings it, and the longest a ping waited
// for its answer is how long the window stopped answering (while starting:
// from the mapping until the program has settled). Each round starts the
// program once with each library, in turn; ratios are taken round by round.
//
// Usage: library_size_probe ROUNDS PROGRAM
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "probe/clipboard.hpp"
#include "probe/driven_window.hpp"
#include "probe/figures.hpp"
#include "probe/program_folder.hpp"
#include "probe/x_input.hpp"
#include "support/big_library.hpp"
#include "window/control_names.hpp"

namespace {

using namespace std::chrono_literals;

constexpr std::size_t kLarge = 100000;
constexpr std::size_t kSmall = 200;
constexpr std::string_view kButton = control::按钮3导航;
constexpr auto kPingEvery = 5ms;
constexpr auto kQuiet = 100ms;
constexpr auto kLimit = 120s;
constexpr auto kCloseGrace = 20s;

struct Steps {
    double mapped_ms = 0;
    double press_ms = 0;
    double open_ms = 0;
    double keystroke_ms = 0;
    double start_ping_ms = 0;
    double press_ping_ms = 0;
    double open_ping_ms = 0;
    double keystroke_ping_ms = 0;
};

// Until the window has handled what it was sent and drawn nothing for a
// while: its last drawing.
Clock::time_point drawn(LaunchedProgram& window)
{
    if (!window.sync(Clock::now() + kLimit))
        throw std::runtime_error("the window no longer answers");
    window.settle(kQuiet, Clock::now() + kLimit);
    return window.last_drawn();
}

Steps run_once(XSession& x, Clipboard& clipboard, const std::string& program)
{
    move_pointer(x, 1, 1);
    DrivenWindow main(x, {program}, kPingEvery);
    LaunchedProgram& window = main.program();
    Steps steps;
    steps.mapped_ms = milliseconds(window.mapped_at() - window.started());
    steps.start_ping_ms = milliseconds(main.longest_ping_while_starting());
    main.show_page_of(kButton);

    clipboard.own("probe");
    main.settle();
    window.take_longest_ping_wait();
    x.set_ticker(kPingEvery, [&window] { window.send_ping(); });
    const Clock::time_point clicked = main.click(kButton);
    if (!clipboard.wait_taken(clicked, clicked + kLimit))
        throw std::runtime_error("the reply button's press left the clipboard alone");
    const auto text = clipboard.read(clicked + kLimit);
    if (!text || text->empty())
        throw std::runtime_error("the clipboard's new owner gave no text");
    steps.press_ms = milliseconds(Clock::now() - clicked);
    drawn(window);
    steps.press_ping_ms = milliseconds(window.take_longest_ping_wait());

    const Clock::time_point asked = Clock::now();
    press_chord(x, {XK_Control_L, XK_k});
    if (!window.wait_next_window(asked + kLimit))
        throw std::runtime_error("Ctrl+K opened no library window");
    steps.open_ms = milliseconds(drawn(window) - asked);
    steps.open_ping_ms = milliseconds(window.take_longest_ping_wait());

    const Clock::time_point typed = Clock::now();
    press_chord(x, {XK_j});
    const Clock::time_point list = drawn(window);
    if (list <= typed)
        throw std::runtime_error("the library window drew nothing after a keystroke");
    steps.keystroke_ms = milliseconds(list - typed);
    steps.keystroke_ping_ms = milliseconds(window.take_longest_ping_wait());
    x.set_ticker({}, {});
    window.close(kCloseGrace);
    return steps;
}

struct Library {
    std::size_t replies;
    std::string label;
    ProgramFolder copy;
    std::vector<Steps> rounds;

    Library(std::size_t count, const std::string& program)
        : replies(count), label(std::to_string(count) + " replies"), copy(program)
    {
        std::ofstream(std::filesystem::path(copy.folder()) / "话术.ini", std::ios::binary)
            << big_library::library_file(count);
    }

    Series series(double Steps::*field) const
    {
        Series s{label, {}};
        for (const Steps& steps : rounds)
            s.values.push_back(steps.*field);
        return s;
    }
};

} // namespace

int main(int argc, char** argv)
try {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ROUNDS PROGRAM\n", argv[0]);
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    const std::string program = std::filesystem::canonical(argv[2]).string();
    stop_on_signals();
    XSession x;
    Clipboard clipboard(x);
    Library large(kLarge, program);
    Library small(kSmall, program);
    const std::string load_before = load_average();
    for (int round = 1; round <= rounds; ++round)
        for (Library* library : {&large, &small}) {
            const Steps s = run_once(x, clipboard, library->copy.program());
            library->rounds.push_back(s);
            std::fprintf(stderr,
                         "round %d of %d, %s: mapped %.1f, press %.1f, Ctrl+K %.1f, keystroke "
                         "%.1f ms; longest ping %.1f, %.1f, %.1f, %.1f ms\n",
                         round, rounds, library->label.c_str(), s.mapped_ms, s.press_ms, s.open_ms,
                         s.keystroke_ms, s.start_ping_ms, s.press_ping_ms, s.open_ping_ms,
                         s.keystroke_ping_ms);
        }

    std::printf("Libraries of %zu and %zu own replies beside %s, %d rounds, median (min–max); "
                "load average before %s, after %s\n\n",
                kLarge, kSmall, program.c_str(), rounds, load_before.c_str(),
                load_average().c_str());
    struct Measure {
        const char* title;
        double Steps::*field;
    };
    const Measure measures[] = {
        {"exec → window mapped, ms", &Steps::mapped_ms},
        {"longest unanswered ping while starting, ms", &Steps::start_ping_ms},
        {"first press of 按钮3导航 → reply read by another client, ms", &Steps::press_ms},
        {"longest unanswered ping during the press, ms", &Steps::press_ping_ms},
        {"Ctrl+K → library window drawn, ms", &Steps::open_ms},
        {"longest unanswered ping while it opens, ms", &Steps::open_ping_ms},
        {"first keystroke in its search field → list drawn, ms", &Steps::keystroke_ms},
        {"longest unanswered ping during the keystroke, ms", &Steps::keystroke_ping_ms},
    };
    for (const Measure& m : measures)
        print_measure(m.title, {large.series(m.field), small.series(m.field)}, 1, true);
    return 0;
} catch (const std::exception& e) {
    std::fprintf(stderr, "library_size_probe: %s\n", e.what());
    return 1;
}
