#pragma once
// Settings updates, and other writes of the settings folder, done on a
// thread of their own, one after another in the order they were asked for,
// so that waiting for a file locked by another program never holds up the
// caller. Updates asked for while one is under way are done together as one
// update of each file (one wait for its lock), still in their order.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "host/ini_file.hpp"

class OrderedIniWrites {
public:
    // Gets the outcome of one update, on the writing thread.
    using Done = std::function<void(bool written)>;

    OrderedIniWrites() = default;
    // Every update asked for is done before it goes.
    ~OrderedIniWrites();
    OrderedIniWrites(const OrderedIniWrites&) = delete;
    OrderedIniWrites& operator=(const OrderedIniWrites&) = delete;

    // Stores the entries as ini_write_all does, after every update asked for
    // before; returns at once.
    void write(Text file, std::vector<IniEntry> entries, Done done);
    // Runs `task` after every update and task asked for before; returns at
    // once.
    void run(std::function<void()> task);

    // Returns once every update asked for so far is done and its Done has
    // returned. Each update waits a bounded time for its file's lock, and
    // those waiting together wait once.
    void wait_until_done();

private:
    struct Update {
        Text file;
        std::vector<IniEntry> entries;
        Done done;
        std::function<void()> task; // instead of an update of a file
    };
    void enqueue(Update update);
    void work();
    void write_together(const std::vector<Update>& batch);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Update> queued_;
    bool busy_ = false;
    bool ending_ = false;
    std::thread thread_; // started with the first update
};
