#include "platform/qt_team_fetching.hpp"

#include <QDateTime>
#include <QTimer>
#include <algorithm>

#include "library/library_store.hpp"
#include "platform/qt_background.hpp"
#include "platform/qt_fetch_helper.hpp"
#include "platform/qt_keyring.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// The time as the agent reads it in a line ("2026-12-13 09:30").
Text now_text()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")).toStdString();
}

} // namespace

TeamFetching::TeamFetching(HostServices& host, Text fetch_helper)
    : host_(host), helper_(std::move(fetch_helper)), timer_(new QTimer(this))
{
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] { queue_round(false, {}); });
}

TeamFetching::~TeamFetching()
{
    stop_.request_stop();
}

void TeamFetching::start()
{
    subscriptions_ = team::read_subscriptions(host_);
    emit subscriptions_changed();
    queue_round(true, {});
}

void TeamFetching::refresh_now(std::function<void(const std::vector<Text>& lines)> done)
{
    queue_round(true, std::move(done));
}

void TeamFetching::enqueue(Job job)
{
    jobs_.push_back(std::move(job));
    if (!running_)
        run_next();
}

void TeamFetching::run_next()
{
    running_ = !jobs_.empty();
    if (!running_)
        return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    job([this] { run_next(); });
}

team::PackFetch TeamFetching::pack_fetch() const
{
    return pack_fetch_through_helper(helper_, stop_.get_token());
}

void TeamFetching::queue_round(bool every_team, std::function<void(const std::vector<Text>&)> done)
{
    enqueue([this, every_team, done = std::move(done)](const std::function<void()>& finished) {
        std::vector<team::Subscription> fetched;
        const Clock::time_point now = Clock::now();
        for (const team::Subscription& s : subscriptions_)
            if (every_team || !due_.contains(s.address) || due_[s.address] <= now)
                fetched.push_back(s);
        if (fetched.empty()) {
            if (done)
                done({});
            schedule();
            finished();
            return;
        }
        run_in_background<team::RefreshResult>(
            this,
            [fetched = std::move(fetched), folder = library::library_folder(host_),
             fetch = pack_fetch(), now = now_text()] {
                const team::SecretKeeping keeping = desktop_secrets();
                return team::refresh_subscriptions(fetched, *keeping.secrets, folder, fetch, now);
            },
            [this, done, finished](const team::RefreshResult& result) {
                take_round(result);
                if (done)
                    done(result.lines);
                finished();
            });
    });
}

void TeamFetching::take_round(const team::RefreshResult& result)
{
    const Clock::time_point now = Clock::now();
    for (std::size_t i = 0; i < result.after.size(); ++i) {
        const team::Subscription& after = result.after[i];
        // A team forgotten meanwhile stays forgotten.
        const auto held =
            std::find_if(subscriptions_.begin(), subscriptions_.end(),
                         [&](const team::Subscription& s) { return s.address == after.address; });
        if (held == subscriptions_.end())
            continue;
        *held = after;
        due_[after.address] = now + result.waits[i];
    }
    told_ = result.told;
    subscriptions_taken();
    emit told_changed();
    if (result.packs_changed)
        emit packs_changed();
    schedule();
}

void TeamFetching::subscriptions_taken()
{
    team::save_subscriptions(host_, subscriptions_);
    emit subscriptions_changed();
}

void TeamFetching::schedule()
{
    timer_->stop();
    if (subscriptions_.empty())
        return;
    Clock::time_point next = Clock::time_point::max();
    for (const team::Subscription& s : subscriptions_)
        if (const auto due = due_.find(s.address); due != due_.end())
            next = std::min(next, due->second);
    if (next == Clock::time_point::max())
        return;
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now());
    timer_->start(std::max(wait, std::chrono::milliseconds(0)));
}

void TeamFetching::subscribe(team::SubscribeForm form, std::string password,
                             std::function<void(const Text& line)> done)
{
    enqueue([this, form = std::move(form), password = std::move(password),
             done = std::move(done)](const std::function<void()>& finished) mutable {
        run_in_background<team::SubscribeResult>(
            this,
            [form = std::move(form), password = std::move(password), held = subscriptions_,
             folder = library::library_folder(host_), fetch = pack_fetch(), now = now_text()] {
                team::SecretKeeping keeping = desktop_secrets();
                return team::subscribe(form, password, held, *keeping.secrets, folder, fetch, now);
            },
            [this, done, finished](const team::SubscribeResult& result) {
                if (result.subscription) {
                    subscriptions_.push_back(*result.subscription);
                    due_[result.subscription->address] =
                        Clock::now() + team::next_fetch_wait(0, {});
                    subscriptions_taken();
                    emit packs_changed();
                    schedule();
                }
                done(result.line);
                finished();
            });
    });
}

void TeamFetching::unsubscribe(const Text& address, std::function<void(const Text& line)> done)
{
    enqueue([this, address, done = std::move(done)](const std::function<void()>& finished) {
        const auto gone =
            std::find_if(subscriptions_.begin(), subscriptions_.end(),
                         [&](const team::Subscription& s) { return s.address == address; });
        if (gone == subscriptions_.end()) {
            done({});
            finished();
            return;
        }
        const Text line = team::unsubscribed_line(*gone);
        // Forgotten here at once: no fetch takes it up again. The keyring and
        // the pack file are left to the background.
        const std::vector<team::Subscription> before = subscriptions_;
        subscriptions_.erase(gone);
        due_.erase(address);
        subscriptions_taken();
        schedule();
        run_in_background<bool>(
            this,
            [before, address, folder = library::library_folder(host_)] {
                team::SecretKeeping keeping = desktop_secrets();
                team::unsubscribe(before, address, *keeping.secrets, folder);
                return true;
            },
            [this, done, line, finished](bool) {
                emit packs_changed();
                done(line);
                finished();
            });
    });
}
