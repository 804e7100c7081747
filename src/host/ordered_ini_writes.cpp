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
    enqueue({std::move(file), std::move(entries), std::move(done), {}});
}

void OrderedIniWrites::run(std::function<void()> task)
{
    enqueue({{}, {}, {}, std::move(task)});
}

void OrderedIniWrites::enqueue(Update update)
{
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        queued_.push_back(std::move(update));
        if (!thread_.joinable())
            thread_ = std::thread([this] { work(); });
    }
    changed_.notify_all();
}

void OrderedIniWrites::wait_until_done()
{
    std::unique_lock<std::mutex> guard(mutex_);
    changed_.wait(guard, [this] { return queued_.empty() && !busy_; });
}

void OrderedIniWrites::work()
{
    std::unique_lock<std::mutex> guard(mutex_);
    while (true) {
        changed_.wait(guard, [this] { return !queued_.empty() || ending_; });
        if (queued_.empty())
            return;
        // The first update and those after it for the same file, as one; a
        // task alone.
        std::vector<Update> batch;
        batch.push_back(std::move(queued_.front()));
        queued_.pop_front();
        while (!batch.front().task && !queued_.empty() && !queued_.front().task &&
               queued_.front().file == batch.front().file) {
            batch.push_back(std::move(queued_.front()));
            queued_.pop_front();
        }
        busy_ = true;
        guard.unlock();

        if (batch.front().task)
            batch.front().task();
        else
            write_together(batch);

        guard.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

void OrderedIniWrites::write_together(const std::vector<Update>& batch)
{
    std::vector<IniEntry> entries;
    for (const Update& update : batch)
        entries.insert(entries.end(), update.entries.begin(), update.entries.end());
    const bool written = ini_write_all(batch.front().file, entries);
    for (const Update& update : batch)
        if (update.done)
            update.done(written);
}
