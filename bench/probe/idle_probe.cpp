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
// Usage: idle_probe SECONDS PROGRAM BARE FLOOR
#include <X11/keysym.h>
#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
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

} // namespace

int main(int argc, char** argv)
try {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s SECONDS PROGRAM BARE FLOOR\n", argv[0]);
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

    std::vector<Series> wake_ups;
    std::vector<Series> unique;
    std::vector<Series> pss;
    std::vector<Series> rss;
    for (const Idler& idler : idlers) {
        const pid_t pid = idler.program->pid();
        const TreeMemory memory = tree_memory(pid);
        wake_ups.push_back({idler.label, {static_cast<double>(idler.wake_ups->since_start())}});
        unique.push_back({idler.label, {memory.unique_mib}});
        pss.push_back({idler.label, {memory.pss_mib}});
        rss.push_back({idler.label, {memory.rss_mib}});
    }
    std::printf("Idle for %lld s, side by side; load average before %s, after %s\n\n",
                static_cast<long long>(idle.count()), load_before.c_str(), load_average().c_str());
    print_measure("wake-ups of the tree's threads while idle (voluntary context switches)",
                  wake_ups, 0, true);
    print_measure("resident memory of the tree at the end, each page once (pagemap), MiB", unique,
                  1, true);
    print_measure("Pss of the tree at the end, MiB", pss, 1, true);
    print_measure("Rss of the tree at the end, MiB", rss, 1, true);

    toolbox.terminate(kCloseGrace);
    for (std::size_t i = 1; i < idlers.size(); ++i)
        idlers[i].program->close(kCloseGrace);
    return 0;
} catch (const std::exception& e) {
    std::fprintf(stderr, "idle_probe: %s\n", e.what());
    return 1;
}
