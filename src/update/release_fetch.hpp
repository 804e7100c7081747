#pragma once
// The release page fetched on a thread of its own, started as the program
// starts, so that the window is built meanwhile and never waits for the
// network. The thread is never joined: it holds only its copy of the fetch
// and a state shared with this object, so it may outlive the object (and the
// window) while a slow server keeps it, and the program ends without it.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

#include "host/text.hpp"
#include "update/update_check.hpp"

class ReleaseFetch {
public:
    // Fetches the page's bytes; called once, on the fetching thread. The
    // token is stopped by cancel(): a fetch may then give up at once.
    using Fetch = std::function<Bytes(const Text& address, const std::stop_token& cancelled)>;
    using Notify = std::function<void(const ReleaseNews& news)>;

    // Starts fetching `page` at once.
    ReleaseFetch(const Text& page, Fetch fetch);
    // Cancels: a later answer goes nowhere.
    ~ReleaseFetch();
    ReleaseFetch(const ReleaseFetch&) = delete;
    ReleaseFetch& operator=(const ReleaseFetch&) = delete;

    // The news if it is in by the deadline; waits no longer.
    std::optional<ReleaseNews> wait_until(std::chrono::steady_clock::time_point deadline);

    // notify gets the news once it is in: at once on this thread when it is
    // in already, else on the fetching thread. Never after cancel().
    void when_ready(Notify notify);

    // From its return on, notify is neither running nor ever called, and the
    // fetch is told to stop.
    void cancel();

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};
