#pragma once
// The agent's team packs kept current while the program runs: every team
// fetched once the window shows, then each after its own wait (half an hour,
// longer while its fetches fail or its server asks to wait), and every team
// at once on 立即更新. Subscribing and unsubscribing wait their turn with the
// fetches, so that one thing at a time writes the teams' pack files and
// 配置.ini [团队订阅]. Each runs off the window's thread through the fetch
// helper, with the secrets asked for there too; the window's thread keeps the
// subscriptions and saves them. The decisions are team/subscription_*.hpp's.
#include <QObject>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <stop_token>
#include <string>
#include <vector>

#include "host/host_services.hpp"
#include "host/text.hpp"
#include "team/subscription_refresh.hpp"

class QTimer;

class TeamFetching : public QObject {
    Q_OBJECT
public:
    // `fetch_helper`: the path of the fetch helper program.
    TeamFetching(HostServices& host, Text fetch_helper);
    // A fetch still running ends with its helper, and its answer is dropped.
    ~TeamFetching() override;
    TeamFetching(const TeamFetching&) = delete;
    TeamFetching& operator=(const TeamFetching&) = delete;

    // Reads the subscriptions and fetches every team.
    void start();
    // 立即更新: every team, once what runs now has ended; `done` gets every
    // team's line.
    void refresh_now(std::function<void(const std::vector<Text>& lines)> done);
    // The first fetch of a new subscription, which is kept only when its
    // pack checks out; `done` gets the line saying how it went.
    void subscribe(team::SubscribeForm form, std::string password,
                   std::function<void(const Text& line)> done);
    // Forgets the team, its password and its pack file.
    void unsubscribe(const Text& address, std::function<void(const Text& line)> done);

    const std::vector<team::Subscription>& subscriptions() const { return subscriptions_; }
    // What the last fetch of teams has to tell unasked (GBK): a newer pack,
    // a problem; nothing when every pack was current.
    const std::vector<Text>& told() const { return told_; }

    // Tests fetch through the helper of the build.
    void set_fetch_helper(Text helper) { helper_ = std::move(helper); }

signals:
    void told_changed();
    void subscriptions_changed();
    // A team's pack file was replaced, made or removed.
    void packs_changed();

private:
    // Runs the job once those before it have called their `finished`.
    using Job = std::function<void(std::function<void()> finished)>;
    void enqueue(Job job);
    void run_next();
    // A round of the teams due now, or of every team.
    void queue_round(bool every_team, std::function<void(const std::vector<Text>&)> done);
    void take_round(const team::RefreshResult& result);
    // Saves the subscriptions and tells who shows them.
    void subscriptions_taken();
    // The timer runs until the next team is due.
    void schedule();
    team::PackFetch pack_fetch() const;

    HostServices& host_;
    Text helper_;
    std::vector<team::Subscription> subscriptions_;
    std::map<Text, std::chrono::steady_clock::time_point> due_; // by address
    std::vector<Text> told_;
    std::deque<Job> jobs_;
    bool running_ = false;
    QTimer* timer_ = nullptr;
    std::stop_source stop_;
};
