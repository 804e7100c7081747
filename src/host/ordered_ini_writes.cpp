#include "host/ordered_ini_writes.hpp"

#include <utility>

OrderedIniWrites::~OrderedIniWrites()
{
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void OrderedIniWrites::write(Text file, std::vector<IniEntry> entries, Done done)
{
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        queued_.push_back({std::move(file), std::move(entries), std::move(done)});
        if (!thread_.joinable())
            thread_ = std::thread([this] { run(); });
    }
    changed_.notify_all();
}

void OrderedIniWrites::wait_until_done()
{
    std::unique_lock<std::mutex> guard(mutex_);
    changed_.wait(guard, [this] { return queued_.empty() && !busy_; });
}

void OrderedIniWrites::run()
{
    std::unique_lock<std::mutex> guard(mutex_);
    while (true) {
        changed_.wait(guard, [this] { return !queued_.empty() || ending_; });
        if (queued_.empty())
            return;
        // The first update and those after it for the same file, as one.
        std::vector<Update> batch;
        batch.push_back(std::move(queued_.front()));
        queued_.pop_front();
        while (!queued_.empty() && queued_.front().file == batch.front().file) {
            batch.push_back(std::move(queued_.front()));
            queued_.pop_front();
        }
        busy_ = true;
        guard.unlock();

        std::vector<IniEntry> entries;
        for (const Update& update : batch)
            entries.insert(entries.end(), update.entries.begin(), update.entries.end());
        const bool written = ini_write_all(batch.front().file, entries);
        for (const Update& update : batch)
            if (update.done)
                update.done(written);

        guard.lock();
        busy_ = false;
        changed_.notify_all();
    }
}
