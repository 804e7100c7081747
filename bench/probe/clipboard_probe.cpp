// A reply button clicked, seen from another X client: the time from the
// click (the button's release) until another client can read the new text
// from the CLIPBOARD, in the program and in its plain-Qt floor (the floor
// window whose button of the same name puts the same text on the clipboard
// with QClipboard::setText). Before every click the probe takes the clipboard
// itself, so each click really changes its owner. The floor is given the
// text the program copied; every later click of either must give that text.
//
// Usage: clipboard_probe ROUNDS CLICKS PROGRAM FLOOR
//   each round starts the program, then the floor, and clicks CLICKS times in each
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "probe/clipboard.hpp"
#include "probe/driven_window.hpp"
#include "probe/figures.hpp"
#include "window/control_names.hpp"

namespace {

// The longest reply: the slimming set's flow guide.
constexpr std::string_view kButton = control::按钮3导航;
constexpr auto kClickLimit = std::chrono::seconds(10);
constexpr auto kCloseGrace = std::chrono::seconds(10);

struct Clicks {
    std::vector<double> taken_ms; // click → the clipboard has a new owner
    std::vector<double> read_ms;  // click → its text has been read
};

Clicks click_session(XSession& x, Clipboard& clipboard, const std::vector<std::string>& argv,
                     std::string& copied, int clicks)
{
    DrivenWindow window(x, argv);
    window.show_page_of(kButton);
    Clicks figures;
    for (int i = 0; i < clicks; ++i) {
        clipboard.own("probe " + std::to_string(i));
        window.settle();
        const Clock::time_point clicked = window.click(kButton);
        const auto taken = clipboard.wait_taken(clicked, clicked + kClickLimit);
        if (!taken)
            throw std::runtime_error("a click on the reply button left the clipboard alone");
        const auto text = clipboard.read(clicked + kClickLimit);
        const Clock::time_point read = Clock::now();
        if (!text || text->empty())
            throw std::runtime_error("the clipboard's new owner gave no text");
        if (copied.empty())
            copied = *text;
        if (*text != copied)
            throw std::runtime_error("the clipboard holds another text than the program copied");
        figures.taken_ms.push_back(milliseconds(*taken - clicked));
        figures.read_ms.push_back(milliseconds(read - clicked));
    }
    window.program().close(kCloseGrace);
    return figures;
}

double median_of(const std::vector<double>& values)
{
    return spread(values).median;
}

} // namespace

int main(int argc, char** argv)
try {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s ROUNDS CLICKS PROGRAM FLOOR\n", argv[0]);
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    const int clicks = std::atoi(argv[2]);
    const std::string program = argv[3];
    const std::string floor = argv[4];
    stop_on_signals();
    XSession x;
    const std::string load_before = load_average();
    Clipboard clipboard(x);

    std::string copied;
    Series program_read{"toolbox", {}};
    Series floor_read{"plain-Qt floor", {}};
    Series program_taken{"toolbox", {}};
    Series floor_taken{"plain-Qt floor", {}};
    Series program_rounds{"toolbox", {}};
    Series floor_rounds{"plain-Qt floor", {}};
    for (int round = 1; round <= rounds; ++round) {
        const Clicks p = click_session(x, clipboard, {program}, copied, clicks);
        const Clicks f = click_session(x, clipboard, {floor, "copy", std::string(kButton), copied},
                                       copied, clicks);
        std::fprintf(stderr,
                     "round %d of %d: click → text read, median: toolbox %.2f ms, floor %.2f ms\n",
                     round, rounds, median_of(p.read_ms), median_of(f.read_ms));
        program_read.values.insert(program_read.values.end(), p.read_ms.begin(), p.read_ms.end());
        floor_read.values.insert(floor_read.values.end(), f.read_ms.begin(), f.read_ms.end());
        program_taken.values.insert(program_taken.values.end(), p.taken_ms.begin(),
                                    p.taken_ms.end());
        floor_taken.values.insert(floor_taken.values.end(), f.taken_ms.begin(), f.taken_ms.end());
        program_rounds.values.push_back(median_of(p.read_ms));
        floor_rounds.values.push_back(median_of(f.read_ms));
    }

    std::printf("Click on %s → clipboard, read by another X client; %d rounds of %d clicks, "
                "median (min–max); %zu bytes of UTF-8; load average before %s, after %s\n\n",
                std::string(kButton).c_str(), rounds, clicks, copied.size(), load_before.c_str(),
                load_average().c_str());
    print_measure("click → the clipboard has a new owner (XFIXES), ms, every click",
                  {program_taken, floor_taken}, 2, false);
    print_measure("click → the text has been read, ms, every click", {program_read, floor_read}, 2,
                  false);
    print_measure("click → the text has been read, ms, median of each round (ratio per round)",
                  {program_rounds, floor_rounds}, 2, true);
    return 0;
} catch (const std::exception& e) {
    std::fprintf(stderr, "clipboard_probe: %s\n", e.what());
    return 1;
}
