// The release page fetched on a thread of its own, against a real server on
// the loopback: a bounded wait for the answer, the answer handed over once,
// and never after the fetch was cancelled or dropped, also when the server
// answers only later.
#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

#include "host/charset.hpp"
#include "host/http_client.hpp"
#include "host/program_output.hpp"
#include "support/loopback_server.hpp"
#include "update/release_fetch.hpp"
#include "test_places.hpp"

namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 30s;

const std::string kPage = "<title>Talvano工具箱2.0~</title>";

auto soon(std::chrono::milliseconds ms)
{
    return std::chrono::steady_clock::now() + ms;
}

ReleaseFetch::Fetch real_fetch()
{
    return [](const Text& address, const std::stop_token&) { return http_get(address); };
}

LoopbackReply silent()
{
    LoopbackReply reply;
    reply.never_answer = true;
    return reply;
}

TEST(ReleaseFetch, AnswerInTimeIsReadAndHandedOverAtOnce)
{
    LoopbackServer server(LoopbackReply::ok(kPage));
    ReleaseFetch fetch(server.url("/s/release"), real_fetch());

    const std::optional<ReleaseNews> news = fetch.wait_until(soon(kPatience));
    ASSERT_TRUE(news.has_value());
    EXPECT_EQ(news->page, server.url("/s/release"));
    EXPECT_EQ(news->latest_version, "2.0");
    EXPECT_EQ(news->page_text, gbk(kPage));

    // Asked for afterwards, it comes on the asking thread before the call returns.
    std::thread::id notified_on;
    fetch.when_ready([&](const ReleaseNews& late) {
        notified_on = std::this_thread::get_id();
        EXPECT_EQ(late.latest_version, "2.0");
    });
    EXPECT_EQ(notified_on, std::this_thread::get_id());
}

TEST(ReleaseFetch, WaitEndsAtItsDeadlineAndALaterAnswerIsHandedOverOnce)
{
    LoopbackServer server(silent());
    ReleaseFetch fetch(server.url("/s/release"), real_fetch());

    EXPECT_FALSE(fetch.wait_until(soon(200ms)).has_value());

    std::promise<std::thread::id> notified;
    std::atomic<int> calls = 0;
    fetch.when_ready([&](const ReleaseNews& news) {
        // The server went away without a word: the page tells nothing.
        EXPECT_EQ(news.latest_version, "");
        if (++calls == 1)
            notified.set_value(std::this_thread::get_id());
    });
    server.stop();
    auto on = notified.get_future();
    ASSERT_EQ(on.wait_for(kPatience), std::future_status::ready);
    EXPECT_NE(on.get(), std::this_thread::get_id()) << "handed over by the fetching thread";
    ASSERT_TRUE(fetch.wait_until(soon(kPatience)).has_value());
    EXPECT_EQ(calls, 1);
}

// The fetching thread outlives the fetch it was started for: when the answer
// comes after cancel() or after the object is gone, it goes nowhere.
TEST(ReleaseFetch, AnswerAfterCancelOrDropGoesNowhere)
{
    for (const bool drop : {false, true}) {
        SCOPED_TRACE(drop ? "dropped" : "cancelled");
        LoopbackServer server(silent());
        auto fetched = std::make_shared<std::promise<void>>();
        auto fetch = std::make_unique<ReleaseFetch>(
            server.url("/s/release"), [fetched](const Text& address, const std::stop_token&) {
                Bytes body = http_get(address);
                fetched->set_value();
                return body;
            });
        std::atomic<bool> notified = false;
        fetch->when_ready([&notified](const ReleaseNews&) { notified = true; });
        for (int i = 0; i < 500 && server.requests().empty(); ++i)
            std::this_thread::sleep_for(10ms);
        ASSERT_EQ(server.requests().size(), 1u) << "the request is out before the server stops";

        if (drop)
            fetch.reset();
        else
            fetch->cancel();
        server.stop();
        ASSERT_EQ(fetched->get_future().wait_for(kPatience), std::future_status::ready);
        if (fetch)
            EXPECT_TRUE(fetch->wait_until(soon(kPatience)).has_value());
        else
            std::this_thread::sleep_for(100ms); // the thread delivers to the state it keeps
        EXPECT_FALSE(notified);
    }
}

// Through the fetch helper, as the program fetches: cancelling kills the
// helper, so a fetch that a silent server holds ends at once, not at the
// helper's own 10 s limit.
TEST(ReleaseFetch, CancelEndsAHelperFetchAtOnce)
{
    LoopbackServer server(silent());
    auto fetched = std::make_shared<std::promise<void>>();
    ReleaseFetch fetch(server.url("/s/release"),
                       [fetched](const Text& address, const std::stop_token& stop) {
                           Bytes body = program_output(TOOLBOX_FETCH, {address}, stop);
                           fetched->set_value();
                           return body;
                       });
    for (int i = 0; i < 1000 && server.requests().empty(); ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(server.requests().size(), 1u) << "the helper's request is out";

    const auto cancelled = std::chrono::steady_clock::now();
    fetch.cancel();
    ASSERT_EQ(fetched->get_future().wait_for(kPatience), std::future_status::ready);
    EXPECT_LT(std::chrono::steady_clock::now() - cancelled, 5s);
}

} // namespace
