#pragma once
// A program and everything it started (children of children included, such
// as the web engine's zygote and renderers), found by walking the parent ids
// of /proc/*/stat, and what they use together.
#include <sys/types.h>

#include <map>
#include <vector>

// The process and all its descendants, the process first.
std::vector<pid_t> process_tree(pid_t root);

// CPU time (user and system) the tree has used so far, ended children
// included, in milliseconds (the kernel counts in ticks of 10 ms).
double tree_cpu_ms(pid_t root);

// How often the tree's threads went to sleep of their own accord (waiting for
// an event, a timer, a lock) and were woken again over a while:
// voluntary_ctxt_switches of /proc/PID/task/TID/status, every thread of every
// process. Sampled now and then, so that a thread ending meanwhile (Qt's
// pool lets an idle thread go after 30 s) keeps what it counted while it
// lived; a thread started meanwhile counts all of its own.
class WakeUpCount {
public:
    explicit WakeUpCount(pid_t root); // takes the first sample
    void sample();
    long since_start() const;

private:
    pid_t root_;
    std::map<pid_t, long> first_; // thread → its count at the start
    std::map<pid_t, long> last_;  // thread → its count when last sampled
};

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
