#include "probe/process_tree.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unordered_set>

namespace {

struct Stat {
    pid_t parent = 0;   // 0 when the process is gone
    long cpu_ticks = 0; // its own user and system time and that of its ended children
};

// From /proc/PID/stat. The command name in parentheses may itself hold
// blanks and parentheses, so the fields are counted from the last ')'.
Stat stat_of(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(file, line))
        return {};
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos)
        return {};
    std::istringstream rest(line.substr(close + 1));
    std::string state;
    Stat stat;
    rest >> state >> stat.parent;
    long skipped = 0;
    for (int field = 5; field <= 13; ++field) // pgrp .. cmajflt
        rest >> skipped;
    for (int field = 14; field <= 17; ++field) { // utime stime cutime cstime
        long ticks = 0;
        rest >> ticks;
        stat.cpu_ticks += ticks;
    }
    return stat;
}

std::multimap<pid_t, pid_t> children_by_parent()
{
    std::multimap<pid_t, pid_t> children;
    DIR* proc = opendir("/proc");
    if (!proc)
        return children;
    while (const dirent* entry = readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid > 0 && *end == '\0')
            children.emplace(stat_of(static_cast<pid_t>(pid)).parent, static_cast<pid_t>(pid));
    }
    closedir(proc);
    return children;
}

// Adds the frames of the process's resident pages; false when the kernel
// hides the frame numbers.
bool add_frames(pid_t pid, std::unordered_set<std::uint64_t>& frames)
{
    constexpr std::uint64_t kPresent = 1ULL << 63;
    constexpr std::uint64_t kFrameMask = (1ULL << 55) - 1;
    const std::string dir = "/proc/" + std::to_string(pid);
    const int pagemap = open((dir + "/pagemap").c_str(), O_RDONLY | O_CLOEXEC);
    if (pagemap < 0)
        return true; // gone meanwhile
    const auto page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    std::ifstream maps(dir + "/maps");
    std::string range;
    std::string permissions;
    std::vector<std::uint64_t> entries(4096);
    bool visible = true;
    while (visible && maps >> range >> permissions) {
        maps.ignore(1 << 16, '\n');
        if (permissions.starts_with("---"))
            continue; // reserved address space: never resident
        const std::size_t dash = range.find('-');
        std::uint64_t first = std::stoull(range.substr(0, dash), nullptr, 16) / page;
        const std::uint64_t end = std::stoull(range.substr(dash + 1), nullptr, 16) / page;
        while (first < end) {
            const std::size_t count = std::min<std::uint64_t>(entries.size(), end - first);
            const ssize_t got = pread(pagemap, entries.data(), count * sizeof(std::uint64_t),
                                      static_cast<off_t>(first * sizeof(std::uint64_t)));
            if (got <= 0)
                break;
            for (std::size_t i = 0; i < static_cast<std::size_t>(got) / sizeof(std::uint64_t);
                 ++i) {
                if (!(entries[i] & kPresent))
                    continue;
                if ((entries[i] & kFrameMask) == 0)
                    visible = false;
                frames.insert(entries[i] & kFrameMask);
            }
            first += count;
        }
    }
    close(pagemap);
    return visible;
}

// The voluntary context switches of one thread, from its status file.
long voluntary_switches(const std::string& status_path)
{
    std::ifstream status(status_path);
    std::string key;
    while (status >> key) {
        if (key == "voluntary_ctxt_switches:") {
            long count = 0;
            status >> count;
            return count;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

} // namespace

std::vector<pid_t> process_tree(pid_t root)
{
    const auto children = children_by_parent();
    std::vector<pid_t> tree{root};
    for (std::size_t i = 0; i < tree.size(); ++i) {
        const auto [first, last] = children.equal_range(tree[i]);
        for (auto it = first; it != last; ++it)
            tree.push_back(it->second);
    }
    return tree;
}

double tree_cpu_ms(pid_t root)
{
    long ticks = 0;
    for (const pid_t pid : process_tree(root))
        ticks += stat_of(pid).cpu_ticks;
    return 1000.0 * static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

WakeUpCount::WakeUpCount(pid_t root) : root_(root)
{
    sample();
    first_ = last_;
}

void WakeUpCount::sample()
{
    for (const pid_t pid : process_tree(root_)) {
        const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
        DIR* dir = opendir(tasks.c_str());
        if (!dir)
            continue;
        while (const dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.')
                last_[std::atoi(entry->d_name)] =
                    voluntary_switches(tasks + "/" + entry->d_name + "/status");
        closedir(dir);
    }
}

long WakeUpCount::since_start() const
{
    long count = 0;
    for (const auto& [thread, last] : last_) {
        const auto first = first_.find(thread);
        count += last - (first == first_.end() ? 0 : first->second);
    }
    return count;
}

TreeMemory tree_memory(pid_t root)
{
    TreeMemory sum;
    std::unordered_set<std::uint64_t> frames;
    bool frames_visible = true;
    for (const pid_t pid : process_tree(root)) {
        frames_visible = add_frames(pid, frames) && frames_visible;
        std::ifstream file("/proc/" + std::to_string(pid) + "/smaps_rollup");
        std::string key;
        double kib = 0;
        std::string unit;
        bool counted = false;
        while (file >> key) {
            if (key == "Pss:" || key == "Rss:") {
                file >> kib >> unit;
                (key == "Pss:" ? sum.pss_mib : sum.rss_mib) += kib / 1024.0;
                counted = true;
            }
            file.ignore(1 << 12, '\n');
        }
        sum.processes += counted ? 1 : 0;
    }
    sum.unique_mib = frames_visible ? static_cast<double>(frames.size()) *
                                          static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20)
                                    : NAN;
    return sum;
}
