#include "probe/team_agents.hpp"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <utility>

#include "host/charset.hpp"
#include "host/fetch_by_helper.hpp"
#include "team/subscription_check.hpp"

namespace {

// The agents' clock does not matter here: it only stamps their lines.
const Text kNow = "2026-12-13 09:30";

} // namespace

SimulatedTeam::SimulatedTeam(TeamSetup setup) : setup_(std::move(setup))
{
    for (int i = 0; i < setup_.agents; ++i) {
        Text problem;
        const std::optional<team::Subscription> subscription =
            team::new_subscription({setup_.address, setup_.user, setup_.fingerprint}, problem);
        if (!subscription)
            throw std::runtime_error("no subscription: " + to_desktop(problem));
        const std::string folder = setup_.folder + "/agent-" + std::to_string(i);
        std::filesystem::create_directories(folder);
        agents_.push_back({*subscription, folder, {}, {}});
    }
}

SimulatedTeam::~SimulatedTeam()
{
    stop_polling();
}

void SimulatedTeam::fetch(std::size_t index, PollTally& tally)
{
    team::Subscription before;
    {
        const std::lock_guard lock(mutex_);
        before = agents_[index].subscription;
    }
    // The folder is set once, when the team is made.
    const team::FetchOutcome outcome = team::fetch_team_pack(
        before, setup_.password, agents_[index].folder,
        [this](const FetchRequest& request) { return fetch_by_helper(setup_.helper, request); },
        kNow);
    const std::lock_guard lock(mutex_);
    Agent& agent = agents_[index];
    ++tally.polls;
    if (outcome.pack) {
        ++tally.taken;
        agent.taken_at = Clock::now();
    } else if (outcome.after.problem.empty()) {
        ++tally.current;
    } else {
        ++tally.refused;
    }
    agent.subscription = outcome.after;
    held_changed_.notify_all();
}

PollTally SimulatedTeam::fetch_each_once()
{
    PollTally tally;
    std::atomic<std::size_t> next{0};
    std::vector<std::jthread> workers;
    workers.reserve(static_cast<std::size_t>(setup_.at_once));
    for (int w = 0; w < setup_.at_once; ++w)
        workers.emplace_back([&] {
            for (std::size_t i = next++; i < agents_.size(); i = next++)
                fetch(i, tally);
        });
    workers.clear();
    return tally;
}

void SimulatedTeam::start_polling(std::chrono::duration<double> interval, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> phase(0.0, 1.0);
    const Clock::time_point start = Clock::now();
    const std::lock_guard lock(mutex_);
    interval_ = interval;
    scheduled_ = {};
    waiting_.clear();
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        agents_[i].due =
            start + std::chrono::duration_cast<Clock::duration>(interval * phase(random));
        waiting_.push_back(i);
    }
    std::make_heap(waiting_.begin(), waiting_.end(), later_due());
    polling_ = true;
    for (int w = 0; w < setup_.at_once; ++w)
        workers_.emplace_back([this] { scheduled_worker(); });
}

PollTally SimulatedTeam::stop_polling()
{
    {
        const std::lock_guard lock(mutex_);
        polling_ = false;
    }
    stopping_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
    workers_.clear();
    return scheduled_;
}

void SimulatedTeam::scheduled_worker()
{
    std::unique_lock lock(mutex_);
    while (polling_ && !waiting_.empty()) {
        std::pop_heap(waiting_.begin(), waiting_.end(), later_due());
        const std::size_t index = waiting_.back();
        waiting_.pop_back();
        const Clock::time_point due = agents_[index].due;
        if (stopping_.wait_until(lock, due, [this] { return !polling_; }))
            break;
        longest_lag_ = std::max(longest_lag_, std::chrono::duration<double>(Clock::now() - due));
        lock.unlock();
        fetch(index, scheduled_);
        lock.lock();
        agents_[index].due = due + std::chrono::duration_cast<Clock::duration>(interval_);
        waiting_.push_back(index);
        std::push_heap(waiting_.begin(), waiting_.end(), later_due());
    }
}

std::function<bool(std::size_t, std::size_t)> SimulatedTeam::later_due() const
{
    return [this](std::size_t a, std::size_t b) { return agents_[a].due > agents_[b].due; };
}

std::vector<SimulatedTeam::Clock::time_point>
SimulatedTeam::wait_until_all_hold(std::uint64_t version, Clock::time_point deadline)
{
    const auto holds = [&](const Agent& agent) { return agent.subscription.version >= version; };
    std::unique_lock lock(mutex_);
    held_changed_.wait_until(lock, deadline,
                             [&] { return std::all_of(agents_.begin(), agents_.end(), holds); });
    std::vector<Clock::time_point> taken;
    for (const Agent& agent : agents_)
        if (holds(agent))
            taken.push_back(agent.taken_at);
    return taken;
}

std::chrono::duration<double> SimulatedTeam::take_longest_lag()
{
    const std::lock_guard lock(mutex_);
    return std::exchange(longest_lag_, {});
}
