// Settings files that must neither stop nor stall the program, nor be lost:
// a FIFO or device in place of the file, a file far too big or sparse and
// huge, a folder lock held by another process, and a link.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <string>

#include "host/charset.hpp"
#include "host/ini_file.hpp"
#include "support/folder_lock_holder.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kBound = std::size_t{16} << 20; // the largest readable file

class IniHostileFile : public ::testing::Test {
protected:
    TempDir dir;
    const std::string name = gbk("配置.ini");
    const Text path = dir.file(name);
    const Text section = gbk("配置");
    const Text key = gbk("优惠代码");
    const std::string settings = "[" + section + "]\r\n" + key + "=v\r\n";

    // The settings followed by one long comment line, size bytes in all.
    std::string padded(std::size_t size) const
    {
        return settings + ";" + std::string(size - settings.size() - 1, 'x');
    }

    // The file's bytes in one read (the test folder's reader goes byte by byte).
    std::string stored() const
    {
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
        in.seekg(0);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return bytes;
    }

    std::size_t entries(const std::string& folder) const
    {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
            ++n;
        return n;
    }
};

// Opening a FIFO for reading waits for a writer. The reader gets 5 s, far
// more than reading a file takes; a reader still waiting then is released by
// opening the FIFO for writing, and the test fails.
TEST_F(IniHostileFile, FifoInPlaceOfTheFileIsNeitherWaitedForNorRead)
{
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    auto reading = std::async(std::launch::async, [&] { return ini_read(path, section, key); });
    const bool returned = reading.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (!returned) {
        const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
        [[maybe_unused]] const ssize_t n = write(fd, settings.data(), settings.size());
        close(fd);
    }
    EXPECT_TRUE(returned) << "the reader waited for a writer on the FIFO";
    EXPECT_EQ(reading.get(), "");

    EXPECT_FALSE(ini_write(path, section, key, "w"));
    struct stat st {};
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO stays as it was";
}

TEST_F(IniHostileFile, LinkToADeviceIsNeitherReadNorWritten)
{
    ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0);
    EXPECT_EQ(ini_read(path, section, key), "");
    EXPECT_FALSE(ini_write(path, section, key, "w"));
    EXPECT_TRUE(fs::is_symlink(path));
}

// Beyond the bound the file is unreadable: nothing is read from it and a write
// fails, so it is never rewritten and nothing in it is lost.
TEST_F(IniHostileFile, FilePastTheBoundIsUnreadableAndKeptAsItIs)
{
    struct SizeCase {
        std::size_t size;
        bool readable;
    };
    for (const SizeCase c : {SizeCase{kBound, true}, SizeCase{kBound + 1, false}}) {
        SCOPED_TRACE(c.size);
        const std::string original = padded(c.size);
        dir.write_file(name, original);
        EXPECT_EQ(ini_read(path, section, key), c.readable ? "v" : "");
        EXPECT_EQ(ini_write(path, section, key, "w"), c.readable);
        std::string expected = original;
        if (c.readable)
            expected[settings.size() - 3] = 'w';
        EXPECT_TRUE(stored() == expected) << "the file changed";
    }
}

// A file that claims 100 GB holds almost nothing on disk: reading it must not
// try to make room for what it claims.
TEST_F(IniHostileFile, SparseHugeFileIsRefusedWithoutMakingRoomForIt)
{
    constexpr off_t kClaimed = off_t{100} << 30;
    dir.write_file(name, settings);
    ASSERT_EQ(truncate(path.c_str(), kClaimed), 0);

    EXPECT_EQ(ini_read(path, section, key), "");
    EXPECT_FALSE(ini_write(path, section, key, "w"));

    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, kClaimed);
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::string start(settings.size(), '\0');
    EXPECT_EQ(read(fd, start.data(), start.size()), static_cast<ssize_t>(start.size()));
    close(fd);
    EXPECT_EQ(start, settings);
}

// Another process holds the folder's lock.
TEST_F(IniHostileFile, LockHeldElsewhereFailsTheWriteAfterABoundedWait)
{
    dir.write_file(name, settings);
    FolderLockHolder holder(dir.path());
    ASSERT_TRUE(holder.locked());

    EXPECT_EQ(ini_read(path, section, key), "v") << "reading takes no lock";
    const auto start = std::chrono::steady_clock::now();
    const bool written = ini_write(path, section, key, "w");
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    std::cout << "a write under a lock held elsewhere gave up after " << waited.count() << " ms\n";
    RecordProperty("waited_ms", std::to_string(waited.count()));
    EXPECT_FALSE(written);
    EXPECT_EQ(dir.read_file(name), settings);
    EXPECT_EQ(entries(dir.path()), 1u) << "nothing left behind";

    holder.release();
    EXPECT_TRUE(ini_write(path, section, key, "w")) << "once the lock is free, writes go through";
    EXPECT_EQ(ini_read(path, section, key), "w");
}

// A write goes through a link to the file it leads to, which is replaced in
// its own folder; the link stays. A link that leads nowhere is left alone.
TEST_F(IniHostileFile, LinkIsWrittenThroughAndStays)
{
    fs::create_directory(dir.file("elsewhere"));
    const std::string target = dir.file("elsewhere/kept.ini");
    dir.write_file("elsewhere/kept.ini", settings + "[other]\r\nx=1\r\n");
    ASSERT_EQ(symlink("elsewhere/kept.ini", path.c_str()), 0);

    ASSERT_TRUE(ini_write(path, section, key, "w"));
    EXPECT_TRUE(ini_write(path, "other", "y", "2"));

    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(fs::read_symlink(path), "elsewhere/kept.ini");
    EXPECT_EQ(dir.read_file("elsewhere/kept.ini"),
              "[" + section + "]\r\n" + key + "=w\r\n[other]\r\nx=1\r\ny=2\r\n");
    EXPECT_EQ(ini_read(path, section, key), "w");
    EXPECT_EQ(entries(dir.file("elsewhere")), 1u) << "no temporary file left beside the target";
    EXPECT_EQ(entries(dir.path()), 2u);

    const Text dangling = dir.file("dangling.ini");
    ASSERT_EQ(symlink("nowhere/none.ini", dangling.c_str()), 0);
    EXPECT_FALSE(ini_write(dangling, section, key, "w"));
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(entries(dir.path()), 3u);
}

} // namespace
