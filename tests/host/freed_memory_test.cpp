// Giving freed memory back: the heap's free pages leave the process, freed on
// the main thread or on another, between blocks still in use or all of them,
// and blocks still in use keep their bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <memory>
#include <ostream>
#include <thread>
#include <unistd.h>
#include <vector>

#include "host/freed_memory.hpp"

namespace {

constexpr std::size_t kBlock = 4096;
constexpr std::size_t kBlocks = 4096; // 16 MiB
constexpr double kMiB = 1 << 20;

double resident_mib()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t size = 0;
    std::size_t resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE))) / kMiB;
}

// Fills 16 MiB of small blocks and frees all but every `kept_every`th, which
// are returned: what a library read leaves behind, its keys among the freed
// buffers of the reading; or frees them all (0), as a team's fetch of photos.
std::vector<std::unique_ptr<char[]>> fill_and_free(std::size_t kept_every)
{
    std::vector<std::unique_ptr<char[]>> blocks(kBlocks);
    for (std::size_t i = 0; i < kBlocks; ++i) {
        blocks[i] = std::make_unique<char[]>(kBlock);
        std::fill_n(blocks[i].get(), kBlock, static_cast<char>('a' + i % 26));
    }
    std::vector<std::unique_ptr<char[]>> kept;
    for (std::size_t i = 0; kept_every != 0 && i < kBlocks; i += kept_every)
        kept.push_back(std::move(blocks[i]));
    return kept;
}

struct Case {
    const char* where;
    bool on_a_thread;
    std::size_t kept_every;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.where;
}

class FreedMemory : public testing::TestWithParam<Case> {};

TEST_P(FreedMemory, LeavesTheProcessAndKeptBlocksKeepTheirBytes)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator keeps a heap of its own";
#endif
    // As the program keeps its heap: freed memory stays unless given back.
    keep_freed_memory_for_reuse();
    const std::size_t kept_every = GetParam().kept_every;
    std::vector<std::unique_ptr<char[]>> kept;
    if (GetParam().on_a_thread)
        std::thread([&kept, kept_every] { kept = fill_and_free(kept_every); }).join();
    else
        kept = fill_and_free(kept_every);

    const double before = resident_mib();
    give_back_freed_memory();
    const double after = resident_mib();

    EXPECT_GT(before - after, 12.0) << "resident " << before << " MiB, then " << after << " MiB";
    for (std::size_t k = 0; k < kept.size(); ++k) {
        const char expected = static_cast<char>('a' + (k * kept_every) % 26);
        ASSERT_EQ(std::count(kept[k].get(), kept[k].get() + kBlock, expected),
                  static_cast<std::ptrdiff_t>(kBlock))
            << "block " << k * kept_every;
    }
}

INSTANTIATE_TEST_SUITE_P(Heaps, FreedMemory,
                         testing::Values(Case{"main", false, 64}, Case{"thread", true, 64},
                                         Case{"thread_all_freed", true, 0}),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.where; });

} // namespace
