// Whole-file reads and replacements on real files in a temporary folder. The
// settings file's own cases (FIFO, sparse file, held lock, links) are in
// ini_hostile_file_test.cpp.
#include "host/file_store.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "support/temp_dir.hpp"

namespace {

TEST(FileStore, ReadsOnlyRegularFilesWithinTheBound)
{
    TempDir dir;
    const std::string exact(kMaxStoredFileBytes, 'x');
    dir.write_file("exact", exact);
    dir.write_file("over", exact + "x");
    dir.write_file("empty", "");
    std::filesystem::create_directory(dir.file("folder"));
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0644), 0);

    EXPECT_TRUE(read_stored_file(dir.file("exact")) == exact);
    EXPECT_EQ(read_stored_file(dir.file("empty")), "");
    for (const char* refused : {"over", "folder", "fifo", "missing"})
        EXPECT_EQ(read_stored_file(dir.file(refused)), std::nullopt) << refused;
    EXPECT_EQ(read_stored_file(""), std::nullopt);
}

TEST(FileStore, ReplacesTheFileWholeOrNotAtAll)
{
    TempDir dir;
    const Text path = dir.file("stored");
    ASSERT_TRUE(replace_stored_file(path, "a longer first version"));
    ASSERT_TRUE(replace_stored_file(path, "short"));
    EXPECT_EQ(read_stored_file(path), "short");

    EXPECT_FALSE(replace_stored_file(path, std::string(kMaxStoredFileBytes + 1, 'x')))
        << "a file that could not be read back";
    EXPECT_EQ(read_stored_file(path), "short");
    EXPECT_FALSE(replace_stored_file(dir.file("no/such/folder/stored"), "x"));

    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 1u) << "no temporary file left behind";
}

} // namespace
