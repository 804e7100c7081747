// The reply library's search as the seller types: a library of 2,000 own
// replies of 200 characters each, filtered once per keystroke of a few
// typical queries. Each keystroke's filtering must stay well under one frame
// (16 ms) at the worst. Prints the median and the worst time per query and
// over all keystrokes, and, once, what loading such a library costs: reading
// its file, building ICU's transliterator (once per run of the program) and
// working out the search keys (making the search).
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "host/charset.hpp"
#include "large_library.hpp"
#include "library/library_file.hpp"
#include "library/library_store.hpp"
#include "library/pinyin_initials.hpp"
#include "library/reply_search.hpp"

using namespace library;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kReplies = 2000;
constexpr int kRepeats = 20; // each keystroke is filtered this often

double ms_since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Time this thread ran, which leaves out the time other programs had the
// processor (the machine may be busy).
double cpu_ms()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Times {
    std::vector<double> ms;
    void add(double t) { ms.push_back(t); }
    double median()
    {
        std::sort(ms.begin(), ms.end());
        return ms[ms.size() / 2];
    }
    double worst() const { return *std::max_element(ms.begin(), ms.end()); }
};

} // namespace

int main()
{
    const ReplyLibrary built = large_library(kReplies);
    std::vector<std::size_t> every_group(built.groups().size());
    std::iota(every_group.begin(), every_group.end(), std::size_t{0});
    const std::string file = stored_file_text(built, every_group, StoredContent::Library);

    Clock::time_point start = Clock::now();
    const ReplyLibrary library = library_from(parse_stored_file(file));
    const double parse_ms = ms_since(start);
    start = Clock::now();
    pinyin_initial(U'中');
    const double icu_ms = ms_since(start);
    start = Clock::now();
    const ReplySearch search(library);
    const std::size_t all = search.filter("").size();
    const double keys_ms = ms_since(start);
    std::printf("library: %d own replies of %d characters (file %.1f MB), %zu shown\n", kReplies,
                kLargeLibraryCharacters, static_cast<double>(file.size()) / 1e6, all);
    std::printf("  reading the file: %.1f ms; building the transliterator: %.1f ms; "
                "the search made (every search key): %.1f ms\n",
                parse_ms, icu_ms, keys_ms);

    // Queries as typed: Chinese arrives a character at a time from the input
    // method, Latin letters one keystroke each.
    const std::vector<std::vector<std::string>> queries = {
        {"j", "jf"},
        {"减", "减肥"},
        {"v", "va", "vad", "vad ", "vad 2", "vad 29", "vad 298"},
        {"k", "kh", "khx", "khxz"},
        {"Q", "QQ"},
        {"痘", "痘痘", "痘痘会"},
        {"x", "xy", "xyz", "xyzw"},
    };
    Times overall, overall_cpu;
    std::printf("  %-10s %8s %10s %10s %14s\n", "query", "matches", "median ms", "worst ms",
                "worst cpu ms");
    for (const std::vector<std::string>& keystrokes : queries) {
        Times times, cpu;
        std::size_t matches = 0;
        for (int repeat = 0; repeat < kRepeats; ++repeat) {
            for (const std::string& typed : keystrokes) {
                const Text query = gbk(typed);
                const double cpu_start = cpu_ms();
                start = Clock::now();
                matches = search.filter(query).size();
                const double t = ms_since(start);
                times.add(t);
                overall.add(t);
                cpu.add(cpu_ms() - cpu_start);
                overall_cpu.add(cpu_ms() - cpu_start);
            }
        }
        std::printf("  %-10s %8zu %10.3f %10.3f %14.3f\n", keystrokes.back().c_str(), matches,
                    times.median(), times.worst(), cpu.worst());
    }
    std::printf("every keystroke (%zu filterings): median %.3f ms, worst %.3f ms, "
                "worst in CPU time %.3f ms (goal: worst < 16 ms)\n",
                overall.ms.size(), overall.median(), overall.worst(), overall_cpu.worst());
    return overall.worst() < 16.0 ? 0 : 1;
}
