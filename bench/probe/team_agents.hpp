#pragma once
// A simulated team: many agents subscribed to one team pack, each fetching it
// as the program does (team::fetch_team_pack through the fetch helper
// toolbox-fetch, with the validators of the pack it holds and the team
// folder's password), each with a folder of its own for the pack it keeps.
// The agents share a few worker threads, so that a small machine runs as many
// fetches at once as it can serve and no more.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/text.hpp"
#include "team/subscription.hpp"

struct TeamSetup {
    std::string helper; // toolbox-fetch
    Text address;       // of the pack
    Text user;
    std::string password;
    Text fingerprint;   // the upline's, as handed out
    std::string folder; // the agents' folders are made in it
    int agents = 0;
    int at_once = 0; // fetches running at a time
};

// How a number of fetches went.
struct PollTally {
    int polls = 0;
    int current = 0; // the pack held was still current (304)
    int taken = 0;   // a newer pack was taken and kept
    int refused = 0; // anything else: the agent said what went wrong
};

class SimulatedTeam {
public:
    using Clock = std::chrono::steady_clock;

    explicit SimulatedTeam(TeamSetup setup);
    ~SimulatedTeam();
    SimulatedTeam(const SimulatedTeam&) = delete;
    SimulatedTeam& operator=(const SimulatedTeam&) = delete;

    // Every agent fetches once, at_once at a time, as fast as they go.
    PollTally fetch_each_once();

    // From now on every agent fetches every `interval`, each from a phase of
    // its own (uniformly random, from `seed`), until stop_polling.
    void start_polling(std::chrono::duration<double> interval, unsigned seed);
    PollTally stop_polling();

    // Waits until every agent holds `version` or newer, or until `deadline`.
    // Then, for each agent holding it, when it took its newest pack.
    std::vector<Clock::time_point> wait_until_all_hold(std::uint64_t version,
                                                       Clock::time_point deadline);
    // How late the latest fetch of the schedule started behind its time,
    // since the last call.
    std::chrono::duration<double> take_longest_lag();

private:
    struct Agent {
        team::Subscription subscription;
        Text folder;
        Clock::time_point taken_at; // when it took the pack it holds
        Clock::time_point due;      // its next fetch on the schedule
    };

    // One fetch by the agent; its state taken over under the lock.
    void fetch(std::size_t agent, PollTally& tally);
    void scheduled_worker();
    // The order of the schedule's heap: the earliest due on top.
    std::function<bool(std::size_t, std::size_t)> later_due() const;

    TeamSetup setup_;
    std::vector<Agent> agents_;
    std::mutex mutex_;
    std::condition_variable held_changed_; // after each fetch
    std::condition_variable stopping_;
    // The schedule: the agents not being fetched for, earliest due first.
    std::vector<std::size_t> waiting_;
    std::chrono::duration<double> interval_{};
    std::chrono::duration<double> longest_lag_{};
    bool polling_ = false;
    PollTally scheduled_;
    std::vector<std::thread> workers_;
};
