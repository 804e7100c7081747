// A library file that was damaged, cannot be read, or was being written when
// the program was killed: what parses is kept, nothing is saved over an
// unreadable file, and a save is whole or not at all (a save stopped before
// it writes leaves the file as it was, or none where there was none).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <stop_token>
#include <string>
#include <vector>

#include "host/charset.hpp"
#include "library/library_contents.hpp"
#include "library/library_store.hpp"
#include "support/offline_host.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"
#include "window/control_names.hpp"

using namespace library;
using library_test::summary;

namespace {

struct DamagedCase {
    std::string name;
    std::string file; // GBK bytes
    std::string kept; // summary() of the library read from it
    std::size_t first_bad_line;
};

void PrintTo(const DamagedCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<DamagedCase> damaged_cases()
{
    const std::string good = gbk("[售后]\r\n标题1=退款\r\n内容1=已退款\r\n");
    return {
        {"junk_line_between_replies",
         gbk("[售后]\r\n标题1=a\r\n内容1=b\r\n这一行不是键\r\n标题2=c\r\n内容2=d\r\n"),
         "[售后] a:b c:d", 4},
        {"cut_after_a_title", good + gbk("标题2=半截"), "[售后] 退款:已退款 半截:", 4},
        {"cut_inside_an_escape", good + gbk("标题2=x\r\n内容2=\\=一\\r\\n二\\"),
         "[售后] 退款:已退款 x:一\r\n二\\", 0},
        {"keys_before_any_section", gbk("按钮9=早了\r\n") + good, "[售后] 退款:已退款", 1},
        {"unknown_button_and_key", good + gbk("按钮99=无此按钮\r\n备注=x\r\n按钮9.复制=y\r\n"),
         "[售后] 退款:已退款", 4},
        {"first_of_a_twice_given_key_counts",
         good + gbk("标题1=又一个\r\n按钮9=一\r\n按钮9=二\r\n"),
         "[祛痘产品话术] 按钮9=一 [售后] 退款:已退款", 4},
        {"button_in_another_group_section_still_counts", good + gbk("按钮9=改过\r\n"),
         "[祛痘产品话术] 按钮9=改过 [售后] 退款:已退款", 0},
        {"section_without_name_or_bracket", gbk("[]\r\n标题1=a\r\n内容1=b\r\n[售后\r\n") + good,
         "[售后] 退款:已退款", 1},
        {"binary_bytes",
         good + std::string("\0\xff\x80\x01=\x02\r\n", 8) + gbk("标题2=b\r\n内容2=c"),
         "[售后] 退款:已退款 b:c", 4},
        {"lf_and_cr_line_ends_and_two_sections_of_one_name",
         gbk("[售后]\n标题1=a\n内容1=b\r[其他]\r标题1=c\r内容1=d\n[售后]\n标题1=e\n内容1=f\n"),
         "[售后] a:b e:f [其他] c:d", 0},
        {"bad_use_stamp", good + gbk("使用1=昨天\r\n"), "[售后] 退款:已退款", 4},
        {"order_naming_unknown_buttons_and_missing_numbers",
         good + gbk("标题2=b\r\n内容2=c\r\n顺序=2,按钮99,,7,1\r\n顺序=1,2\r\n"),
         "[售后] b:c 退款:已退款", 6},
    };
}

class DamagedLibraryFile : public ::testing::TestWithParam<DamagedCase> {};

} // namespace

TEST_P(DamagedLibraryFile, KeepsWhatParses)
{
    const DamagedCase& c = GetParam();
    EXPECT_EQ(parse_stored_file(c.file).first_bad_line, c.first_bad_line);
    TempDir folder;
    folder.write_file("话术.ini", c.file);
    const LoadedLibrary loaded = load_library(folder.path());
    EXPECT_EQ(loaded.state, LibraryFileState::Loaded);
    EXPECT_EQ(summary(loaded.library), c.kept);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedLibraryFile, ::testing::ValuesIn(damaged_cases()),
                         [](const auto& info) { return info.param.name; });

TEST(LibraryFileUnreadable, GivesTheBuiltinLibraryAndSaysSo)
{
    TempDir folder;
    std::filesystem::create_directory(folder.file("话术.ini"));
    EXPECT_EQ(load_library(folder.path()).state, LibraryFileState::Unreadable);
    EXPECT_FALSE(save_library(folder.path(), ReplyLibrary()));

    TempDir huge_folder;
    const std::string huge = huge_folder.write_file("话术.ini", "[售后]\r\n");
    ASSERT_EQ(truncate(huge.c_str(), off_t{100} << 20), 0); // sparse
    const LoadedLibrary loaded = load_library(huge_folder.path());
    EXPECT_EQ(loaded.state, LibraryFileState::Unreadable);
    EXPECT_EQ(summary(loaded.library), "");
    EXPECT_FALSE(save_library(huge_folder.path(), loaded.library));
    EXPECT_EQ(std::filesystem::file_size(huge), std::uintmax_t{100} << 20) << "not saved over";
}

// A program killed while saving leaves the old file or the new one, whole.
TEST(LibraryFileKill, SaverKilledAtRandomMomentsLeavesTheOldOrTheNewLibrary)
{
    TempDir folder;
    // Library n: n replies of different lengths, so a torn file would show.
    const auto library_of = [](int n) {
        ReplyLibrary library;
        const std::size_t group = *library.add_group(gbk("分组"));
        for (int i = 0; i < n % 5 + 1; ++i)
            library.add_reply(group, std::to_string(n),
                              gbk("第") + std::to_string(n) + std::string(40 * (i + n % 7), 'x'));
        return library;
    };
    ASSERT_TRUE(save_library(folder.path(), library_of(0)));
    std::string old_summary = summary(library_of(0));

    std::mt19937 random(2024);
    int torn = 0, landed = 0;
    constexpr int kRounds = 100;
    for (int round = 1; round <= kRounds; ++round) {
        const ReplyLibrary next = library_of(round);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            (void)!write(ready[1], "r", 1);
            for (;;)
                save_library(folder.path(), next);
        }
        close(ready[1]);
        char started;
        ASSERT_EQ(read(ready[0], &started, 1), 1);
        close(ready[0]);
        usleep(std::uniform_int_distribution<int>(0, 20000)(random));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);

        const LoadedLibrary loaded = load_library(folder.path());
        const std::string now = summary(loaded.library);
        if (parse_stored_file(folder.read_file("话术.ini")).first_bad_line != 0 ||
            (now != old_summary && now != summary(next)))
            ++torn;
        landed += now == summary(next);
        old_summary = now;
    }
    std::cout << "savers killed: " << kRounds << ", torn libraries: " << torn
              << ", rounds where the new library landed: " << landed << "\n";
    EXPECT_EQ(torn, 0);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
        ++entries;
    // At most the temporary file of the last saver killed; each save clears older ones.
    EXPECT_LE(entries, 2u);
}

TEST(LibraryFolder, IsTheSettingsFilesFolderAlsoForAnInstalledCopy)
{
    TempDir program;
    TempDir config;
    ScopedEnv config_env("XDG_CONFIG_HOME", config.path());
    OfflineHost host(program.path());
    EXPECT_EQ(library::library_folder(host), program.path()) << "a portable copy";

    chmod(program.path().c_str(), 0555); // an installed copy
    const Text folder = library::library_folder(host);
    EXPECT_EQ(folder, config.path() + "/example.talvano.toolbox");
    library::ReplyLibrary edited;
    edited.set_text(edited.find_builtin(control::按钮9)->id, gbk("我的话"));
    EXPECT_TRUE(library::save_library(folder, edited)) << "the user's folder is made";
    EXPECT_EQ(library::load_library(folder).library.find_builtin(control::按钮9)->text,
              gbk("我的话"));
    chmod(program.path().c_str(), 0755);
}

class ChineseProgramFolder : public ::testing::TestWithParam<const char*> {};

TEST_P(ChineseProgramFolder, HoldsTheSettingsAndTheLibraryUnderTheirUtf8Names)
{
    TempDir top;
    const std::string program = top.file(GetParam());
    std::filesystem::create_directories(program);
    TempDir config;
    ScopedEnv config_env("XDG_CONFIG_HOME", config.path());
    OfflineHost host(program);
    ASSERT_EQ(library::library_folder(host), program);
    library::ReplyLibrary edited;
    edited.set_text(edited.find_builtin(control::按钮9)->id, gbk("我的话"));
    ASSERT_TRUE(library::save_library(library::library_folder(host), edited));
    EXPECT_TRUE(std::filesystem::is_regular_file(program + "/话术.ini"));
    EXPECT_EQ(library::load_library(program).library.find_builtin(control::按钮9)->text,
              gbk("我的话"));
}

INSTANTIATE_TEST_SUITE_P(Folders, ChineseProgramFolder,
                         ::testing::Values("桌面/微商工具箱", "我的 程序（新）", "工具"));

namespace {

std::string encoded(const std::string& utf8, std::string_view encoding)
{
    const Bytes out = convert_encoding(Bytes(utf8.begin(), utf8.end()), "UTF-8", encoding);
    return std::string(out.begin(), out.end());
}

struct EditorFile {
    std::string name;
    std::string bytes;
    bool program_wrote_it;
};

void PrintTo(const EditorFile& c, std::ostream* os)
{
    *os << c.name;
}

constexpr std::string_view kEditorLibrary = "[售后]\r\n标题1=退款\r\n内容1=已退款\r\n";
constexpr std::string_view kEditorSummary = "[售后] 退款:已退款";

std::vector<EditorFile> editor_files()
{
    const std::string utf8(kEditorLibrary);
    return {
        {"gbk_as_the_program_writes", gbk(utf8), true},
        {"gbk_by_hand_with_a_comment", gbk("; 我的话术\r\n" + utf8), false},
        {"utf8", utf8, false},
        {"utf8_with_mark", "\xEF\xBB\xBF" + utf8, false},
        {"utf8_with_mark_and_lf", "\xEF\xBB\xBF[售后]\n标题1=退款\n内容1=已退款\n", false},
        {"utf16le_with_mark", "\xFF\xFE" + encoded(utf8, "UTF-16LE"), false},
        {"utf16be_with_mark", "\xFE\xFF" + encoded(utf8, "UTF-16BE"), false},
    };
}

class LibraryFileFromAnEditor : public ::testing::TestWithParam<EditorFile> {};

} // namespace

TEST_P(LibraryFileFromAnEditor, IsReadAndKeptAsABackupBeforeItIsFirstReplaced)
{
    const EditorFile& c = GetParam();
    TempDir folder;
    folder.write_file("话术.ini", c.bytes);
    LoadedLibrary loaded = load_library(folder.path());
    ASSERT_EQ(loaded.state, LibraryFileState::Loaded);
    EXPECT_EQ(summary(loaded.library), kEditorSummary);

    // A reply is used: the library is saved with its stamp.
    const ReplyLibrary base = loaded.library;
    loaded.library.mark_used(loaded.library.groups()[3].replies[0].id);
    ASSERT_TRUE(save_library_changes(folder.path(), base, loaded.library));
    const LoadedLibrary saved = load_library(folder.path());
    EXPECT_EQ(summary(saved.library), kEditorSummary);
    EXPECT_NE(saved.library.groups()[3].replies[0].last_used, 0u);
    EXPECT_EQ(folder.exists("话术.ini.bak"), !c.program_wrote_it);
    if (!c.program_wrote_it) {
        EXPECT_EQ(folder.read_file("话术.ini.bak"), c.bytes);
        // The next save replaces a file the program wrote: the backup stays.
        ReplyLibrary again = saved.library;
        again.add_reply(3, gbk("换货"), gbk("七天"));
        ASSERT_TRUE(save_library_changes(folder.path(), saved.library, again));
        EXPECT_EQ(folder.read_file("话术.ini.bak"), c.bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Encodings, LibraryFileFromAnEditor, ::testing::ValuesIn(editor_files()),
                         [](const auto& info) { return info.param.name; });

class UnreadableLibraryFile : public ::testing::TestWithParam<std::pair<const char*, std::string>> {
};

TEST_P(UnreadableLibraryFile, IsLeftAsItIsAndNamedInOneLine)
{
    TempDir folder;
    const std::string& bytes = GetParam().second;
    folder.write_file("话术.ini", bytes);
    LoadedLibrary loaded = load_library(folder.path());
    EXPECT_EQ(loaded.state, LibraryFileState::Unreadable);

    const ReplyLibrary base = loaded.library;
    loaded.library.mark_used(loaded.library.find_builtin(control::按钮9)->id);
    EXPECT_FALSE(save_library_changes(folder.path(), base, loaded.library));
    EXPECT_FALSE(save_library(folder.path(), loaded.library));
    EXPECT_EQ(folder.read_file("话术.ini"), bytes);
    EXPECT_FALSE(folder.exists("话术.ini.bak"));

    const std::string message = to_desktop(unreadable_library_message(folder.path()));
    EXPECT_NE(message.find(folder.path() + "/话术.ini"), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableLibraryFile,
    ::testing::Values(
        std::make_pair("png_image", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)),
        std::make_pair("utf16le_without_mark", encoded(std::string(kEditorLibrary), "UTF-16LE")),
        std::make_pair("neither_gbk_nor_utf8", gbk("[售后]\r\n") + "\x80\xff=\xff\x80\r\n"),
        std::make_pair("text_of_no_library", std::string("hello\r\nworld\r\n")),
        std::make_pair("utf8_mark_then_junk", std::string("\xEF\xBB\xBF[a]\r\n\xff\xfe\r\n"))),
    [](const auto& info) { return std::string(info.param.first); });

// A save stopped before it writes (取消 of an import) changes nothing.
TEST(StoppedSave, LeavesNoFileWhereThereWasNoneAndAFileAsItWas)
{
    for (const bool file_before : {false, true}) {
        SCOPED_TRACE(file_before ? "a file before" : "no file before");
        TempDir folder;
        if (file_before) {
            ASSERT_TRUE(save_library(folder.path(), ReplyLibrary()));
        }
        const Text path = library_path(folder.path());
        const std::optional<std::string> before =
            file_before ? std::optional(folder.read_file("话术.ini")) : std::nullopt;
        ReplyLibrary changed;
        ASSERT_TRUE(changed.add_group(gbk("售后")).has_value());
        std::stop_source stop;
        stop.request_stop();
        EXPECT_FALSE(
            save_library_changes(folder.path(), ReplyLibrary(), changed, stop.get_token()));
        struct stat st {};
        if (before)
            EXPECT_EQ(folder.read_file("话术.ini"), *before);
        else
            EXPECT_NE(stat(path.c_str(), &st), 0) << "no file made";
    }
}
