// Start-up of a program against its yardsticks, seen from outside: the time
// from exec to the MapNotify of its top-level window and to the first drawing
// on it (DAMAGE), and the memory of its whole process tree 2 s and 10 s after
// exec; then the window is closed as the close button does and the tree is
// reaped. The programs start in turn, round after round (program, yardstick 1,
// yardstick 2, ..., program, ...), after one start of each that is not counted
// (it fills the file cache).
//
// Usage: startup_probe ROUNDS LABEL=PATH...   the first is the program measured
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "probe/figures.hpp"
#include "probe/launched_program.hpp"
#include "probe/process_tree.hpp"
#include "probe/x_session.hpp"

namespace {

using std::chrono::seconds;

constexpr auto kStartLimit = seconds(60);
constexpr auto kFirstSample = seconds(2);
constexpr auto kSecondSample = seconds(10);
constexpr auto kCloseGrace = seconds(10);

struct Start {
    std::string title; // of the first window shown (the program's name for it)
    double mapped_ms = NAN;
    double painted_ms = NAN;
    double cpu_at_paint_ms = NAN;
    double cpu_at_late_ms = NAN;
    TreeMemory early;
    TreeMemory late;
};

struct Program {
    std::string label;
    std::string path;
    std::vector<Start> starts;
};

// The window's title as the window manager shows it (UTF-8).
std::string window_title(XSession& x, Window window)
{
    const std::optional<WindowProperty> title =
        x.read_property(window, x.atom("_NET_WM_NAME"), x.atom("UTF8_STRING"));
    return title ? title->bytes : std::string();
}

Start start_once(XSession& x, const Program& program)
{
    LaunchedProgram launched(x, {program.path});
    const Clock::time_point t0 = launched.started();
    Start start;
    if (launched.wait_mapped(t0 + kStartLimit)) {
        start.mapped_ms = milliseconds(launched.mapped_at() - t0);
        start.title = window_title(x, launched.window());
    }
    if (launched.wait_first_paint(t0 + kStartLimit)) {
        start.painted_ms = milliseconds(launched.painted_at() - t0);
        start.cpu_at_paint_ms = tree_cpu_ms(launched.pid());
    }
    x.pump_until(t0 + kFirstSample);
    start.early = tree_memory(launched.pid());
    x.pump_until(t0 + kSecondSample);
    start.late = tree_memory(launched.pid());
    start.cpu_at_late_ms = tree_cpu_ms(launched.pid());
    const int status = launched.close(kCloseGrace);
    std::fprintf(stderr,
                 "  %-28s mapped %7.1f ms, painted %7.1f ms, %6.1f MiB in %d processes, "
                 "first window \"%s\"%s\n",
                 program.label.c_str(), start.mapped_ms, start.painted_ms, start.late.unique_mib,
                 start.late.processes, start.title.c_str(),
                 status == 0 ? "" : ", did not end when closed");
    return start;
}

template <typename Field>
std::vector<Series> series_of(const std::vector<Program>& programs, Field field)
{
    std::vector<Series> all;
    for (const Program& p : programs) {
        Series s{p.label, {}};
        for (const Start& start : p.starts)
            s.values.push_back(field(start));
        all.push_back(s);
    }
    return all;
}

} // namespace

int main(int argc, char** argv)
try {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: %s ROUNDS LABEL=PATH...  (the first is the program measured)\n",
                     argv[0]);
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    std::vector<Program> programs;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const std::size_t equals = arg.find('=');
        if (equals == std::string::npos)
            throw std::runtime_error("expected LABEL=PATH, got " + arg);
        programs.push_back({arg.substr(0, equals), arg.substr(equals + 1), {}});
    }
    stop_on_signals();
    XSession x;
    const std::string load_before = load_average();

    std::fprintf(stderr, "warm-up (not counted):\n");
    for (const Program& p : programs)
        start_once(x, p);
    for (int round = 1; round <= rounds; ++round) {
        std::fprintf(stderr, "round %d of %d:\n", round, rounds);
        for (Program& p : programs)
            p.starts.push_back(start_once(x, p));
    }

    std::printf("Start-up, %d rounds, median (min–max); memory and CPU time: the whole process "
                "tree, from /proc/PID/pagemap, smaps_rollup and stat; load average before %s, "
                "after %s\n\n",
                rounds, load_before.c_str(), load_average().c_str());
    print_measure("exec → window mapped (MapNotify), ms",
                  series_of(programs, [](const Start& s) { return s.mapped_ms; }), 1, true);
    print_measure("exec → first paint (first DAMAGE after the mapping), ms",
                  series_of(programs, [](const Start& s) { return s.painted_ms; }), 1, true);
    print_measure("CPU time of the tree from exec to first paint (10 ms ticks), ms",
                  series_of(programs, [](const Start& s) { return s.cpu_at_paint_ms; }), 0, true);
    print_measure("CPU time of the tree in its first 10 s, ms",
                  series_of(programs, [](const Start& s) { return s.cpu_at_late_ms; }), 0, true);
    print_measure("resident memory of the tree at 2 s, each page once (pagemap), MiB",
                  series_of(programs, [](const Start& s) { return s.early.unique_mib; }), 1, true);
    print_measure("resident memory of the tree at 10 s, each page once (pagemap), MiB",
                  series_of(programs, [](const Start& s) { return s.late.unique_mib; }), 1, true);
    print_measure("Pss at 2 s (shared pages split among all their users, other programs too), MiB",
                  series_of(programs, [](const Start& s) { return s.early.pss_mib; }), 1, true);
    print_measure("Pss at 10 s, MiB",
                  series_of(programs, [](const Start& s) { return s.late.pss_mib; }), 1, true);
    print_measure("Rss at 2 s (shared pages counted in each process), MiB",
                  series_of(programs, [](const Start& s) { return s.early.rss_mib; }), 1, true);
    print_measure("Rss at 10 s, MiB",
                  series_of(programs, [](const Start& s) { return s.late.rss_mib; }), 1, true);
    print_measure("processes in the tree at 10 s",
                  series_of(programs, [](const Start& s) { return double(s.late.processes); }), 0,
                  false);
    return 0;
} catch (const std::exception& e) {
    std::fprintf(stderr, "startup_probe: %s\n", e.what());
    return 1;
}
