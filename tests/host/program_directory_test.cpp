#include <gtest/gtest.h>

#include <filesystem>

#include "host/program_directory.hpp"

TEST(ExecutableDirectory, IsTheAbsoluteFolderOfTheRunningProgram)
{
    const Text folder = executable_directory();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
    EXPECT_NE(folder.back(), '/');
    EXPECT_EQ(std::filesystem::read_symlink("/proc/self/exe").parent_path().string(), folder);
}
