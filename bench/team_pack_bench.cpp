// A large team's pack taken by an agent as the program takes it, without the
// network: the fetched bytes checked (the signature, then the pack read),
// what changed counted against the pack held, and the kept pack file replaced
// whole. The goal is well under 100 ms for 2,000 replies. Each step in every
// round, wall-clock and this thread's CPU time, median (min–max).
// Usage: team_pack_bench [ROUNDS [REPLIES]]   (default 15 rounds, 2,000 replies)
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/file_store.hpp"
#include "probe/figures.hpp"
#include "team/fingerprint.hpp"
#include "team/subscription_check.hpp"
#include "team/team_pack.hpp"
#include "team_packs.hpp"

using Clock = std::chrono::steady_clock;

namespace {

const Text kNow = "2026-12-13 09:30";

double cpu_ms()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Step {
    const char* what;
    std::function<void()> prepare; // untimed, before each round's run
    std::function<bool()> run;     // false: the step did not do its work
    Series wall{"wall-clock, ms", {}};
    Series cpu{"CPU time, ms", {}};
};

team::PackFetch answering(const std::string& pack)
{
    return [&pack](const FetchRequest&) {
        FetchAnswer answer;
        answer.status = 200;
        answer.body.assign(pack.begin(), pack.end());
        answer.etag = "\"bench\"";
        return answer;
    };
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 15;
    const int replies = argc > 2 ? std::atoi(argv[2]) : 2000;
    char pattern[] = "/tmp/team-pack-XXXXXX";
    if (rounds < 1 || replies < 1 || !mkdtemp(pattern))
        return 2;
    const Text folder = pattern;

    const team::SigningKey key = team::SigningKey::generate();
    const std::string held_pack = large_team_pack(key, 1, replies);
    const std::string new_pack = large_team_pack(key, 2, replies);
    team::Subscription first;
    first.address = "https://dav.example/team/pack.ini";
    first.fingerprint = team::fingerprint(key.public_key());
    team::Subscription held = first;
    held.key = key.public_key();
    held.team = team::read_team_pack(held_pack, {held.fingerprint, {}}).pack.team;
    held.version = 1;
    held.etag = "\"held\"";
    const Text kept = team::subscribed_pack_path(folder, held);

    std::vector<Step> steps;
    steps.push_back({"signature checked and pack read", [] {},
                     [&] {
                         return team::read_team_pack(new_pack, {*held.key, held.version}).problem ==
                                team::TeamPackProblem::None;
                     }});
    steps.push_back(
        {"first pack taken (checked, kept)", [&] { std::filesystem::remove(kept); },
         [&] {
             return fetch_team_pack(first, "", folder, answering(new_pack), kNow).after.version ==
                    2;
         }});
    steps.push_back({"update taken (held read, checked, counted, kept)",
                     [&] { replace_stored_file(kept, held_pack); },
                     [&] {
                         const team::FetchOutcome outcome =
                             fetch_team_pack(held, "", folder, answering(new_pack), kNow);
                         return outcome.after.version == 2 && outcome.changes.added == 1 &&
                                outcome.changes.changed == 0 && outcome.changes.removed == 0;
                     }});

    std::printf("team pack of %d replies (%.0f KB), %d rounds; load average %s\n", replies,
                static_cast<double>(new_pack.size()) / 1e3, rounds, load_average().c_str());
    for (int round = 0; round < rounds; ++round) {
        for (Step& step : steps) {
            step.prepare();
            const double cpu_start = cpu_ms();
            const Clock::time_point start = Clock::now();
            if (!step.run()) {
                std::fprintf(stderr, "%s: not done\n", step.what);
                return 1;
            }
            step.wall.values.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            step.cpu.values.push_back(cpu_ms() - cpu_start);
        }
    }
    for (const Step& step : steps)
        print_measure(step.what, {step.wall, step.cpu}, 2, false);
    std::printf("load average after: %s\n", load_average().c_str());
    std::filesystem::remove_all(pattern);
    return 0;
}
