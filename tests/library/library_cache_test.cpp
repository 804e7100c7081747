// The library file kept between presses of a reply button: kept while the
// file stays as it was, read again after any change to it, by this program
// or by another, also one that keeps the file's size, inode and
// modification time, and once more when a file changed just before it was
// read has settled; a large file just read or saved is not read again at
// each look.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include "host/charset.hpp"
#include "library/library_cache.hpp"
#include "library/library_service.hpp"
#include "library/library_store.hpp"
#include "app/feature_handlers.hpp"
#include "support/big_library.hpp"
#include "support/recording_host.hpp"
#include "support/temp_dir.hpp"
#include "window/control_names.hpp"

using namespace library;

namespace {

// Texts of one length, so that a file holding either has the same size.
const Text kFirst = gbk("甲乙丙");
const Text kSecond = gbk("丁戊己");

std::string file_with(const Text& text)
{
    ReplyLibrary library;
    library.set_text(library.find_builtin(control::按钮9)->id, text);
    TempDir scratch;
    EXPECT_TRUE(save_library(scratch.path(), library));
    return scratch.read_file("话术.ini");
}

// Runs `change` in a child process, as another copy of the program would.
void in_another_process(const std::function<void()>& change)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        change();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Writes the bytes over the file where it is (same inode) and gives it back
// its modification time: only the change time tells.
void rewrite_in_place(const std::string& path, const std::string& bytes)
{
    struct stat before {};
    if (stat(path.c_str(), &before) != 0)
        _exit(1);
    const int fd = open(path.c_str(), O_WRONLY | O_TRUNC);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        _exit(1);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    if (futimens(fd, times) != 0)
        _exit(1);
    close(fd);
}

// Waits until the clock file times are taken from has passed the file's
// change time, so that a change from now on gives the file another one.
void wait_for_a_later_file_time(const std::string& path)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return;
    const auto after = [&](const timespec& now) {
        return now.tv_sec > st.st_ctim.tv_sec ||
               (now.tv_sec == st.st_ctim.tv_sec && now.tv_nsec > st.st_ctim.tv_nsec);
    };
    timespec now{};
    while (clock_gettime(CLOCK_REALTIME_COARSE, &now) == 0 && !after(now))
        usleep(1000);
}

Text button_text(const LoadedLibrary& loaded)
{
    return loaded.library.find_builtin(control::按钮9)->text;
}

struct Change {
    std::string name;
    std::optional<Text> before; // the file's text of 按钮9; nothing: no file
    std::function<void(const TempDir&)> change;
    Text after; // 按钮9 as read after the change
};

void PrintTo(const Change& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<Change> changes()
{
    const Text built_in = ReplyLibrary().find_builtin(control::按钮9)->text;
    return {
        {"saved_by_another_copy_same_size", kFirst,
         [](const TempDir& folder) {
             ReplyLibrary library;
             library.set_text(library.find_builtin(control::按钮9)->id, kSecond);
             if (!save_library(folder.path(), library))
                 _exit(1);
         },
         kSecond},
        {"rewritten_in_place_same_size_and_time", kFirst,
         [](const TempDir& folder) {
             rewrite_in_place(library_path(folder.path()), file_with(kSecond));
         },
         kSecond},
        {"removed", kFirst,
         [](const TempDir& folder) { unlink(library_path(folder.path()).c_str()); }, built_in},
        {"made_where_there_was_none", std::nullopt,
         [](const TempDir& folder) { folder.write_file("话术.ini", file_with(kSecond)); }, kSecond},
        {"replaced_by_a_fifo", kFirst,
         [](const TempDir& folder) {
             const Text path = library_path(folder.path());
             if (unlink(path.c_str()) != 0 || mkfifo(path.c_str(), 0600) != 0)
                 _exit(1);
         },
         built_in},
    };
}

class LibraryCacheChange : public ::testing::TestWithParam<Change> {};

} // namespace

// With no time to settle, only what stat tells decides.
TEST_P(LibraryCacheChange, ShowsAtTheNextLook)
{
    const Change& c = GetParam();
    TempDir folder;
    if (c.before)
        folder.write_file("话术.ini", file_with(*c.before));
    LibraryCache cache(std::chrono::nanoseconds(0));
    const auto first = cache.load(folder.path());
    EXPECT_EQ(cache.load(folder.path()), first) << "kept while the file stays as it was";

    wait_for_a_later_file_time(folder.file("话术.ini"));
    in_another_process([&] { c.change(folder); });
    const auto changed = cache.load(folder.path());
    EXPECT_EQ(button_text(*changed), c.after);
    EXPECT_EQ(button_text(*cache.load(folder.path())), c.after);
}

INSTANTIATE_TEST_SUITE_P(Files, LibraryCacheChange, ::testing::ValuesIn(changes()),
                         [](const auto& info) { return info.param.name; });

TEST(LibraryCache, KeepsItsLibraryForAnUnchangedFileAndSeesAnotherProgramsRewrite)
{
    TempDir folder;
    folder.write_file("话术.ini", file_with(kFirst));
    LibraryCache cache;
    const auto first = cache.load(folder.path());
    // Read again, the same library: kept as it was, with its reply ids.
    const auto second = cache.load(folder.path());
    EXPECT_EQ(second, first);
    EXPECT_EQ(button_text(*second), kFirst);

    // Another program's rewrite that stat might not tell.
    in_another_process([&] { rewrite_in_place(folder.file("话术.ini"), file_with(kSecond)); });
    EXPECT_EQ(button_text(*cache.load(folder.path())), kSecond);
}

TEST(LibraryCache, EachFolderHasItsOwnLibrary)
{
    TempDir one, other;
    one.write_file("话术.ini", file_with(kFirst));
    other.write_file("话术.ini", file_with(kSecond));
    LibraryCache cache(std::chrono::nanoseconds(0));
    EXPECT_EQ(button_text(*cache.load(one.path())), kFirst);
    EXPECT_EQ(button_text(*cache.load(other.path())), kSecond);
    EXPECT_EQ(button_text(*cache.load(one.path())), kFirst);
}

TEST(ReplyButton, ShowsTheLibraryAnotherCopySavedSinceTheLastPress)
{
    TempDir folder;
    folder.write_file("话术.ini", file_with(kFirst));
    LibraryService library;
    material::WindowOpener material_window;
    HandlerRegistry registry;
    register_feature_handlers(registry, library, material_window);
    const auto press = [&] {
        RecordingHost host(folder.path());
        (*registry.find(control::按钮9))(host);
        return host.control(control::编辑框0).content;
    };
    EXPECT_EQ(press(), kFirst);
    in_another_process([&] { rewrite_in_place(folder.file("话术.ini"), file_with(kSecond)); });
    EXPECT_EQ(press(), kSecond);
}

namespace {

// A library large enough to be read in the background, each reading counted.
// Its file settles only when told: a slow machine takes longer than the
// file system's coarsest times between two looks.
class LargeLibraryLooks : public ::testing::Test {
protected:
    explicit LargeLibraryLooks(std::chrono::nanoseconds settle_time = std::chrono::hours(1))
        : service(settle_time)
    {
        folder.write_file("话术.ini", big_library::library_file(kReplies));
        service.read_in_background([this](auto read, auto take) {
            ++readings;
            take(read());
        });
    }

    void look()
    {
        service.when_current(host, [] {});
    }

    static constexpr std::size_t kReplies = 5000; // over the size read at once
    TempDir folder;
    RecordingHost host{folder.path()};
    LibraryService service;
    int readings = 0;
};

} // namespace

TEST_F(LargeLibraryLooks, AFileJustChangedIsNotReadAgainAtEachLook)
{
    look();
    look();
    look();
    EXPECT_EQ(readings, 1);
    ASSERT_GE(service.library().groups().size(), 4U);
    ASSERT_TRUE(service.add_reply(host, 3, {gbk("新"), gbk("新的话术"), {}}).saved);
    look();
    look();
    EXPECT_EQ(readings, 1) << "the file just saved is what the service holds";
}

namespace {

class LargeLibrarySettling : public LargeLibraryLooks {
protected:
    static constexpr std::chrono::milliseconds kSettle{50};
    LargeLibrarySettling() : LargeLibraryLooks(kSettle) {}
};

} // namespace

TEST_F(LargeLibrarySettling, AFileJustChangedIsReadOnceMoreWhenItHasSettled)
{
    look();
    ASSERT_EQ(readings, 1);
    // Waiting for the clock, not timing anything.
    const auto written = std::filesystem::last_write_time(folder.file("话术.ini"));
    while (std::filesystem::file_time_type::clock::now() < written + kSettle * 2)
        std::this_thread::sleep_for(kSettle);
    look();
    look();
    look();
    EXPECT_EQ(readings, 2);
}
