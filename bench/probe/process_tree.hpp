#pragma once
// A program and everything it started (children of children included, such
// as the web engine's zygote and renderers), found by walking the parent ids
// of /proc/*/stat, and what they use together.
#include <sys/types.h>

#include <vector>

// The process and all its descendants, the process first.
std::vector<pid_t> process_tree(pid_t root);

// CPU time (user and system) the tree has used so far, ended children
// included, in milliseconds (the kernel counts in ticks of 10 ms).
double tree_cpu_ms(pid_t root);

struct TreeMemory {
    double pss_mib = 0;  // proportional set size: shared pages split among their users
    double rss_mib = 0;  // resident set size: shared pages counted in every process
    int processes = 0;
};

// Summed over the tree from /proc/PID/smaps_rollup.
TreeMemory tree_memory(pid_t root);
