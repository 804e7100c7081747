// Work in the background leaves the window's thread free: Qt converts a
// large image on the window's thread in parts, on its global pool, and waits
// for them (as when a window draws); work of the program occupying every
// thread of its own must not hold that up.
#include <QImage>
#include <QObject>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <latch>
#include <mutex>
#include <thread>

#include "platform/qt_background.hpp"

TEST(Background, LeavesQtsOwnPoolFreeForTheWindowsThread)
{
    const int threads = background_pool().maxThreadCount();
    std::latch release(1);
    std::atomic<int> running{0};
    QObject receiver;
    for (int i = 0; i < threads; ++i)
        run_in_background<int>(
            &receiver,
            [&] {
                ++running;
                release.wait();
                return 0;
            },
            [](int) {});
    while (running < threads)
        std::this_thread::yield();
    // The work is let go after a while in any case, so that a fault fails
    // the test instead of hanging it.
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool let_go_by_watchdog = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (!finished.wait_for(lock, std::chrono::seconds(30), [&] { return done; })) {
            let_go_by_watchdog = true;
            release.count_down();
        }
    });
    const QImage large(3000, 2000, QImage::Format_RGB32);
    const QImage converted = large.convertToFormat(QImage::Format_RGB888);
    {
        const std::lock_guard lock(mutex);
        done = true;
    }
    finished.notify_one();
    watchdog.join();
    if (!let_go_by_watchdog)
        release.count_down();
    background_pool().waitForDone();
    EXPECT_FALSE(converted.isNull());
    EXPECT_FALSE(let_go_by_watchdog);
}
