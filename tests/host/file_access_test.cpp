// Files written once: two writers in one process, each writing its own file
// into the same folder at the same moment, each get their own bytes and leave
// no temporary file behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <latch>
#include <string>
#include <thread>

#include "host/file_access.hpp"
#include "support/temp_dir.hpp"

TEST(WriteFileOnce, TwoThreadsWritingTwoFilesIntoOneFolderEachKeepTheirBytes)
{
    // Large enough that the two writes overlap on the disk.
    const std::string first(std::size_t{1} << 20, 'a');
    const std::string second(std::size_t{1} << 20, 'b');
    for (int round = 0; round < 5; ++round) {
        TempDir dir;
        bool first_done = false;
        bool second_done = false;
        std::latch start(2);
        std::thread other([&] {
            start.arrive_and_wait();
            second_done = write_file_once(dir.file("second"), second);
        });
        start.arrive_and_wait();
        first_done = write_file_once(dir.file("first"), first);
        other.join();

        ASSERT_TRUE(first_done && second_done) << "round " << round;
        ASSERT_EQ(dir.read_file("first"), first) << "round " << round;
        ASSERT_EQ(dir.read_file("second"), second) << "round " << round;
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
            ++files;
        ASSERT_EQ(files, 2U) << "round " << round << ": a temporary file was left";
    }
}
