// The material library window on a library of 500 posts × 9 pictures, timed
// from outside as the seller meets it, with real clicks and wheel turns
// (XTEST) and the window's drawing (DAMAGE):
//   素材库… (on the 素材 page) → the window's first paint, and → the first
//   screen of thumbnails drawn:
//   the first time (no thumbnails kept: each one made from its picture) and
//   with the thumbnails kept on disk from an earlier opening;
//   scrolling to the end, one wheel notch at a time (a notch every 30 ms of
//   quiet): each notch → the list drawn again; the window pinged every 5 ms,
//   the longest a ping waited;
//   the memory of the process tree after scrolling through, each page once.
// The window is then given Tab (the focus from the search field to a button,
// so that no cursor blinks); the first screen is drawn at the drawing from
// which the list's rows look as they finally do (read back from the X server).
// Against the plain-Qt floor (floor_window material): the same click opens a
// dialog of the same make-up whose QListView draws the same kept thumbnail
// files; and a bare Qt window for memory. Rounds alternate the order; the
// first round is not counted; ratios are taken round by round.
//
// The library is made once into CACHE and kept there (bench/materials).
// Usage: material_library_probe ROUNDS PROGRAM FLOOR BARE CACHE
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "materials/material_library.hpp"
#include "material/material_texts.hpp"
#include "material/material_window_texts.hpp"
#include "probe/driven_window.hpp"
#include "probe/figures.hpp"
#include "probe/process_tree.hpp"
#include "probe/program_folder.hpp"
#include "probe/x_input.hpp"
#include "window/control_names.hpp"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr int kPosts = 500;
constexpr int kPicturesPerPost = 9;
constexpr std::string_view kButton = control::按钮素材库;
constexpr auto kLimit = 120s;
constexpr auto kScreenQuiet = 500ms; // the first screen is whole when nothing is drawn for this
constexpr auto kNotchQuiet = 30ms;   // between notches: the thumbnails the notch showed drawn
constexpr auto kNoScroll = 1s;       // a notch that draws nothing: the end of the list
constexpr auto kPingEvery = 5ms;
// Soon after the window has shown, openbox may not yet have given it the
// keyboard.
constexpr auto kBeforeTab = 2s;
constexpr auto kCloseGrace = 20s;
constexpr int kMaxNotches = 400;
constexpr double kFrameMs = 16;
// Over the list, in the window's client area (below the search field).
constexpr int kListX = 360;
constexpr int kListY = 140;

// The window's drawings, each with what the list then showed: a part of it
// read back from the X server, as a hash, so that the time the list came to
// look as it finally does can be told from later drawings elsewhere (the
// search field's blinking cursor).
class WindowDrawing {
public:
    WindowDrawing(XSession& x, const LaunchedProgram& window) : x_(x), window_(window)
    {
        id_ = x_.add_standing_handler([this](const XEvent& event) {
            if (event.type != x_.damage_event_base() + XDamageNotify ||
                reinterpret_cast<const XDamageNotifyEvent&>(event).drawable != window_.window())
                return false;
            last_ = x_.event_time();
            shown_.push_back({last_, list_now()});
            return false;
        });
    }
    ~WindowDrawing() { x_.remove_standing_handler(id_); }
    WindowDrawing(const WindowDrawing&) = delete;
    WindowDrawing& operator=(const WindowDrawing&) = delete;

    Clock::time_point last() const { return last_; }
    // Returns once the window has drawn nothing for `quiet`.
    void settle(Clock::duration quiet)
    {
        const Clock::time_point deadline = Clock::now() + kLimit;
        while (Clock::now() < deadline) {
            const Clock::time_point seen = last_;
            if (!x_.wait(std::min(Clock::now() + quiet, deadline),
                         [&](const XEvent&) { return last_ != seen; }))
                return;
        }
    }
    // The drawing from which on the list has looked as it does now.
    Clock::time_point list_final_since() const
    {
        const std::size_t final_look = list_now();
        Clock::time_point since = last_;
        for (auto it = shown_.rbegin(); it != shown_.rend() && it->second == final_look; ++it)
            since = it->first;
        return since;
    }

private:
    std::size_t list_now() const
    {
        XImage* image = XGetImage(x_.display(), window_.window(), kList.x, kList.y, kList.width,
                                  kList.height, AllPlanes, ZPixmap);
        if (!image)
            return 0;
        const std::size_t hash = std::hash<std::string_view>()(std::string_view(
            image->data, static_cast<std::size_t>(image->bytes_per_line) * kList.height));
        XDestroyImage(image);
        return hash;
    }

    // Rows of the list, in both windows: below the search field, above the strip.
    static constexpr XRectangle kList{10, 50, 690, 200};
    XSession& x_;
    const LaunchedProgram& window_;
    int id_ = 0;
    Clock::time_point last_;
    std::vector<std::pair<Clock::time_point, std::size_t>> shown_;
};

struct Run {
    double first_paint_ms = 0;
    double first_screen_ms = 0;
    double median_notch_ms = 0;
    double longest_notch_ms = 0;
    double notches_over_frame = 0;
    double longest_ping_ms = 0;
    double memory_mib = 0;
};

void wheel_down(XSession& x)
{
    XTestFakeButtonEvent(x.display(), Button5, True, CurrentTime);
    XTestFakeButtonEvent(x.display(), Button5, False, CurrentTime);
    x.flush();
}

// Scrolls the list to its end; the figures of the notches.
void scroll_through(XSession& x, LaunchedProgram& window, WindowDrawing& drawing, Run& run)
{
    int left = 0;
    int top = 0;
    window.client_origin(left, top);
    move_pointer(x, left + kListX, top + kListY);
    drawing.settle(kNotchQuiet);
    window.take_longest_ping_wait();
    x.set_ticker(kPingEvery, [&window] { window.send_ping(); });
    std::vector<double> notches;
    for (int notch = 0; notch < kMaxNotches; ++notch) {
        const Clock::time_point sent = Clock::now();
        wheel_down(x);
        if (!x.wait(sent + kNoScroll, [&](const XEvent&) { return drawing.last() > sent; }))
            break;
        notches.push_back(milliseconds(drawing.last() - sent));
        drawing.settle(kNotchQuiet);
    }
    run.longest_ping_ms = milliseconds(window.take_longest_ping_wait());
    x.set_ticker({}, {});
    if (notches.size() < 100)
        throw std::runtime_error("the list scrolled only " + std::to_string(notches.size()) +
                                 " notches");
    const Spread s = spread(notches);
    run.median_notch_ms = s.median;
    run.longest_notch_ms = s.max;
    run.notches_over_frame = static_cast<double>(
        std::count_if(notches.begin(), notches.end(), [](double ms) { return ms > kFrameMs; }));
}

// Starts the program, opens the material window with its button, and
// measures it.
Run measure(XSession& x, const std::vector<std::string>& argv)
{
    Run run;
    move_pointer(x, 1, 1);
    DrivenWindow main(x, argv);
    LaunchedProgram& window = main.program();
    main.show_page_of(kButton);
    const Clock::time_point clicked = main.click(kButton);
    if (!window.wait_next_window(clicked + kLimit))
        throw std::runtime_error(argv.front() + ": 素材库… opened no window");
    if (!window.wait_first_paint(clicked + kLimit))
        throw std::runtime_error(argv.front() + ": the window's first paint was not seen");
    run.first_paint_ms = milliseconds(window.painted_at() - clicked);
    WindowDrawing drawing(x, window);
    // The focus from the search field to the next button (Tab): no cursor
    // blinks on, and the window settles.
    x.pump_until(window.painted_at() + kBeforeTab);
    press_chord(x, {XK_Tab});
    drawing.settle(kScreenQuiet);
    run.first_screen_ms =
        milliseconds(std::max(drawing.list_final_since(), window.painted_at()) - clicked);
    scroll_through(x, window, drawing, run);
    drawing.settle(kScreenQuiet);
    run.memory_mib = tree_memory(window.pid()).unique_mib;
    window.close(kCloseGrace);
    return run;
}

// A bare window's tree, settled as the others are when measured.
Run measure_bare(XSession& x, const std::string& bare)
{
    Run run;
    DrivenWindow main(x, {bare});
    run.memory_mib = tree_memory(main.program().pid()).unique_mib;
    main.program().close(kCloseGrace);
    return run;
}

// A copy of the program beside the library: its pictures, and the
// thumbnails kept from an earlier opening or none.
struct ProgramBeside {
    ProgramFolder copy;
    ProgramBeside(const std::string& program, const MaterialLibrary& library, bool kept)
        : copy(program)
    {
        const fs::path folder =
            fs::path(copy.folder()) / std::string(material::kMaterialFolderName);
        fs::create_directories(folder);
        fs::copy_file(library.posts_file.toStdString(),
                      folder / std::string(material::kPostsFileName));
        fs::create_directory_symlink(library.pictures_folder.toStdString(),
                                     folder / std::string(material::kPicturesFolderName));
        if (kept)
            fs::create_directory_symlink(library.thumbnails_folder.toStdString(),
                                         folder / std::string(material::kThumbnailsFolderName));
    }
};

struct Contender {
    std::string label;
    std::function<Run()> run;
    std::vector<Run> runs;
};

Series series_of(const Contender& c, double Run::*figure)
{
    Series s{c.label, {}};
    for (const Run& run : c.runs)
        s.values.push_back(run.*figure);
    return s;
}

void print(const std::string& title, const std::vector<const Contender*>& contenders,
           double Run::*figure, int decimals)
{
    std::vector<Series> series;
    series.reserve(contenders.size());
    for (const Contender* c : contenders)
        series.push_back(series_of(*c, figure));
    print_measure(title, series, decimals, series.size() > 1);
}

} // namespace

int main(int argc, char** argv)
try {
    QCoreApplication application(argc, argv); // the image plug-ins
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s ROUNDS PROGRAM FLOOR BARE CACHE\n", argv[0]);
        return 2;
    }
    const int rounds = std::max(1, std::atoi(argv[1]));
    const std::string program = fs::canonical(argv[2]).string();
    const std::string floor = fs::canonical(argv[3]).string();
    const std::string bare = fs::canonical(argv[4]).string();
    const MaterialLibrary library =
        material_library(QString::fromLocal8Bit(argv[5]), kPosts, kPicturesPerPost);
    if (library.post_thumbnails.size() != kPosts)
        throw std::runtime_error("the library was not made");
    QTemporaryDir work;
    const QString list = work.path() + "/thumbnails.txt";
    {
        QFile file(list);
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the floor's list");
        QTextStream lines(&file);
        for (const QStringList& post : library.post_thumbnails)
            lines << post.join('\t') << '\n';
    }
    stop_on_signals();
    XSession x;

    Contender kept{"toolbox, thumbnails kept",
                   [&] {
                       const ProgramBeside beside(program, library, true);
                       return measure(x, {beside.copy.program()});
                   },
                   {}};
    Contender first{"toolbox, first opening (thumbnails made)",
                    [&] {
                        const ProgramBeside beside(program, library, false);
                        return measure(x, {beside.copy.program()});
                    },
                    {}};
    Contender plain{"plain-Qt floor (QListView, kept thumbnails)",
                    [&] {
                        return measure(x, {floor, "material", list.toStdString()});
                    },
                    {}};
    Contender bare_window{"bare Qt window", [&] { return measure_bare(x, bare); }, {}};
    std::vector<Contender*> all{&kept, &first, &plain, &bare_window};

    const std::string load_before = load_average();
    for (int round = 0; round <= rounds; ++round) {
        for (std::size_t i = 0; i < all.size(); ++i) {
            Contender& c = *all[(i + static_cast<std::size_t>(round)) % all.size()];
            const Run run = c.run();
            if (round > 0)
                c.runs.push_back(run);
            std::fprintf(stderr,
                         "round %d%s: %s: paint %.1f ms, screen %.1f ms, notch %.1f (max %.1f) ms, "
                         "%.0f over 16 ms, ping %.1f ms, %.1f MiB\n",
                         round, round == 0 ? " (not counted)" : "", c.label.c_str(),
                         run.first_paint_ms, run.first_screen_ms, run.median_notch_ms,
                         run.longest_notch_ms, run.notches_over_frame, run.longest_ping_ms,
                         run.memory_mib);
        }
    }
    std::printf("Material library of %d posts × %d pictures (1080×1440 JPEGs, %.0f MB), %d rounds\n"
                "load average before: %s, after: %s\n",
                kPosts, kPicturesPerPost, library.picture_megabytes, rounds, load_before.c_str(),
                load_average().c_str());
    print("素材库… → window's first paint, ms", {&kept, &first, &plain}, &Run::first_paint_ms, 1);
    print("素材库… → first screen of thumbnails drawn, ms", {&kept, &first, &plain},
          &Run::first_screen_ms, 1);
    print("wheel notch → list drawn, median of a run, ms", {&kept, &first, &plain},
          &Run::median_notch_ms, 2);
    print("wheel notch → list drawn, longest of a run, ms", {&kept, &first, &plain},
          &Run::longest_notch_ms, 1);
    print("notches over 16 ms in a run (of ~170)", {&kept, &first, &plain},
          &Run::notches_over_frame, 0);
    print("longest unanswered ping while scrolling, ms", {&kept, &first, &plain},
          &Run::longest_ping_ms, 1);
    print("memory of the tree after scrolling through, each page once, MiB",
          {&kept, &first, &plain, &bare_window}, &Run::memory_mib, 1);
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "material_library_probe: %s\n", error.what());
    return 1;
}
