// The program idling hidden in the tray beside the chat, against plain-Qt
// windows idling as long beside it: how often the process tree woke up
// (voluntary context switches of all its threads, /proc/PID/task/*/status)
// and its memory at the end (each page once, Pss, Rss). The three run at the
// same time, so that the machine's load touches them alike:
//   the program, started hidden (--hidden) with 2,000 own replies in its
//   library, its picker opened once by its key and closed with Esc;
//   (a) a bare Qt window, shown: Qt's own wake-ups;
//   (b) the floor of the program's window, shown.
// The counting starts once all have had time to start.
//
// A round prints its figures, or writes them to FIGURES (one line each:
// measure, decimals, label, value, tab-separated) for --summary, which prints
// the medians of the rounds' files. Rounds may run at the same time, each on
// a display of its own (the program is one instance per display).
//
// Usage: idle_probe SECONDS PROGRAM BARE FLOOR [FIGURES]
//        idle_probe --summary FIGURES...
#include <X11/keysym.h>
#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "large_library.hpp"
#include "library/library_store.hpp"
#include "probe/figures.hpp"
#include "probe/launched_program.hpp"
#include "probe/process_tree.hpp"
#include "probe/program_folder.hpp"
#include "probe/x_input.hpp"

namespace {

using namespace std::chrono_literals;

constexpr int kReplies = 2000;
constexpr auto kStartTime = 5s;
constexpr auto kSampleEvery = 1s;
constexpr auto kLimit = 60s;
constexpr auto kCloseGrace = 20s;

struct Idler {
    std::string label;
    std::unique_ptr<LaunchedProgram> program;
    std::optional<WakeUpCount> wake_ups;
};

// Each thread of the program's main process with its wake-ups so far, to
// tell which one wakes.
void print_threads(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir)
        return;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        const std::string task = tasks + "/" + entry->d_name;
        std::string name;
        std::getline(std::ifstream(task + "/comm"), name);
        std::ifstream status(task + "/status");
        std::string key;
        long count = 0;
        while (status >> key)
            if (key == "voluntary_ctxt_switches:" && status >> count)
                break;
        std::fprintf(stderr, "  thread %-8s %-16s %ld wake-ups since it started\n", entry->d_name,
                     name.c_str(), count);
    }
    closedir(dir);
}

// One figure of a round. The measure "load" holds the load averages before
// and after the round as its label.
struct Figure {
    std::string measure;
    int decimals = 0;
    std::string label;
    double value = 0;
};

void write_figures(const std::string& path, const std::vector<Figure>& figures)
{
    std::ofstream file(path);
    for (const Figure& f : figures)
        file << f.measure << '\t' << f.decimals << '\t' << f.label << '\t' << f.value << '\n';
    if (!file.flush())
        throw std::runtime_error("cannot write " + path);
}

std::vector<Figure> read_figures(const std::string& path)
{
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    std::vector<Figure> figures;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        Figure f;
        std::string decimals;
        std::string value;
        if (std::getline(fields, f.measure, '\t') && std::getline(fields, decimals, '\t') &&
            std::getline(fields, f.label, '\t') && std::getline(fields, value)) {
            f.decimals = std::stoi(decimals);
            f.value = std::stod(value);
            figures.push_back(std::move(f));
        }
    }
    return figures;
}

// Each measure in the order of the first round, its labels as series of one
// value a round, with the ratios of the program (the first label) to the
// others taken round by round.
void print_rounds(const std::vector<std::vector<Figure>>& rounds, long long seconds)
{
    std::printf("Idle for %lld s in each of %zu rounds, side by side in each round\n", seconds,
                rounds.size());
    std::vector<std::string> measures;
    for (std::size_t r = 0; r < rounds.size(); ++r)
        for (const Figure& f : rounds[r]) {
            if (f.measure == "load")
                std::printf("  round %zu: load average %s\n", r + 1, f.label.c_str());
            else if (std::find(measures.begin(), measures.end(), f.measure) == measures.end())
                measures.push_back(f.measure);
        }
    std::printf("\n");
    for (const std::string& measure : measures) {
        std::vector<Series> series;
        int decimals = 0;
        for (const std::vector<Figure>& round : rounds)
            for (const Figure& f : round) {
                if (f.measure != measure)
                    continue;
                decimals = f.decimals;
                auto s = std::find_if(series.begin(), series.end(),
                                      [&f](const Series& x) { return x.label == f.label; });
                if (s == series.end())
                    s = series.insert(series.end(), {f.label, {}});
                s->values.push_back(f.value);
            }
        print_measure(measure, series, decimals, true);
    }
}

int summarise(int argc, char** argv)
{
    std::vector<std::vector<Figure>> rounds;
    long long seconds = 0;
    for (int i = 2; i < argc; ++i) {
        rounds.push_back(read_figures(argv[i]));
        for (const Figure& f : rounds.back())
            if (f.measure == "seconds")
                seconds = static_cast<long long>(f.value);
    }
    for (std::vector<Figure>& round : rounds)
        std::erase_if(round, [](const Figure& f) { return f.measure == "seconds"; });
    print_rounds(rounds, seconds);
    return 0;
}

} // namespace

int main(int argc, char** argv)
try {
    if (argc >= 3 && std::string(argv[1]) == "--summary")
        return summarise(argc, argv);
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr,
                     "usage: %s SECONDS PROGRAM BARE FLOOR [FIGURES]\n"
                     "       %s --summary FIGURES...\n",
                     argv[0], argv[0]);
        return 2;
    }
    const auto idle = std::chrono::seconds(std::atoi(argv[1]));
    const std::string program = std::filesystem::canonical(argv[2]).string();
    stop_on_signals();
    XSession x;
    const ProgramFolder copy(program);
    if (!library::save_library(copy.folder(), large_library(kReplies)))
        throw std::runtime_error("cannot write the library file");

    std::vector<Idler> idlers;
    idlers.push_back(
        {"toolbox, hidden in the tray",
         std::make_unique<LaunchedProgram>(x, std::vector<std::string>{copy.program(), "--hidden"}),
         std::nullopt});
    idlers.push_back({"(a) bare Qt window",
                      std::make_unique<LaunchedProgram>(
                          x, std::vector<std::string>{std::filesystem::canonical(argv[3])}),
                      std::nullopt});
    idlers.push_back({"(b) floor of the window",
                      std::make_unique<LaunchedProgram>(
                          x, std::vector<std::string>{std::filesystem::canonical(argv[4])}),
                      std::nullopt});
    x.pump_until(Clock::now() + kStartTime);
    LaunchedProgram& toolbox = *idlers.front().program;
    press_chord(x, {XK_Control_L, XK_Alt_L, XK_k});
    if (!toolbox.wait_next_window(Clock::now() + kLimit))
        throw std::runtime_error("the key opened no picker");
    x.pump_until(Clock::now() + 1s);
    press_chord(x, {XK_Escape});
    x.pump_until(Clock::now() + 1s);

    const std::string load_before = load_average();
    for (Idler& idler : idlers)
        idler.wake_ups.emplace(idler.program->pid());
    std::fprintf(stderr, "idling %lld s; the program's threads before:\n",
                 static_cast<long long>(idle.count()));
    print_threads(toolbox.pid());
    const Clock::time_point end = Clock::now() + idle;
    while (Clock::now() < end) {
        x.pump_until(std::min(end, Clock::now() + kSampleEvery));
        for (Idler& idler : idlers)
            idler.wake_ups->sample();
    }
    std::fprintf(stderr, "the program's threads after:\n");
    print_threads(toolbox.pid());

    std::vector<Figure> figures{
        {"seconds", 0, "", static_cast<double>(idle.count())},
        {"load", 0, "before " + load_before + ", after " + load_average(), 0}};
    for (const Idler& idler : idlers) {
        const TreeMemory memory = tree_memory(idler.program->pid());
        figures.push_back({"wake-ups of the tree's threads while idle (voluntary context switches)",
                           0, idler.label, static_cast<double>(idler.wake_ups->since_start())});
        figures.push_back({"resident memory of the tree at the end, each page once (pagemap), MiB",
                           1, idler.label, memory.unique_mib});
        figures.push_back({"Pss of the tree at the end, MiB", 1, idler.label, memory.pss_mib});
        figures.push_back({"Rss of the tree at the end, MiB", 1, idler.label, memory.rss_mib});
    }
    if (argc == 6) {
        write_figures(argv[5], figures);
    } else {
        std::erase_if(figures, [](const Figure& f) { return f.measure == "seconds"; });
        print_rounds({figures}, idle.count());
    }

    toolbox.terminate(kCloseGrace);
    for (std::size_t i = 1; i < idlers.size(); ++i)
        idlers[i].program->close(kCloseGrace);
    return 0;
} catch (const std::exception& e) {
    std::fprintf(stderr, "idle_probe: %s\n", e.what());
    return 1;
}
