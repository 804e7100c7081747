// The settings file, read and written on real files in a temporary folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "host/charset.hpp"
#include "host/ini_file.hpp"
#include "support/temp_dir.hpp"

namespace {

class IniFile : public ::testing::Test {
protected:
    TempDir dir;
    const Text path = dir.file("settings.ini");
    const Text section = gbk("配置");
    const Text key = gbk("优惠代码");

    Text read(const Text& s, const Text& k) const { return ini_read(path, s, k); }
    Text contents() const { return dir.read_file("settings.ini"); }
    void put(const std::string& bytes) const { dir.write_file("settings.ini", bytes); }

    std::size_t files_in_folder() const
    {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
            ++n;
        return n;
    }
};

// ---- reading -----------------------------------------------------------------

TEST_F(IniFile, MissingFileSectionOrKeyReadsEmpty)
{
    EXPECT_EQ(read(section, key), "") << "no file";
    put("[other]\r\nk=v\r\n");
    EXPECT_EQ(read(section, key), "") << "no section";
    EXPECT_EQ(read("other", "missing"), "") << "no key";
    EXPECT_EQ(read("other", "k"), "v");
}

TEST_F(IniFile, EmptyNamesReadEmptyAndWriteNothing)
{
    put("[s]\r\nk=v\r\n");
    EXPECT_EQ(ini_read("", "s", "k"), "");
    EXPECT_EQ(ini_read(path, "", "k"), "");
    EXPECT_EQ(ini_read(path, "s", ""), "");
    EXPECT_FALSE(ini_write("", "s", "k", "v"));
    EXPECT_FALSE(ini_write(path, "", "k", "v"));
    EXPECT_FALSE(ini_write(path, "s", "", "v"));
    EXPECT_EQ(contents(), "[s]\r\nk=v\r\n");
}

struct ReadCase {
    std::string file;
    std::string expected; // value of key "k" in section "s"
    const char* why;
};

TEST_F(IniFile, ReadingRules)
{
    const ReadCase cases[] = {
        {"[s]\r\nk=v\r\n", "v", "plain"},
        {"[s]\nk=v\n", "v", "LF line ends"},
        {"[s]\rk=v\r", "v", "CR line ends"},
        {"[s]\r\nk=v", "v", "no final line break"},
        {"  [ s ]  \r\n \t k \t=  v w \t\r\n", "v w", "blanks around names and value"},
        {"[S]\r\nK=v\r\n", "v", "Latin letters in any case"},
        {"[s]\r\nk=\"quoted \"\r\n", "quoted ", "double quotes removed, inside kept"},
        {"[s]\r\nk='q'\r\n", "q", "single quotes removed"},
        {"[s]\r\nk=\"mixed'\r\n", "\"mixed'", "unmatched quotes kept"},
        {"[s]\r\nk=\"\r\n", "\"", "a lone quote kept"},
        {"[s]\r\nk=\"\"a\"\"\r\n", "\"a\"", "only one pair removed"},
        {"[s]\r\nk=a=b\r\n", "a=b", "value runs from the first ="},
        {"[s]\r\nk=\r\n", "", "empty value"},
        {"[s]\r\nk\r\n", "", "a line without = is no key"},
        {"[s]\r\n;k=c\r\n#k=c\r\nk=v\r\n", "v", "comment lines are no keys"},
        {"k=top\r\n[s]\r\nk=v\r\n", "v", "keys before any section belong to none"},
        {"[s]\r\nk=first\r\nk=second\r\n", "first", "first line of a key wins"},
        {"[s]\r\nx=1\r\n[t]\r\nk=v\r\n", "", "a key of another section"},
        {"[s]\r\n\r\n\r\nk=v\r\n", "v", "blank lines inside a section"},
        {"[s\r\nk=v\r\n", "", "a broken header opens no section"},
        {std::string("[s]\r\nk=a\0b\r\n", 12), "a", "a zero byte ends the value"},
    };
    for (const auto& c : cases) {
        put(c.file);
        EXPECT_EQ(read("s", "k"), c.expected) << c.why;
    }
}

TEST_F(IniFile, LongValuesAreCutAt10239Bytes)
{
    for (std::size_t length : {10238u, 10239u, 10240u, 100000u}) {
        put("[s]\r\nk=" + std::string(length, 'x') + "\r\nafter=1\r\n");
        EXPECT_EQ(read("s", "k"), std::string(std::min<std::size_t>(length, 10239), 'x')) << length;
        EXPECT_EQ(read("s", "after"), "1");
    }
}

// 中 is the two bytes D6 D0: with nothing before them, byte 10239 is the first
// half of a character, which the cut leaves out; one Latin letter in front
// moves the boundary onto byte 10239. What is read and written back stays GBK.
TEST_F(IniFile, LongValuesAreCutBetweenCharacters)
{
    const std::string chinese = [] {
        std::string s;
        for (int i = 0; i < 6000; ++i)
            s += "\xD6\xD0";
        return s;
    }();
    for (const std::string& value : {chinese, "a" + chinese}) {
        const std::size_t kept = value.size() % 2 == 0 ? 10238 : 10239;
        SCOPED_TRACE(kept);
        put("[s]\r\nk=" + value + "\r\n");
        const Text cut = read("s", "k");
        EXPECT_EQ(cut.size(), kept);
        EXPECT_TRUE(value.starts_with(cut));
        ASSERT_TRUE(ini_write(path, "s", "k", cut));
        EXPECT_TRUE(read("s", "k") == cut);
        EXPECT_FALSE(convert_encoding(Bytes(cut.begin(), cut.end()), "GBK", "UTF-8").empty())
            << "not valid GBK";
    }
}

TEST_F(IniFile, DamagedFileStillReadsItsKeys)
{
    std::string junk;
    for (int i = 0; i < 4096; ++i)
        junk += static_cast<char>((i * 7919) % 256); // every byte value, zeros included
    const std::string damaged = junk + "\r\n[s]\r\nk=v\r\n" + std::string(1 << 20, 'L') +
                                "\r\n[t]\r\nx=\xD6\xD0\r\n\x01\x02[" + junk;
    put(damaged);
    EXPECT_EQ(read("s", "k"), "v");
    EXPECT_EQ(read("t", "x"), "\xD6\xD0");

    // Writing keeps every other byte of it.
    ASSERT_TRUE(ini_write(path, "s", "k", "w"));
    std::string expected = damaged;
    expected.replace(expected.find("k=v"), 3, "k=w");
    EXPECT_EQ(contents(), expected);
}

// ---- writing -----------------------------------------------------------------

TEST_F(IniFile, FirstWriteCreatesTheFileWithSectionAndKey)
{
    ASSERT_TRUE(ini_write(path, section, key, gbk("码123")));
    EXPECT_EQ(contents(), "[" + section + "]\r\n" + key + "=" + gbk("码123") + "\r\n");
    EXPECT_EQ(read(section, key), gbk("码123"));
}

TEST_F(IniFile, ValuesRoundTrip)
{
    struct {
        Text written, read_back;
        const char* why;
    } cases[] = {
        {"", "", "empty value"},
        {"x", "x", "plain"},
        {gbk("老数据一"), gbk("老数据一"), "GBK"},
        {" spaced ", "spaced", "blanks are dropped on reading"},
        {"\"q\"", "q", "quotes are dropped on reading"},
        {"a=b;c#d", "a=b;c#d", "= ; # inside a value"},
        {"line1\r\nline2", "line1", "only the first line is stored"},
        {"line1\nline2", "line1", "LF alone ends it too"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(ini_write(path, section, key, c.written)) << c.why;
        EXPECT_EQ(read(section, key), c.read_back) << c.why;
    }
    EXPECT_EQ(contents(), "[" + section + "]\r\n" + key + "=line1\r\n")
        << "one line for the key, never injected lines";
}

TEST_F(IniFile, NamesEndingInHalfACharacterAreFoundAgain)
{
    // A hand-edited name may end in the lead byte of a double-byte character.
    const Text s = "s\xD6", k = "k\xB0";
    ASSERT_TRUE(ini_write(path, s, k, "1"));
    ASSERT_TRUE(ini_write(path, s, k, "2"));
    EXPECT_EQ(read(s, k), "2");
    EXPECT_EQ(read(s, "k\xB1"), "") << "another lead byte is another name";
    EXPECT_EQ(contents(), "[s\xD6]\r\nk\xB0=2\r\n") << "replaced, not added again";
}

TEST_F(IniFile, EmptyValueKeepsTheKey)
{
    ASSERT_TRUE(ini_write(path, "s", "k", "v"));
    ASSERT_TRUE(ini_write(path, "s", "k", ""));
    EXPECT_EQ(contents(), "[s]\r\nk=\r\n");
}

TEST_F(IniFile, ReplacingAKeyKeepsEveryOtherLineByteForByte)
{
    const std::string before = "; hand-written\n"
                               "[s]\r\n"
                               "  other = 1 \r\n"
                               "\r\n"
                               "K = old\n"
                               "# note\r\n"
                               "[t]\r"
                               "k=untouched\r\n"
                               "[s]\r\n"
                               "k=second section\r\n";
    put(before);
    ASSERT_TRUE(ini_write(path, "s", "k", "new"));
    std::string expected = before;
    expected.replace(expected.find("K = old"), 7, "k=new");
    EXPECT_EQ(contents(), expected) << "first line in the first section; line break kept";
    EXPECT_EQ(read("s", "k"), "new");
}

TEST_F(IniFile, NewKeyGoesAfterTheLastFilledLineOfItsSection)
{
    put("[s]\r\na=1\r\n; end of s\r\n\r\n\r\n[t]\r\nb=2\r\n");
    ASSERT_TRUE(ini_write(path, "s", "k", "v"));
    EXPECT_EQ(contents(), "[s]\r\na=1\r\n; end of s\r\nk=v\r\n\r\n\r\n[t]\r\nb=2\r\n");
    ASSERT_TRUE(ini_write(path, "t", "c", "3"));
    EXPECT_EQ(contents(), "[s]\r\na=1\r\n; end of s\r\nk=v\r\n\r\n\r\n[t]\r\nb=2\r\nc=3\r\n");
}

TEST_F(IniFile, NewKeyInALastSectionWithoutFinalLineBreak)
{
    put("[s]\r\na=1");
    ASSERT_TRUE(ini_write(path, "s", "k", "v"));
    EXPECT_EQ(contents(), "[s]\r\na=1\r\nk=v\r\n");
}

TEST_F(IniFile, NewSectionIsAppendedAtTheEnd)
{
    struct {
        std::string before, after;
    } cases[] = {
        {"[t]\r\nb=2\r\n", "[t]\r\nb=2\r\n[s]\r\nk=v\r\n"},
        {"[t]\r\nb=2", "[t]\r\nb=2\r\n[s]\r\nk=v\r\n"},
        {"[t]\nb=2\n", "[t]\nb=2\n[s]\r\nk=v\r\n"},
        {"", "[s]\r\nk=v\r\n"},
    };
    for (const auto& c : cases) {
        put(c.before);
        ASSERT_TRUE(ini_write(path, "s", "k", "v"));
        EXPECT_EQ(contents(), c.after) << c.before;
    }
}

TEST_F(IniFile, EveryKeyReadsBackAfterManyWrites)
{
    // The eleven keys of the program's two sections, written in its order.
    const char* config[] = {"优惠代码", "邮箱", "金额", "说明"};
    const char* journal[] = {"老数据1", "老数据2", "老数据3",     "新数据1",
                             "新数据2", "新数据3", "日志版权信息"};
    for (int round = 0; round < 3; ++round) {
        for (const char* k : config)
            ASSERT_TRUE(ini_write(path, gbk("配置"), gbk(k), gbk(k) + std::to_string(round)));
        for (const char* k : journal)
            ASSERT_TRUE(
                ini_write(path, gbk("日志助手配置"), gbk(k), gbk(k) + std::to_string(round)));
    }
    for (const char* k : config)
        EXPECT_EQ(read(gbk("配置"), gbk(k)), gbk(k) + "2") << k;
    for (const char* k : journal)
        EXPECT_EQ(read(gbk("日志助手配置"), gbk(k)), gbk(k) + "2") << k;
    EXPECT_EQ(files_in_folder(), 1u) << "no temporary or lock file is left behind";
}

// ---- failures --------------------------------------------------------------------

TEST_F(IniFile, ReadOnlyFileIsNotChanged)
{
    put("[s]\r\nk=v\r\n");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    EXPECT_FALSE(ini_write(path, "s", "k", "w"));
    EXPECT_FALSE(ini_write(path, "s", "new", "w"));
    EXPECT_EQ(contents(), "[s]\r\nk=v\r\n");
    EXPECT_EQ(files_in_folder(), 1u);
}

TEST_F(IniFile, ReadOnlyFolderGetsNoFile)
{
    ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
    EXPECT_FALSE(ini_write(path, "s", "k", "v"));
    EXPECT_FALSE(dir.exists("settings.ini"));
}

TEST_F(IniFile, MissingFolderOrAFolderInPlaceOfTheFileFails)
{
    EXPECT_FALSE(ini_write(dir.file("no/such/settings.ini"), "s", "k", "v"));
    std::filesystem::create_directory(dir.file("folder.ini"));
    EXPECT_FALSE(ini_write(dir.file("folder.ini"), "s", "k", "v"));
    EXPECT_EQ(ini_read(dir.file("folder.ini"), "s", "k"), "");
}

TEST_F(IniFile, PermissionBitsAreKept)
{
    put("[s]\r\nk=v\r\n");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(ini_write(path, "s", "k", "w"));
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(IniFile, TwoProcessesWritingAtOnceLoseNoKey)
{
    constexpr int kWrites = 150;
    ASSERT_TRUE(ini_write(path, "s", "start", "1"));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    const char* prefix = child == 0 ? "child" : "parent";
    bool all_written = true;
    for (int i = 0; i < kWrites; ++i)
        all_written &= ini_write(path, "s", prefix + std::to_string(i), std::to_string(i));
    if (child == 0)
        _exit(all_written ? 0 : 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's writes failed";
    EXPECT_TRUE(all_written);

    for (const char* who : {"child", "parent"})
        for (int i = 0; i < kWrites; ++i)
            ASSERT_EQ(read("s", who + std::to_string(i)), std::to_string(i)) << who << i;
    EXPECT_EQ(files_in_folder(), 1u);
}

// An editor may save the file behind a UTF-8 byte order mark. The mark is not
// part of the first line and stays in front of it; UTF-8 behind it is read in
// the program's characters and written back as UTF-8, and anything else
// behind it is read and written as it is.
TEST_F(IniFile, FileBehindAByteOrderMarkKeepsItsMarkAndItsCharacters)
{
    const std::string mark = "\xEF\xBB\xBF";
    const std::string utf8_old = "[配置]\r\n优惠代码=旧\r\n[其他]\r\n键=值\r\n";
    const std::string utf8_new = "[配置]\r\n优惠代码=新\r\n[其他]\r\n键=值\r\n";
    struct MarkCase {
        const char* name;
        std::string before;
        std::string after;
    };
    const MarkCase cases[] = {
        {"UTF-8 behind the mark", mark + utf8_old, mark + utf8_new},
        {"GBK behind the mark", mark + gbk(utf8_old), mark + gbk(utf8_new)},
        {"only the mark", mark, mark + "[配置]\r\n优惠代码=新\r\n"},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.name);
        put(c.before);
        if (c.before != mark) {
            EXPECT_EQ(read(section, key), gbk("旧"));
            EXPECT_EQ(read(gbk("其他"), gbk("键")), gbk("值"));
        }
        EXPECT_TRUE(ini_write(path, section, key, gbk("新")));
        EXPECT_EQ(contents(), c.after) << "one section, the mark kept";
        EXPECT_EQ(read(section, key), gbk("新"));
    }

    // A value that is no text cannot go into a UTF-8 file: nothing changes.
    put(mark + utf8_old);
    EXPECT_FALSE(ini_write(path, section, key, "\x81"));
    EXPECT_EQ(contents(), mark + utf8_old);
}

TEST_F(IniFile, SeveralKeysAreWrittenAsOneUpdateAndAKeptKeyStays)
{
    put("[s]\r\nkept=theirs\r\n");
    EXPECT_TRUE(ini_write_all(path, {{"s", "kept", "mine", true},
                                     {"s", "added", "1", true},
                                     {"t", "new", "2"},
                                     {"s", "kept", "changed here"}}));
    EXPECT_EQ(contents(), "[s]\r\nkept=changed here\r\nadded=1\r\n[t]\r\nnew=2\r\n");

    EXPECT_FALSE(ini_write_all(path, {{"s", "k", "v"}, {"s", "bad=name", "v"}}));
    EXPECT_EQ(contents(), "[s]\r\nkept=changed here\r\nadded=1\r\n[t]\r\nnew=2\r\n")
        << "all or nothing";
}

} // namespace
