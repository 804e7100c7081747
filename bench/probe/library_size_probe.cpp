// A library of 100,000 own replies beside the program against one of 200,
// timed from outside as the seller meets it: exec → the window mapped; the
// first press of a reply button → another client has read the reply from the
// CLIPBOARD; Ctrl+K → the library window drawn; the first keystroke in its
// search field → the list drawn. Then the changes of the library, each from
// its key to what the seller sees (the kChanges table): a reply edited and
// saved, deleted, the deletion undone, a reply used, the picker opened and
// searched. During each the window is pinged every few milliseconds, as a
// window manager pings it, and the longest a ping waited for its answer is how
// long the window stopped answering (while starting: from the mapping until
// the program has settled). Each change is made once the last one is in the
// library file, so that each finds the program idle.
//
// With BEFORE, an older build of the program is started beside it on the
// same large library, in turn. Each round starts every program with each of
// its libraries once; ratios are taken round by round.
//
// Usage: library_size_probe ROUNDS PROGRAM [BEFORE]
#include <X11/keysym.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "library/library_window_texts.hpp"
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
constexpr auto kEditorLimit = 20s;
// Typed into the edited reply: the library file holds it once the edit is saved.
constexpr KeySym kMarkerKeys[] = {XK_z, XK_q, XK_x};
constexpr std::string_view kMarker = "zqx";

// Until the window has handled what it was sent and drawn nothing for a
// while: its last drawing.
Clock::time_point drawn(LaunchedProgram& window)
{
    if (!window.sync(Clock::now() + kLimit))
        throw std::runtime_error("the window no longer answers");
    window.settle(kQuiet, Clock::now() + kLimit);
    return window.last_drawn();
}

// What the changes drive: the program, the clipboard another client reads,
// and the library window, watched again once a dialog over it has closed.
struct Driven {
    XSession& x;
    LaunchedProgram& window;
    Clipboard& clipboard;
    Window library = 0;
};

void press_times(Driven& d, std::initializer_list<KeySym> chord, int times)
{
    for (int i = 0; i < times; ++i)
        press_chord(d.x, chord);
    drawn(d.window);
}

// The library window's focus moves from its search field through the list,
// 使用后关闭话术库, and then its buttons in their column: 使用, 新建话术…, 编辑…, 删除.
constexpr int kTabsFromSearchToEdit = 5;
constexpr int kTabsFromEditToDelete = 1;
constexpr int kBackTabsFromDeleteToUse = 3;

// The search field's "j" replaced by the initials of the own replies' titles
// (回复1, 回复10, …): the current reply is then an own one, which 使用 copies
// (the built-in one found first by "j" only shows a notice).
constexpr KeySym kOwnReplySearch[] = {XK_BackSpace, XK_h, XK_f, XK_1};

// 编辑… pressed on an own reply; its text marked and the focus on the
// editor's button next to it, so that Enter saves.
void open_editor(Driven& d)
{
    for (const KeySym key : kOwnReplySearch)
        press_chord(d.x, {key});
    press_times(d, {XK_Tab}, kTabsFromSearchToEdit);
    // Now and then, on a busy machine, the first Space opens nothing (the
    // button has the focus and the window has handled the key); once more.
    bool opened = false;
    for (int attempt = 0; attempt < 2 && !opened; ++attempt) {
        if (attempt > 0)
            std::fprintf(stderr, "编辑… opened no window; pressed again\n");
        const Clock::time_point pressed = Clock::now();
        press_chord(d.x, {XK_space});
        opened = d.window.wait_next_window(pressed + kEditorLimit);
    }
    if (!opened)
        throw std::runtime_error("编辑… opened no window");
    const auto title = d.x.read_property(d.window.window(), d.x.atom("_NET_WM_NAME"));
    if (!title || title->bytes != library::kEditReplyCaption)
        throw std::runtime_error("the window that opened is not the reply editor");
    drawn(d.window);
    for (const KeySym key : kMarkerKeys)
        press_chord(d.x, {key});
    press_times(d, {XK_Tab}, 1);
}

void save_edit(Driven& d)
{
    press_chord(d.x, {XK_Return});
    // The editor closes; what the seller then waits for is the library's list.
    d.window.watch(d.library);
}

enum class Outcome {
    Drawn,         // the watched window's last drawing after the key
    NewWindow,     // a window opened by the key, drawn
    ClipboardRead, // another client has read the reply from the CLIPBOARD
};

struct Change {
    const char* title;
    void (*prepare)(Driven&); // untimed: the focus moved, a dialog opened
    void (*act)(Driven&);     // the timed key
    Outcome outcome;
    bool saves; // the library file changes
};

const Change kChanges[] = {
    {"a reply edited: Enter in the editor → library list drawn", open_editor, save_edit,
     Outcome::Drawn, true},
    {"a reply deleted: 删除 → list drawn",
     [](Driven& d) { press_times(d, {XK_Tab}, kTabsFromEditToDelete); },
     [](Driven& d) { press_chord(d.x, {XK_space}); }, Outcome::Drawn, true},
    {"the deletion undone: Ctrl+Z → list drawn", [](Driven&) {},
     [](Driven& d) {
         press_chord(d.x, {XK_Control_L, XK_z});
     },
     Outcome::Drawn, true},
    {"a reply used: 使用 → reply read by another client",
     [](Driven& d) {
         d.clipboard.own("probe");
         press_times(d, {XK_Shift_L, XK_Tab}, kBackTabsFromDeleteToUse);
     },
     [](Driven& d) { press_chord(d.x, {XK_space}); }, Outcome::ClipboardRead, true},
    {"Ctrl+Alt+K → the picker drawn", [](Driven&) {},
     [](Driven& d) {
         press_chord(d.x, {XK_Control_L, XK_Alt_L, XK_k});
     },
     Outcome::NewWindow, false},
    {"j in the picker's search → list drawn", [](Driven&) {},
     [](Driven& d) { press_chord(d.x, {XK_j}); }, Outcome::Drawn, false},
    {"f in the picker's search → list drawn", [](Driven&) {},
     [](Driven& d) { press_chord(d.x, {XK_f}); }, Outcome::Drawn, false},
};

Clock::time_point outcome_seen(Driven& d, Outcome outcome, Clock::time_point sent)
{
    switch (outcome) {
    case Outcome::Drawn: break;
    case Outcome::NewWindow:
        if (!d.window.wait_next_window(sent + kLimit))
            throw std::runtime_error("the key opened no window");
        break;
    case Outcome::ClipboardRead: {
        if (!d.clipboard.wait_taken(sent, sent + kLimit))
            throw std::runtime_error("the key left the clipboard alone");
        const auto text = d.clipboard.read(sent + kLimit);
        if (!text || text->empty())
            throw std::runtime_error("the clipboard's new owner gave no text");
        const Clock::time_point read = Clock::now();
        drawn(d.window);
        return read;
    }
    }
    const Clock::time_point last = drawn(d.window);
    if (last <= sent)
        throw std::runtime_error("the window drew nothing after the key");
    return last;
}

// The file as the file system has it: a save that replaces it changes this.
struct FileStamp {
    ino_t inode = 0;
    long long modified_ns = 0;
    off_t size = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stamp_of(const std::filesystem::path& file)
{
    struct stat seen {};
    if (stat(file.c_str(), &seen) != 0)
        return {};
    return {seen.st_ino, seen.st_mtim.tv_sec * 1'000'000'000LL + seen.st_mtim.tv_nsec,
            seen.st_size};
}

void wait_saved(XSession& x, const std::filesystem::path& file, const FileStamp& before)
{
    const Clock::time_point deadline = Clock::now() + kLimit;
    while (stamp_of(file) == before)
        if (Clock::now() > deadline)
            throw std::runtime_error("the change never reached the library file");
        else
            x.pump_until(Clock::now() + 10ms);
}

// One start's figures, in the order taken: each measure's title and value.
struct Figures {
    std::vector<std::string> titles;
    std::vector<double> values;

    void add(std::string title, double value)
    {
        titles.push_back(std::move(title));
        values.push_back(value);
    }
};

// The change made; its time to the outcome and the longest unanswered ping.
void measure(Driven& d, const Change& change, const std::filesystem::path& file, Figures& figures)
{
    change.prepare(d);
    const FileStamp before = stamp_of(file);
    d.window.take_longest_ping_wait();
    d.x.set_ticker(kPingEvery, [&window = d.window] { window.send_ping(); });
    const Clock::time_point sent = Clock::now();
    change.act(d);
    const double ms = milliseconds(outcome_seen(d, change.outcome, sent) - sent);
    const double ping_ms = milliseconds(d.window.take_longest_ping_wait());
    d.x.set_ticker({}, {});
    figures.add(std::string(change.title) + ", ms", ms);
    figures.add(std::string("  longest unanswered ping meanwhile, ms"), ping_ms);
    if (change.saves)
        wait_saved(d.x, file, before);
}

Figures run_once(XSession& x, Clipboard& clipboard, const std::string& program,
                 const std::filesystem::path& library_file)
{
    Figures figures;
    move_pointer(x, 1, 1);
    DrivenWindow main(x, {program}, kPingEvery);
    LaunchedProgram& window = main.program();
    figures.add("exec → window mapped, ms", milliseconds(window.mapped_at() - window.started()));
    figures.add("longest unanswered ping while starting, ms",
                milliseconds(main.longest_ping_while_starting()));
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
    figures.add("first press of 按钮3导航 → reply read by another client, ms",
                milliseconds(Clock::now() - clicked));
    drawn(window);
    figures.add("longest unanswered ping during the press, ms",
                milliseconds(window.take_longest_ping_wait()));

    const Clock::time_point asked = Clock::now();
    press_chord(x, {XK_Control_L, XK_k});
    if (!window.wait_next_window(asked + kLimit))
        throw std::runtime_error("Ctrl+K opened no library window");
    figures.add("Ctrl+K → library window drawn, ms", milliseconds(drawn(window) - asked));
    figures.add("longest unanswered ping while it opens, ms",
                milliseconds(window.take_longest_ping_wait()));

    const Clock::time_point typed = Clock::now();
    press_chord(x, {XK_j});
    const Clock::time_point list = drawn(window);
    if (list <= typed)
        throw std::runtime_error("the library window drew nothing after a keystroke");
    figures.add("first keystroke in its search field → list drawn, ms", milliseconds(list - typed));
    figures.add("longest unanswered ping during the keystroke, ms",
                milliseconds(window.take_longest_ping_wait()));
    x.set_ticker({}, {});

    Driven driven{x, window, clipboard, window.window()};
    for (const Change& change : kChanges)
        try {
            measure(driven, change, library_file, figures);
        } catch (const std::runtime_error& e) {
            throw std::runtime_error(std::string(change.title) + ": " + e.what());
        }
    press_chord(x, {XK_Escape});
    drawn(window);
    window.close(kCloseGrace);

    std::ifstream in(library_file, std::ios::binary);
    const std::string saved{std::istreambuf_iterator<char>(in), {}};
    if (saved.find(kMarker) == std::string::npos)
        throw std::runtime_error("the library file lacks the edited reply");
    return figures;
}

// A copy of a program beside a library of its own, written anew at each start.
struct Library {
    std::size_t replies;
    std::string label;
    ProgramFolder copy;
    std::vector<Figures> rounds;

    Library(std::size_t count, std::string name, const std::string& program)
        : replies(count), label(std::move(name)), copy(program)
    {
    }

    std::filesystem::path file() const { return std::filesystem::path(copy.folder()) / "话术.ini"; }

    void start_afresh()
    {
        std::ofstream(file(), std::ios::binary) << big_library::library_file(replies);
    }

    Series series(std::size_t measure) const
    {
        Series s{label, {}};
        for (const Figures& figures : rounds)
            s.values.push_back(figures.values.at(measure));
        return s;
    }
};

std::string replies_label(std::size_t count)
{
    return count == kLarge ? "100,000 replies" : std::to_string(count) + " replies";
}

} // namespace

int main(int argc, char** argv)
try {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s ROUNDS PROGRAM [BEFORE]\n", argv[0]);
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    if (rounds < 1) {
        std::fprintf(stderr, "%s: ROUNDS must be at least 1\n", argv[0]);
        return 2;
    }
    const std::string program = std::filesystem::canonical(argv[2]).string();
    stop_on_signals();
    XSession x;
    Clipboard clipboard(x);
    // The first is the one the others are measured against.
    std::vector<std::unique_ptr<Library>> libraries;
    libraries.push_back(std::make_unique<Library>(kLarge, replies_label(kLarge), program));
    if (argc == 4)
        libraries.push_back(std::make_unique<Library>(kLarge, "before, " + replies_label(kLarge),
                                                      std::filesystem::canonical(argv[3])));
    libraries.push_back(std::make_unique<Library>(kSmall, replies_label(kSmall), program));
    const std::string load_before = load_average();
    for (int round = 1; round <= rounds; ++round)
        for (const auto& library : libraries) {
            library->start_afresh();
            library->rounds.push_back(
                run_once(x, clipboard, library->copy.program(), library->file()));
            std::fprintf(stderr, "round %d of %d, %s, ms:", round, rounds, library->label.c_str());
            for (const double value : library->rounds.back().values)
                std::fprintf(stderr, " %.1f", value);
            std::fprintf(stderr, "\n");
        }

    std::printf("Libraries of %zu and %zu own replies beside %s%s%s, %d rounds, median "
                "(min–max); load average before %s, after %s\n\n",
                kLarge, kSmall, program.c_str(), argc == 4 ? ", before: " : "",
                argc == 4 ? argv[3] : "", rounds, load_before.c_str(), load_average().c_str());
    const Figures& titles = libraries.front()->rounds.front();
    for (std::size_t measure = 0; measure < titles.titles.size(); ++measure) {
        std::vector<Series> series;
        series.reserve(libraries.size());
        for (const auto& library : libraries)
            series.push_back(library->series(measure));
        print_measure(titles.titles[measure], series, 1, true);
    }
    return 0;
} catch (const std::exception& e) {
    std::fprintf(stderr, "library_size_probe: %s\n", e.what());
    return 1;
}
