// A team of AGENTS agents on one WebDAV host: Debian's Apache with mod_dav on
// the loopback (the tests' server, basic authentication), one signed team
// pack of REPLIES replies, and each agent fetching it as the program does
// (bench/probe/team_agents.hpp), AT_ONCE fetches at a time. Measured from
// outside the agents:
//   - the whole team's first fetch (each takes the whole pack), once;
//   - ROUNDS rounds of every agent fetching the unchanged pack once: the
//     requests and bytes of each fetch as Apache counted them on the
//     connection (mod_logio: request line, head and body each way), Apache's
//     CPU time (user and system, all its processes, /proc) per 1,000 fetches,
//     and the fetch helper's and the agents' own CPU time per fetch;
//   - ROUNDS publishes while every agent fetches every INTERVAL seconds from
//     a random phase of its own: the time from the new pack on the host (the
//     upline's PUT through the fetch helper answered) until each agent holds
//     it, the longest any fetch started behind its time (a busy machine
//     delays the agents), and what the host sent and spent meanwhile.
// Usage: team_scale_probe TOOLBOX_FETCH [AGENTS [INTERVAL [ROUNDS [AT_ONCE [REPLIES]]]]]
//        (defaults 1000 agents, 30 s, 3 rounds, 4 at once, 2,000 replies)
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "host/program_output.hpp"
#include "probe/figures.hpp"
#include "probe/process_tree.hpp"
#include "probe/team_agents.hpp"
#include "support/temp_dir.hpp"
#include "support/webdav_server.hpp"
#include "team/fingerprint.hpp"
#include "team_packs.hpp"

using Clock = SimulatedTeam::Clock;

namespace {

constexpr const char* kPackPath = "/dav/team/pack.ini";

double ms(const timeval& t)
{
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

double seconds_between(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// What has been spent so far, by whom.
struct Usage {
    Clock::time_point at;
    double server_cpu_ms = 0; // Apache, all its processes
    double helper_cpu_ms = 0; // the ended fetch helpers (this process's reaped children)
    double agents_cpu_ms = 0; // this process: the agents' own part of each fetch
    std::size_t logged = 0;   // requests Apache logged
};

// Apache logs a request once its answer went out: `answered` requests since
// the start are waited for.
Usage usage(const WebDavServer& server, std::size_t answered = 0)
{
    rusage children{};
    rusage self{};
    getrusage(RUSAGE_CHILDREN, &children);
    getrusage(RUSAGE_SELF, &self);
    return {Clock::now(), tree_cpu_ms(server.pid()), ms(children.ru_utime) + ms(children.ru_stime),
            ms(self.ru_utime) + ms(self.ru_stime), server.traffic(answered).size()};
}

// The requests Apache logged between two readings.
std::vector<WebDavServer::Traffic> logged_between(const WebDavServer& server, const Usage& from,
                                                  const Usage& to)
{
    const std::vector<WebDavServer::Traffic> all = server.traffic();
    return {all.begin() + static_cast<std::ptrdiff_t>(from.logged),
            all.begin() + static_cast<std::ptrdiff_t>(to.logged)};
}

using TrafficField = long long WebDavServer::Traffic::*;

double sum_of(const std::vector<WebDavServer::Traffic>& lines, TrafficField field)
{
    double sum = 0;
    for (const WebDavServer::Traffic& line : lines)
        sum += static_cast<double>(line.*field);
    return sum;
}

double mean_of(const std::vector<WebDavServer::Traffic>& lines, TrafficField field)
{
    return lines.empty() ? NAN : sum_of(lines, field) / static_cast<double>(lines.size());
}

void print_tally(const char* what, const PollTally& tally)
{
    std::printf("%s: %d fetches: %d current (304), %d took a newer pack, %d refused\n", what,
                tally.polls, tally.current, tally.taken, tally.refused);
}

// The upline publishes: the pack PUT on the WebDAV folder by the fetch
// helper, as the program publishes it. The status of the PUT.
std::string publish(const std::string& helper, const WebDavServer& server, const TempDir& folder,
                    const std::string& pack)
{
    const std::string file = folder.write_file("publish.ini", pack);
    const std::string credentials =
        std::string(WebDavServer::kUser) + "\n" + std::string(WebDavServer::kPassword) + "\n";
    const Bytes answer = program_output(helper, {"put", server.url(kPackPath), file}, credentials);
    const std::string text(answer.begin(), answer.end());
    return text.substr(0, text.find('\n'));
}

struct Phases {
    std::string helper;
    int agents;
    double interval;
    int rounds;
    int at_once;
    int replies;
};

void first_fetches(SimulatedTeam& team, const WebDavServer& server)
{
    const Usage before = usage(server);
    const PollTally tally = team.fetch_each_once();
    const Usage after = usage(server, before.logged + static_cast<std::size_t>(tally.polls));
    const auto lines = logged_between(server, before, after);
    print_tally("the whole team's first fetch", tally);
    std::printf("  %.1f s; Apache sent %.1f MB (%.0f bytes a fetch), CPU %.0f ms a 1,000 "
                "fetches; helper CPU %.1f ms, agent CPU %.1f ms a fetch\n\n",
                seconds_between(before.at, after.at),
                sum_of(lines, &WebDavServer::Traffic::sent) / 1e6,
                mean_of(lines, &WebDavServer::Traffic::sent),
                (after.server_cpu_ms - before.server_cpu_ms) * 1000 / tally.polls,
                (after.helper_cpu_ms - before.helper_cpu_ms) / tally.polls,
                (after.agents_cpu_ms - before.agents_cpu_ms) / tally.polls);
}

void unchanged_fetches(SimulatedTeam& team, const WebDavServer& server, const Phases& p)
{
    Series requests{"requests a fetch", {}};
    Series received{"bytes received by Apache a fetch", {}};
    Series sent{"bytes sent by Apache a fetch", {}};
    Series server_cpu{"Apache CPU a 1,000 fetches, ms", {}};
    Series helper_cpu{"fetch helper CPU a fetch, ms", {}};
    Series agents_cpu{"agent's own CPU a fetch, ms", {}};
    Series rate{"fetches a second (AT_ONCE at a time)", {}};
    PollTally all;
    for (int round = 0; round < p.rounds; ++round) {
        const Usage before = usage(server);
        const PollTally tally = team.fetch_each_once();
        const Usage after = usage(server, before.logged + static_cast<std::size_t>(tally.polls));
        const auto lines = logged_between(server, before, after);
        const double polls = tally.polls;
        requests.values.push_back(static_cast<double>(lines.size()) / polls);
        received.values.push_back(mean_of(lines, &WebDavServer::Traffic::received));
        sent.values.push_back(mean_of(lines, &WebDavServer::Traffic::sent));
        server_cpu.values.push_back((after.server_cpu_ms - before.server_cpu_ms) * 1000 / polls);
        helper_cpu.values.push_back((after.helper_cpu_ms - before.helper_cpu_ms) / polls);
        agents_cpu.values.push_back((after.agents_cpu_ms - before.agents_cpu_ms) / polls);
        rate.values.push_back(polls / seconds_between(before.at, after.at));
        all.polls += tally.polls;
        all.current += tally.current;
        all.taken += tally.taken;
        all.refused += tally.refused;
    }
    print_tally("unchanged pack, every agent once a round", all);
    print_measure("unchanged pack: a fetch, median (min–max) of the rounds",
                  {requests, received, sent}, 1, false);
    print_measure("unchanged pack: what it costs", {server_cpu, helper_cpu, agents_cpu, rate}, 2,
                  false);
}

void publishes(SimulatedTeam& team, const WebDavServer& server, const TempDir& folder,
               const team::SigningKey& key, const Phases& p)
{
    Series last{"until the last agent holds it, s", {}};
    Series median{"until the median agent holds it, s", {}};
    Series lag{"longest start of a fetch behind its time, s", {}};
    Series megabytes{"Apache sent meanwhile, MB", {}};
    Series server_cpu{"Apache CPU meanwhile, s", {}};
    int missing = 0;
    std::mt19937 random(11);
    // The agents' phases are random already; a pause keeps the rounds apart.
    std::uniform_real_distribution<double> pause(0.0, p.interval / 10);
    const auto interval = std::chrono::duration<double>(p.interval);
    team.start_polling(interval, 5);
    for (int round = 0; round < p.rounds; ++round) {
        std::this_thread::sleep_for(std::chrono::duration<double>(pause(random)));
        const std::uint64_t version = static_cast<std::uint64_t>(round) + 2;
        const std::string pack = large_team_pack(key, version, p.replies);
        const Usage before = usage(server);
        const std::string status = publish(p.helper, server, folder, pack);
        const Clock::time_point published = Clock::now();
        if (status != "204" && status != "201") {
            std::fprintf(stderr, "the upline's PUT was answered \"%s\"\n", status.c_str());
            std::exit(1);
        }
        team.take_longest_lag();
        const auto deadline = published + std::chrono::duration_cast<Clock::duration>(interval * 4);
        const std::vector<Clock::time_point> taken = team.wait_until_all_hold(version, deadline);
        const Usage after = usage(server);
        missing += p.agents - static_cast<int>(taken.size());
        std::vector<double> times;
        times.reserve(taken.size());
        for (const Clock::time_point t : taken)
            times.push_back(seconds_between(published, t));
        const Spread s = spread(times);
        last.values.push_back(static_cast<int>(taken.size()) == p.agents ? s.max : NAN);
        median.values.push_back(s.median);
        lag.values.push_back(team.take_longest_lag().count());
        const auto lines = logged_between(server, before, after);
        megabytes.values.push_back(sum_of(lines, &WebDavServer::Traffic::sent) / 1e6);
        server_cpu.values.push_back((after.server_cpu_ms - before.server_cpu_ms) / 1e3);
    }
    const PollTally tally = team.stop_polling();
    std::printf("a publish while every agent fetches every %.0f s: %d rounds, %d agents "
                "without the new pack after 4 intervals\n",
                p.interval, p.rounds, missing);
    print_tally("  all the fetches meanwhile", tally);
    print_measure("from the new pack on the host, median (min–max) of the publishes",
                  {last, median, lag, megabytes, server_cpu}, 2, false);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    // Each figure as soon as it is taken: a run takes many minutes.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const Phases p{argv[1],
                   argc > 2 ? std::atoi(argv[2]) : 1000,
                   argc > 3 ? std::atof(argv[3]) : 30.0,
                   argc > 4 ? std::atoi(argv[4]) : 3,
                   argc > 5 ? std::atoi(argv[5]) : 4,
                   argc > 6 ? std::atoi(argv[6]) : 2000};
    if (p.agents < 1 || p.interval <= 0 || p.rounds < 1 || p.at_once < 1 || p.replies < 1)
        return 2;
    WebDavServer server;
    TempDir folder;
    const team::SigningKey key = team::SigningKey::generate();
    const std::string first_pack = large_team_pack(key, 1, p.replies);
    server.write_served(std::string(kPackPath).substr(1), first_pack);
    SimulatedTeam team({p.helper, server.url(kPackPath), Text(WebDavServer::kUser),
                        std::string(WebDavServer::kPassword), team::fingerprint(key.public_key()),
                        folder.path(), p.agents, p.at_once});
    std::printf("%d agents, a pack of %d replies (%.0f KB), %d at a time; load average %s\n\n",
                p.agents, p.replies, static_cast<double>(first_pack.size()) / 1e3, p.at_once,
                load_average().c_str());
    first_fetches(team, server);
    unchanged_fetches(team, server, p);
    publishes(team, server, folder, key, p);
    std::printf("load average after: %s\n", load_average().c_str());
    return 0;
}
