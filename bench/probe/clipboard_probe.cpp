// A reply button clicked, seen from another X client: the time from the
// click (the button's release) until another client can read the new text
// from the CLIPBOARD, in the program and in its plain-Qt floor (the floor
// window whose button of the same name puts the same text on the clipboard
// with QClipboard::setText). Beside it, the same floor doing what the user
// sees of the program's click in plain Qt: the text shown in the big box
// (QPlainTextEdit::setPlainText, then drawn) and what the box holds copied;
// the difference between the two floors is what showing the text costs.
// Before every click the probe takes the clipboard itself, so each click
// really changes its owner. The floors are given the text the program
// copied; every later click of any of them must give that text.
//
// Usage: clipboard_probe ROUNDS CLICKS PROGRAM FLOOR
//   each round starts the program, then the floor in its two modes, and
//   clicks CLICKS times in each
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

// One program clicked in every round, and what its clicks gave.
struct Clicked {
    std::string label;
    std::vector<std::string> command;
    bool given_the_text; // a floor: the text the program copied is its last argument
    Clicks figures;
    std::vector<double> round_medians; // of the read times
};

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

    // The program first: the floors are given the text it copied.
    std::string copied;
    std::vector<Clicked> clicked = {
        {"toolbox", {program}, false, {}, {}},
        {"plain-Qt floor", {floor, "copy", std::string(kButton)}, true, {}, {}},
        {"plain-Qt floor + box shown", {floor, "show-copy", std::string(kButton)}, true, {}, {}},
    };
    for (int round = 1; round <= rounds; ++round) {
        std::string medians;
        for (Clicked& c : clicked) {
            std::vector<std::string> command = c.command;
            if (c.given_the_text)
                command.push_back(copied);
            const Clicks figures = click_session(x, clipboard, command, copied, clicks);
            c.figures.taken_ms.insert(c.figures.taken_ms.end(), figures.taken_ms.begin(),
                                      figures.taken_ms.end());
            c.figures.read_ms.insert(c.figures.read_ms.end(), figures.read_ms.begin(),
                                     figures.read_ms.end());
            c.round_medians.push_back(median_of(figures.read_ms));
            char figure[32];
            std::snprintf(figure, sizeof figure, " %.2f ms", c.round_medians.back());
            medians += (medians.empty() ? "" : ", ") + c.label + figure;
        }
        std::fprintf(stderr, "round %d of %d: click → text read, median: %s\n", round, rounds,
                     medians.c_str());
    }
    const auto each = [&](auto values_of) {
        std::vector<Series> all;
        all.reserve(clicked.size());
        for (const Clicked& c : clicked)
            all.push_back({c.label, values_of(c)});
        return all;
    };

    std::printf("Click on %s → clipboard, read by another X client; %d rounds of %d clicks, "
                "median (min–max); %zu bytes of UTF-8; load average before %s, after %s\n\n",
                std::string(kButton).c_str(), rounds, clicks, copied.size(), load_before.c_str(),
                load_average().c_str());
    print_measure("click → the clipboard has a new owner (XFIXES), ms, every click",
                  each([](const Clicked& c) { return c.figures.taken_ms; }), 2, false);
    print_measure("click → the text has been read, ms, every click",
                  each([](const Clicked& c) { return c.figures.read_ms; }), 2, false);
    print_measure("click → the text has been read, ms, median of each round (ratio per round)",
                  each([](const Clicked& c) { return c.round_medians; }), 2, true);
    return 0;
} catch (const std::exception& e) {
    std::fprintf(stderr, "clipboard_probe: %s\n", e.what());
    return 1;
}
