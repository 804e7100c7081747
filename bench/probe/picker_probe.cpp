// The picker as the seller meets it beside the chat, timed from outside with
// real keys (XTEST) and the windows' drawing (DAMAGE), against the plain-Qt
// picker (yardstick picker_floor_window, which grabs the same key):
//   the key (Ctrl+Alt+K) → the picker's first paint, with the program's
//   window shown, with the program started hidden in the tray (--hidden),
//   and for the yardstick; the first press after the start apart from the
//   others;
//   Enter in the picker → the reply's last byte in another X client's text
//   box (the stand-in chat_window, which has the focus and tells when its
//   text changed), with 2,000 own replies in the library, the program hidden
//   in the tray; the same for the yardstick. The box must then hold exactly
//   what the clipboard holds.
// Each round starts each program once, in turn, and presses the key several
// times; ratios are taken round by round.
//
// Usage: picker_probe ROUNDS PROGRAM FLOOR CHAT
#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "large_library.hpp"
#include "library/library_store.hpp"
#include "probe/clipboard.hpp"
#include "probe/driven_window.hpp"
#include "probe/figures.hpp"
#include "probe/program_folder.hpp"
#include "probe/x_input.hpp"

namespace {

using namespace std::chrono_literals;

constexpr int kReplies = 2000;
constexpr int kPresses = 10; // in each start, the first counted apart
constexpr KeySym kSearch[] = {XK_j, XK_f};
// As long as DrivenWindow gives a program to finish starting.
constexpr auto kStartTime = 3s;
constexpr auto kQuiet = 100ms;
// Between presses, so that each finds the program idle.
constexpr auto kPause = 300ms;
constexpr auto kLimit = 60s;
constexpr auto kCloseGrace = 20s;

void press_picker_key(XSession& x)
{
    press_chord(x, {XK_Control_L, XK_Alt_L, XK_k});
}

// In the middle of the screen, where the picker opens beside it.
void pointer_to_middle(XSession& x)
{
    move_pointer(x, DisplayWidth(x.display(), DefaultScreen(x.display())) / 2,
                 DisplayHeight(x.display(), DefaultScreen(x.display())) / 2);
}

// Until the program has handled what it was sent and drawn nothing for a while.
void settle(LaunchedProgram& program)
{
    if (!program.sync(Clock::now() + kLimit))
        throw std::runtime_error("the program no longer answers");
    program.settle(kQuiet, Clock::now() + kLimit);
}

// The key → the picker's first paint, ms; the picker is left open.
double open_picker(XSession& x, LaunchedProgram& program)
{
    const Clock::time_point pressed = Clock::now();
    press_picker_key(x);
    if (!program.wait_next_window(pressed + kLimit))
        throw std::runtime_error("the key opened no picker");
    if (!program.wait_first_paint(pressed + kLimit))
        throw std::runtime_error("the picker did not paint");
    const double ms = milliseconds(program.painted_at() - pressed);
    settle(program);
    return ms;
}

struct Presses {
    std::vector<double> first; // each start's first press
    std::vector<double> later; // each round's median of the others
};

void press_often(XSession& x, LaunchedProgram& program, Presses& presses)
{
    std::vector<double> later;
    for (int press = 0; press < kPresses; ++press) {
        const double ms = open_picker(x, program);
        (press == 0 ? presses.first : later).push_back(ms);
        press_chord(x, {XK_Escape});
        settle(program);
        x.pump_until(Clock::now() + kPause);
    }
    presses.later.push_back(spread(later).median);
}

// The program started hidden in the tray, or the yardstick: no window until
// the key is pressed.
void press_in_hidden(XSession& x, const std::vector<std::string>& argv, Presses& presses)
{
    LaunchedProgram program(x, argv);
    x.pump_until(program.started() + kStartTime);
    press_often(x, program, presses);
    program.terminate(kCloseGrace);
}

void press_in_shown(XSession& x, const std::string& program, Presses& presses)
{
    DrivenWindow window(x, {program});
    press_often(x, window.program(), presses);
    window.program().close(kCloseGrace);
}

// What the stand-in chat's box held after each change, as it reported it.
class ChatChanges {
public:
    explicit ChatChanges(std::filesystem::path file) : file_(std::move(file)) {}

    struct Change {
        Clock::time_point at;
        std::string text;
    };

    // The changes reported since the last call.
    std::vector<Change> take()
    {
        std::ifstream in(file_, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(read_));
        std::vector<Change> changes;
        long long nanoseconds = 0;
        std::size_t bytes = 0;
        while (in >> nanoseconds >> bytes && in.get() == '\n') {
            std::string text(bytes, '\0');
            if (!in.read(text.data(), static_cast<std::streamsize>(bytes)) || in.get() != '\n')
                break; // not wholly written yet
            changes.push_back({Clock::time_point(std::chrono::nanoseconds(nanoseconds)), text});
            read_ = static_cast<std::size_t>(in.tellg());
        }
        return changes;
    }

    // Waits for a change after which the box's text is `done`; returns when
    // the chat saw that change.
    Clock::time_point wait_for(XSession& x, const std::function<bool(const std::string&)>& done)
    {
        const Clock::time_point deadline = Clock::now() + kLimit;
        while (Clock::now() < deadline) {
            for (const Change& change : take())
                if (done(change.text))
                    return change.at;
            x.pump_until(Clock::now() + 1ms);
        }
        throw std::runtime_error("the chat's box never held what it should");
    }

private:
    std::filesystem::path file_;
    std::size_t read_ = 0;
};

// The text as a Qt text box holds it: lines ended by \n.
std::string without_carriage_returns(std::string text)
{
    std::erase(text, '\r');
    return text;
}

// Empties the chat's box (it has the keyboard and holds a text) and waits
// until it says so.
void empty_box(XSession& x, ChatChanges& chat)
{
    press_chord(x, {XK_Control_L, XK_a});
    press_chord(x, {XK_BackSpace});
    chat.wait_for(x, [](const std::string& text) { return text.empty(); });
}

// Enter → the whole reply in the chat's box, ms, for each press; the picker
// is opened by its key over the chat, which has the focus, and the search
// typed first.
std::vector<double> paste_into_chat(XSession& x, const std::vector<std::string>& argv,
                                    const std::string& chat_program,
                                    const std::filesystem::path& changes_file)
{
    LaunchedProgram chat_window(x, {chat_program, changes_file.string()});
    if (!chat_window.wait_mapped(Clock::now() + kLimit))
        throw std::runtime_error("the chat showed no window");
    ChatChanges chat(changes_file);
    LaunchedProgram program(x, argv);
    x.pump_until(program.started() + kStartTime);
    // A click into the box gives the chat the keyboard.
    int left = 0;
    int top = 0;
    chat_window.client_origin(left, top);
    move_pointer(x, left + 100, top + 100);
    press_left_button(x);
    release_left_button(x);
    Clipboard clipboard(x);
    std::vector<double> waits;
    for (int press = 0; press < kPresses; ++press) {
        if (press > 0)
            empty_box(x, chat);
        open_picker(x, program);
        for (const KeySym key : kSearch)
            press_chord(x, {key});
        settle(program);
        const Clock::time_point entered = Clock::now();
        press_chord(x, {XK_Return});
        // The reply is what the clipboard holds once the box holds anything:
        // the paste is done by then, so asking does not delay it.
        std::optional<std::string> reply;
        const Clock::time_point filled = chat.wait_for(x, [&](const std::string& text) {
            if (text.empty())
                return false;
            if (!reply)
                reply = clipboard.read(Clock::now() + kLimit);
            if (!reply)
                throw std::runtime_error("no reply on the clipboard");
            return text == without_carriage_returns(*reply);
        });
        waits.push_back(milliseconds(filled - entered));
        x.pump_until(Clock::now() + kPause);
    }
    program.terminate(kCloseGrace);
    chat_window.close(kCloseGrace);
    return waits;
}

} // namespace

int main(int argc, char** argv)
try {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s ROUNDS PROGRAM FLOOR CHAT\n", argv[0]);
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    const std::string program = std::filesystem::canonical(argv[2]).string();
    const std::string floor = std::filesystem::canonical(argv[3]).string();
    const std::string chat = std::filesystem::canonical(argv[4]).string();
    stop_on_signals();
    XSession x;
    const ProgramFolder copy(program);
    if (!library::save_library(copy.folder(), large_library(kReplies)))
        throw std::runtime_error("cannot write the library file");
    const std::filesystem::path changes = std::filesystem::path(copy.folder()) / "chat.txt";

    Presses shown;
    Presses hidden;
    Presses plain;
    Series program_paste{"toolbox, hidden in the tray", {}};
    Series plain_paste{"plain-Qt picker", {}};
    const std::string load_before = load_average();
    for (int round = 1; round <= rounds; ++round) {
        pointer_to_middle(x);
        press_in_shown(x, copy.program(), shown);
        press_in_hidden(x, {copy.program(), "--hidden"}, hidden);
        press_in_hidden(x, {floor}, plain);
        const std::vector<double> pasted =
            paste_into_chat(x, {copy.program(), "--hidden"}, chat, changes);
        const std::vector<double> plain_pasted = paste_into_chat(x, {floor}, chat, changes);
        program_paste.values.push_back(spread(pasted).median);
        plain_paste.values.push_back(spread(plain_pasted).median);
        std::fprintf(stderr,
                     "round %d of %d: key → paint %.1f, %.1f, %.1f ms (first %.1f, %.1f, %.1f); "
                     "Enter → pasted %.1f, %.1f ms\n",
                     round, rounds, shown.later.back(), hidden.later.back(), plain.later.back(),
                     shown.first.back(), hidden.first.back(), plain.first.back(),
                     program_paste.values.back(), plain_paste.values.back());
    }

    std::printf("The picker, %d rounds of %d presses of Ctrl+Alt+K each, %d own replies; median "
                "(min–max) of the rounds' medians; load average before %s, after %s\n\n",
                rounds, kPresses, kReplies, load_before.c_str(), load_average().c_str());
    print_measure("Ctrl+Alt+K → the picker's first paint (DAMAGE), presses after the first, ms",
                  {{"toolbox, window shown", shown.later},
                   {"toolbox, hidden in the tray", hidden.later},
                   {"plain-Qt picker", plain.later}},
                  1, true);
    print_measure("the same, hidden in the tray, against the plain-Qt picker, ms",
                  {{"toolbox, hidden in the tray", hidden.later}, {"plain-Qt picker", plain.later}},
                  1, true);
    print_measure("Ctrl+Alt+K → the picker's first paint, the first press after the start, ms",
                  {{"toolbox, window shown", shown.first},
                   {"toolbox, hidden in the tray", hidden.first},
                   {"plain-Qt picker", plain.first}},
                  1, true);
    print_measure("Enter → the whole reply in the chat's text box (\"jf\" typed), ms",
                  {program_paste, plain_paste}, 1, true);
    return 0;
} catch (const std::exception& e) {
    std::fprintf(stderr, "picker_probe: %s\n", e.what());
    return 1;
}
