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

// How often the tree's threads went to sleep of their own accord (waiting for
// an event, a timer, a lock) and were woken again: voluntary_ctxt_switches of
// /proc/PID/task/TID/status, summed over every thread of every process.
// Threads that have ended are no longer counted.
long tree_wake_ups(pid_t root);

struct TreeMemory {
    // Resident pages counted once each, however many processes of the tree
    // map them (page frames from /proc/PID/pagemap, which shows them to root
    // only; NaN for others). Neither other programs on the machine sharing
    // the same libraries nor the web engine's forked helpers change it.
    double unique_mib = 0;
    // From /proc/PID/smaps_rollup, summed over the tree:
    double pss_mib = 0; // proportional set size: shared pages split among all their users
    double rss_mib = 0; // resident set size: shared pages counted in every process
    int processes = 0;
};

TreeMemory tree_memory(pid_t root);
