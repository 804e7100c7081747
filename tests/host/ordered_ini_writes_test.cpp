// Settings updates on a thread of their own, against a lock held by another
// process: the caller goes on at once, and the updates land in their order.
#include "host/ordered_ini_writes.hpp"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "host/ini_file.hpp"
#include "support/folder_lock_holder.hpp"
#include "support/temp_dir.hpp"

namespace {

TEST(OrderedIniWrites, GoOnWhileTheLockIsHeldElsewhereAndLandInTheirOrder)
{
    TempDir dir;
    const Text path = dir.file("settings.ini");
    std::mutex mutex;
    std::vector<std::string> outcomes;
    const auto note = [&](const std::string& name) {
        return [&, name](bool written) {
            const std::lock_guard<std::mutex> guard(mutex);
            outcomes.push_back(name + (written ? " written" : " failed"));
        };
    };
    {
        OrderedIniWrites writes;
        FolderLockHolder holder(dir.path());
        ASSERT_TRUE(holder.locked());
        // Each call returns while the other process still holds the lock.
        writes.write(path, {{"s", "k", "1"}, {"s", "first", "a"}}, note("one"));
        writes.write(path, {{"s", "k", "2"}}, note("two"));
        writes.write(path, {{"s", "k", "3"}, {"t", "last", "z"}}, note("three"));
        EXPECT_TRUE(holder.locked());
        holder.release();
        writes.wait_until_done();
        EXPECT_EQ(outcomes,
                  (std::vector<std::string>{"one written", "two written", "three written"}));
        EXPECT_EQ(dir.read_file("settings.ini"), "[s]\r\nk=3\r\nfirst=a\r\n[t]\r\nlast=z\r\n");

        writes.write(path, {{"s", "k", "4"}}, note("four"));
    }
    EXPECT_EQ(ini_read(path, "s", "k"), "4") << "asked for before the writer went";
    EXPECT_EQ(outcomes.back(), "four written");
}

} // namespace
