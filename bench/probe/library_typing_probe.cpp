// The reply library's search as the seller types into it, timed from outside
// with real keystrokes (XTEST) and the window's drawing (DAMAGE), with 2,000
// and 20,000 own replies in the library file beside the program:
//   the library window, opened with Ctrl+K in the program's window;
//   the picker, opened by a second start of the program with --pick;
//   the plain-Qt list (yardstick library_list_window), a search field over a
//   QListView filtered by a QSortFilterProxyModel, over the same lines.
// Each keystroke is timed from its sending to the window's last drawing after
// it, once the program has handled it (three pings answered) and drawn
// nothing more for a while: the seller's wait for the list. All along, the
// window is pinged every few milliseconds as a window manager pings it; the
// longest a ping waited for its answer is how long the window stopped
// answering. Each round starts the three in turn; ratios are taken round by
// round.
//
// Usage: library_typing_probe ROUNDS PROGRAM FLOOR
#include <X11/keysym.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/charset.hpp"
#include "large_library.hpp"
#include "library/library_index.hpp"
#include "library/library_store.hpp"
#include "library/pinyin_initials.hpp"
#include "probe/driven_window.hpp"
#include "probe/figures.hpp"
#include "probe/program_folder.hpp"
#include "probe/x_input.hpp"

namespace {

using namespace std::chrono_literals;

constexpr int kLibrarySizes[] = {2000, 20000};
// Each query typed a keystroke at a time, then taken back with Backspace.
constexpr std::string_view kQueries[] = {"jf", "vad", "khxz", "qq", "298"};
constexpr auto kQuiet = 100ms;
constexpr auto kPingEvery = 10ms;
constexpr auto kLimit = 60s;
constexpr auto kCloseGrace = 20s;

// The Latin letters and digits of UTF-8 text as they are, each Chinese
// character as the first letter of its pinyin.
std::string initials(std::string_view utf8)
{
    std::string out;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t character = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (std::size_t i = 1; i < length && at + i < utf8.size(); ++i)
            character = (character << 6) | (static_cast<unsigned char>(utf8[at + i]) & 0x3F);
        at += length;
        if (length == 1 && std::isalnum(static_cast<int>(lead)))
            out += static_cast<char>(lead);
        else if (const char initial = library::pinyin_initial(character))
            out += initial;
    }
    return out;
}

// The rows of the plain-Qt list, as the library window lists them: each
// reply's line, a tab and what finds it (title and text, their initials).
void write_floor_rows(const library::ReplyLibrary& replies, const std::filesystem::path& file)
{
    auto loaded = std::make_shared<library::LoadedLibrary>();
    loaded->library = replies;
    loaded->state = library::LibraryFileState::Loaded;
    const library::LibraryIndex index(loaded, nullptr);
    std::vector<std::size_t> every_group(replies.groups().size());
    std::iota(every_group.begin(), every_group.end(), std::size_t{0});
    std::ofstream out(file, std::ios::binary);
    for (const library::ReplyId id : index.filter({}, every_group)) {
        const library::Reply& reply = *index.find(id);
        const std::string title = to_desktop(reply.title);
        const std::string text = to_desktop(reply.text);
        out << index.line(id) << '\t' << title << ' ' << text << ' ' << initials(title) << ' '
            << initials(text) << '\n';
    }
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

KeySym key_of(char typed)
{
    return typed >= '0' && typed <= '9' ? XK_0 + (typed - '0') : XK_a + (typed - 'a');
}

struct Typing {
    std::vector<double> waits_ms;   // keystroke → last drawing, each keystroke
    std::vector<std::string> typed; // the search field's text after each
    double longest_ping_ms = 0;

    // "12.3 ms to 'jf'": the slowest keystroke, for the progress lines.
    std::string slowest() const
    {
        const auto at = std::max_element(waits_ms.begin(), waits_ms.end()) - waits_ms.begin();
        char text[64];
        std::snprintf(text, sizeof text, "%.1f ms to '%s'", waits_ms[at], typed[at].c_str());
        return text;
    }
};

// One keystroke into the window that has the keyboard: sent → the window's
// last drawing once the program has handled it and gone quiet.
double keystroke_ms(XSession& x, LaunchedProgram& window, KeySym key)
{
    const Clock::time_point typed = Clock::now();
    press_chord(x, {key});
    if (!window.sync(Clock::now() + kLimit))
        throw std::runtime_error("the window no longer answers");
    window.settle(kQuiet, Clock::now() + kLimit);
    if (window.last_drawn() <= typed)
        throw std::runtime_error("the window drew nothing after a keystroke");
    return milliseconds(window.last_drawn() - typed);
}

// Every query typed and taken back, the window pinged all along.
Typing type_queries(XSession& x, LaunchedProgram& window)
{
    Typing typing;
    window.take_longest_ping_wait();
    x.set_ticker(kPingEvery, [&window] { window.send_ping(); });
    std::string field;
    auto type = [&](KeySym key) {
        typing.waits_ms.push_back(keystroke_ms(x, window, key));
        typing.typed.push_back(field);
    };
    for (const std::string_view query : kQueries) {
        for (const char typed : query) {
            field += typed;
            type(key_of(typed));
        }
        while (!field.empty()) {
            field.pop_back();
            type(XK_BackSpace);
        }
    }
    x.set_ticker({}, {});
    typing.longest_ping_ms = milliseconds(window.take_longest_ping_wait());
    return typing;
}

// Out of the way of the windows, so that no tool tip shows.
void pointer_to_corner(XSession& x)
{
    move_pointer(x, 1, 1);
}

Typing in_library_window(XSession& x, const std::string& program)
{
    pointer_to_corner(x);
    DrivenWindow main(x, {program});
    press_chord(x, {XK_Control_L, XK_k});
    if (!main.program().wait_next_window(Clock::now() + kLimit))
        throw std::runtime_error("Ctrl+K opened no library window");
    main.settle();
    Typing typing = type_queries(x, main.program());
    main.program().close(kCloseGrace);
    return typing;
}

Typing in_picker(XSession& x, const std::string& program)
{
    pointer_to_corner(x);
    DrivenWindow main(x, {program});
    const LaunchedProgram asking(x, {program, "--pick"});
    if (!main.program().wait_next_window(Clock::now() + kLimit))
        throw std::runtime_error("--pick opened no picker");
    main.settle();
    Typing typing = type_queries(x, main.program());
    press_chord(x, {XK_Escape});
    main.program().close(kCloseGrace);
    return typing;
}

Typing in_floor(XSession& x, const std::string& floor, const std::string& rows)
{
    pointer_to_corner(x);
    DrivenWindow window(x, {floor, rows});
    Typing typing = type_queries(x, window.program());
    window.program().close(kCloseGrace);
    return typing;
}

struct Measured {
    Series median;
    Series worst;
    Series ping;
    explicit Measured(const char* label) : median{label, {}}, worst{label, {}}, ping{label, {}} {}

    void add(const Typing& typing)
    {
        const Spread s = spread(typing.waits_ms);
        median.values.push_back(s.median);
        worst.values.push_back(s.max);
        ping.values.push_back(typing.longest_ping_ms);
    }
};

std::size_t keystrokes_per_round()
{
    std::size_t count = 0;
    for (const std::string_view query : kQueries)
        count += 2 * query.size();
    return count;
}

void measure(XSession& x, int replies, int rounds, const std::string& program,
             const std::string& floor)
{
    const ProgramFolder copy(program);
    const library::ReplyLibrary built = large_library(replies);
    if (!library::save_library(copy.folder(), built))
        throw std::runtime_error("cannot write the library file");
    const std::filesystem::path rows = std::filesystem::path(copy.folder()) / "rows.txt";
    write_floor_rows(built, rows);

    Measured library_window("library window");
    Measured picker("picker");
    Measured plain("plain-Qt list");
    const std::string load_before = load_average();
    for (int round = 1; round <= rounds; ++round) {
        const Typing in_window = in_library_window(x, copy.program());
        const Typing in_picker_window = in_picker(x, copy.program());
        const Typing in_plain = in_floor(x, floor, rows.string());
        library_window.add(in_window);
        picker.add(in_picker_window);
        plain.add(in_plain);
        std::fprintf(stderr,
                     "%d replies, round %d of %d: medians %.1f, %.1f, %.1f ms; slowest %s, %s, "
                     "%s\n",
                     replies, round, rounds, library_window.median.values.back(),
                     picker.median.values.back(), plain.median.values.back(),
                     in_window.slowest().c_str(), in_picker_window.slowest().c_str(),
                     in_plain.slowest().c_str());
    }

    std::printf("%d own replies, %d rounds of %zu keystrokes (%s typed and taken back), median "
                "(min–max) of the rounds; load average before %s, after %s\n\n",
                replies, rounds, keystrokes_per_round(), "jf vad khxz qq 298", load_before.c_str(),
                load_average().c_str());
    print_measure("keystroke → list drawn, median of a round, ms",
                  {library_window.median, plain.median}, 2, true);
    print_measure("keystroke → list drawn, median of a round, ms", {picker.median, plain.median}, 2,
                  true);
    print_measure("keystroke → list drawn, worst of a round, ms",
                  {library_window.worst, picker.worst, plain.worst}, 2, false);
    print_measure("longest unanswered _NET_WM_PING while typing, ms",
                  {library_window.ping, picker.ping, plain.ping}, 2, false);
}

} // namespace

int main(int argc, char** argv)
try {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s ROUNDS PROGRAM FLOOR\n", argv[0]);
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    const std::string program = std::filesystem::canonical(argv[2]).string();
    const std::string floor = std::filesystem::canonical(argv[3]).string();
    stop_on_signals();
    XSession x;
    for (const int replies : kLibrarySizes)
        measure(x, replies, rounds, program, floor);
    return 0;
} catch (const std::exception& e) {
    std::fprintf(stderr, "library_typing_probe: %s\n", e.what());
    return 1;
}
