#pragma once
// What /proc tells of other processes: the tests of helper programs check
// that a helper ended and that none is left behind.
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

struct ProcessStat {
    std::string name;
    char state = 0; // 'Z': ended, waiting to be reaped
    pid_t parent = 0;
};

// From /proc/PID/stat; nothing when there is no such process.
std::optional<ProcessStat> process_stat(pid_t pid);

// Gone, or ended and waiting only to be reaped.
bool has_ended(pid_t pid);

// The running processes whose parent is `parent` and whose name is `name`.
std::vector<pid_t> children_named(pid_t parent, const std::string& name);
