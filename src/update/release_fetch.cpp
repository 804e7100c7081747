#include "update/release_fetch.hpp"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

struct ReleaseFetch::Shared {
    std::mutex mutex;
    std::condition_variable arrived;
    std::optional<ReleaseNews> news;
    Notify notify;
    bool cancelled = false;
    std::stop_source stop;

    // Called under the lock, so that cancel() cannot return while it runs.
    void deliver(ReleaseNews answer)
    {
        const std::lock_guard lock(mutex);
        news = std::move(answer);
        if (notify && !cancelled)
            notify(*news);
        notify = nullptr;
        arrived.notify_all();
    }
};

ReleaseFetch::ReleaseFetch(const Text& page, Fetch fetch) : shared_(std::make_shared<Shared>())
{
    try {
        std::thread([shared = shared_, page, fetch = std::move(fetch)] {
            shared->deliver(read_release_page(page, fetch(page, shared->stop.get_token())));
        }).detach();
    } catch (const std::system_error&) {
        // No thread to fetch with: the page tells nothing, as when offline.
        shared_->deliver(read_release_page(page, {}));
    }
}

ReleaseFetch::~ReleaseFetch()
{
    cancel();
}

std::optional<ReleaseNews> ReleaseFetch::wait_until(std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock lock(shared_->mutex);
    shared_->arrived.wait_until(lock, deadline, [this] { return shared_->news.has_value(); });
    return shared_->news;
}

void ReleaseFetch::when_ready(Notify notify)
{
    const std::lock_guard lock(shared_->mutex);
    if (shared_->cancelled)
        return;
    if (shared_->news)
        notify(*shared_->news);
    else
        shared_->notify = std::move(notify);
}

void ReleaseFetch::cancel()
{
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->cancelled = true;
        shared_->notify = nullptr;
    }
    shared_->stop.request_stop();
}
