// What a large reply library costs in the program's own work, without a
// window: a library file of REPLIES own replies (default 100,000) read and
// made ready for the list and the search, one keystroke's search, a reply
// button's press once the file has settled, and a pack of PACK replies
// (default 340,000) read, weighed and imported. One run; wall-clock and
// this thread's CPU time of each step. The window's side of it (how long it
// stops answering) is bench/library_size.
//
// Usage: library_size_bench [REPLIES [PACK]]
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "host/charset.hpp"
#include "library/library_service.hpp"
#include "support/big_library.hpp"
#include "support/recording_host.hpp"
#include "window/control_names.hpp"

using namespace library;
using Clock = std::chrono::steady_clock;

namespace {

double cpu_ms()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void step(const char* what, const std::function<void()>& run)
{
    const double cpu_start = cpu_ms();
    const Clock::time_point start = Clock::now();
    run();
    const double wall = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::printf("  %-44s %10.1f ms wall %10.1f ms CPU\n", what, wall, cpu_ms() - cpu_start);
    std::fflush(stdout);
}

void write_file(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace

int main(int argc, char** argv)
{
    const std::size_t replies = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
    const std::size_t pack_replies = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 340000;
    char pattern[] = "/tmp/library-size-XXXXXX";
    if (!mkdtemp(pattern))
        return 1;
    const std::filesystem::path folder = pattern;
    const std::string library_bytes = big_library::library_file(replies);
    const std::string pack_bytes = big_library::pack_file(pack_replies);
    write_file(folder / "话术.ini", library_bytes);
    write_file(folder / "pack.ini", pack_bytes);
    // Times the file system cannot tell from a later change are long past.
    const auto past = std::filesystem::last_write_time(folder / "话术.ini") - std::chrono::hours(1);
    std::filesystem::last_write_time(folder / "话术.ini", past);

    std::printf("library of %zu replies (%.1f MB), pack of %zu replies (%.1f MB)\n", replies,
                static_cast<double>(library_bytes.size()) / 1e6, pack_replies,
                static_cast<double>(pack_bytes.size()) / 1e6);
    RecordingHost host(folder.string());
    LibraryService service;
    std::shared_ptr<const LibraryIndex> index;
    step("the file read", [&] { service.refresh(host); });
    step("its index and search keys made", [&] { index = service.index(); });
    std::vector<std::size_t> groups(index->library().groups().size());
    std::iota(groups.begin(), groups.end(), std::size_t{0});
    step("one keystroke's search (\"j\")", [&] { index->filter(gbk("j"), groups); });
    step("a reply button pressed, the file just read",
         [&] { service.press_button(host, control::按钮3导航); });
    // Once the file's times can tell a later change, a press only looks at it.
    std::this_thread::sleep_for(LibraryCache::kSettleTime);
    step("a reply button pressed, the file settled",
         [&] { service.press_button(host, control::按钮3导航); });
    // A change as the window makes it (the save held for the writing
    // thread), then the save as that thread does it.
    host.hold_writes = true;
    ReplyId edited = index->library().groups().back().replies.front().id;
    const auto change = [&](const char* what, const std::function<void()>& make) {
        step(what, [&] {
            make();
            index = service.index();
        });
        step("  its save, on the writing thread", [&] {
            while (host.held_writes() > 0)
                host.run_held_write();
        });
        step("  its outcome taken", [&] {
            host.tell_written();
            index = service.index();
        });
    };
    change("a reply edited, and the index made again", [&] {
        service.edit(host, edited, {gbk("改过的标题"), gbk("改过的话术"), {}});
    });
    change("a reply deleted, and the index made again", [&] { service.remove(host, edited); });
    // Put back under a new id: the use below is of the reply put back.
    change("the deletion undone, and the index made again",
           [&] { edited = *service.undo_deletion(host).reply; });
    change("a reply used, and the index made again", [&] { service.use(host, edited); });
    host.hold_writes = false;
    ImportProposal proposal;
    step("the pack read and weighed",
         [&] { proposal = service.propose_import((folder / "pack.ini").string()); });
    step("the pack imported and saved", [&] { service.import(host, proposal.plan, true); });
    step("the index made again", [&] { index = service.index(); });
    std::filesystem::remove_all(folder);
    return 0;
}
