// Where the settings file lies: beside a program whose folder can be written,
// in the user's own folder for an installed copy (seeded once from a file
// beside the program), and what the user is told when no write succeeds.
// Real folders with real permission bits; HOME and XDG_CONFIG_HOME point into
// temporary folders.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/lifecycle.hpp"
#include "settings/settings.hpp"
#include "settings/settings_location.hpp"
#include "host/charset.hpp"
#include "support/offline_host.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"
#include "window/control_names.hpp"

namespace {

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_file(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

bool exists(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

mode_t mode_of(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class SettingsPlace : public ::testing::Test {
protected:
    SettingsPlace() : host(program.path()) {}

    // The installed case: the program's folder holds no write bit.
    void make_program_folder_read_only() { chmod(program.path().c_str(), 0555); }

    std::string user_folder() const { return home.path() + "/.config/example.talvano.toolbox"; }
    std::string user_file() const { return user_folder() + "/配置.ini"; }

    TempDir program;
    TempDir home;
    ScopedEnv home_env{"HOME", home.path()};
    ScopedEnv config_env{"XDG_CONFIG_HOME", std::nullopt};
    OfflineHost host;
};

} // namespace

TEST_F(SettingsPlace, AWritableProgramFolderKeepsTheFileBesideTheProgram)
{
    EXPECT_EQ(SettingsPath(host), program.file("配置.ini"));
    host.control(control::优惠代码).content = "code";
    OnWindowDestroying(host);

    EXPECT_EQ(program.read_file("配置.ini"), gbk("[配置]\r\n优惠代码=code\r\n"));
    EXPECT_FALSE(exists(home.path() + "/.config")) << "nothing goes to the home folder";
    EXPECT_TRUE(host.message_boxes.empty());
}

TEST_F(SettingsPlace, AReadOnlyProgramFolderWithoutSeedKeepsTheFileInTheUsersFolder)
{
    make_program_folder_read_only();
    EXPECT_EQ(SettingsPath(host), user_file());

    OnWindowCreated(host);
    EXPECT_FALSE(exists(home.path() + "/.config")) << "reading makes no folder";
    EXPECT_EQ(host.control(control::优惠代码).content, "");

    host.control(control::优惠代码).content = "code";
    OnWindowDestroying(host);
    EXPECT_EQ(read_file(user_file()), gbk("[配置]\r\n优惠代码=code\r\n"));
    EXPECT_EQ(mode_of(user_folder()), 0700u);
    EXPECT_FALSE(program.exists("配置.ini"));
    EXPECT_TRUE(host.message_boxes.empty());

    host.control(control::优惠代码).content = "";
    OnWindowCreated(host);
    EXPECT_EQ(host.control(control::优惠代码).content, "code") << "the next start reads it back";
}

TEST_F(SettingsPlace, ASeedBesideAReadOnlyProgramIsCopiedOnceAndNeverWritten)
{
    const std::string seed = gbk("; site default\r\n[配置]\r\n优惠代码=site\r\n金额=8\r\n");
    program.write_file("配置.ini", seed);
    make_program_folder_read_only();

    OnWindowCreated(host);
    EXPECT_EQ(host.control(control::优惠代码).content, "site");
    EXPECT_EQ(host.control(control::金额).content, "8");
    EXPECT_EQ(read_file(user_file()), seed);

    host.control(control::优惠代码).content = "mine";
    OnWindowDestroying(host);
    EXPECT_EQ(read_file(user_file()),
              gbk("; site default\r\n[配置]\r\n优惠代码=mine\r\n金额=8\r\n"));
    EXPECT_EQ(program.read_file("配置.ini"), seed) << "the seed stays as it was";

    // A changed seed does not reach a user who already has a file.
    chmod(program.path().c_str(), 0755);
    program.write_file("配置.ini", gbk("[配置]\r\n优惠代码=new site\r\n"));
    make_program_folder_read_only();
    OnWindowCreated(host);
    EXPECT_EQ(host.control(control::优惠代码).content, "mine");
    EXPECT_EQ(host.control(control::金额).content, "8");
    EXPECT_TRUE(host.message_boxes.empty());
}

// XDG_CONFIG_HOME as set (nullopt: unset), and the folder that then holds
// the program's folder.
struct ConfigHomeCase {
    const char* name;
    std::optional<std::string> value;
    std::string expected;
};

TEST_F(SettingsPlace, XdgConfigHomeIsUsedWhenAbsoluteAndHomeConfigOtherwise)
{
    TempDir xdg;
    const std::vector<ConfigHomeCase> cases{
        {"set", xdg.path() + "/made/on/demand", xdg.path() + "/made/on/demand"},
        {"unset", std::nullopt, home.path() + "/.config"},
        {"empty", "", home.path() + "/.config"},
        {"relative", "relative/config", home.path() + "/.config"},
    };
    make_program_folder_read_only();
    for (const ConfigHomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv config("XDG_CONFIG_HOME", c.value);
        const std::string file = c.expected + "/example.talvano.toolbox/配置.ini";
        EXPECT_EQ(SettingsPath(host), file);

        host.control(control::优惠代码).content = c.name;
        OnWindowDestroying(host);
        EXPECT_EQ(read_file(file), gbk("[配置]\r\n优惠代码=") + c.name + "\r\n");
    }
    EXPECT_FALSE(exists(program.path() + "/relative")) << "a relative folder is never used";
    EXPECT_TRUE(host.message_boxes.empty());
}

TEST_F(SettingsPlace, WithoutHomeTheAccountsHomeFolderIsUsed)
{
    const passwd* account = getpwuid(geteuid());
    ASSERT_NE(account, nullptr);
    const std::string expected = std::string(account->pw_dir) + "/.config/example.talvano.toolbox";
    for (const char* value : {static_cast<const char*>(nullptr), "~", ""}) {
        ScopedEnv no_home("HOME", value ? std::optional<std::string>(value) : std::nullopt);
        EXPECT_EQ(user_settings_folder(), expected);
    }
}

// The home folder cannot be written, with or without an earlier settings file.
struct ReadOnlyHomeCase {
    const char* name;
    std::string old_file; // "" for none
};

TEST_F(SettingsPlace, ASaveThatCannotBeWrittenIsToldOnceAndKeepsTheOldFile)
{
    const std::vector<ReadOnlyHomeCase> cases{
        {"no file yet", ""},
        {"earlier file", gbk("[配置]\r\n优惠代码=old\r\n[日志助手配置]\r\n老数据1=旧\r\n")},
    };
    make_program_folder_read_only();
    for (const ReadOnlyHomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir other_home;
        ScopedEnv other_home_env("HOME", other_home.path());
        const std::string folder = other_home.path() + "/.config/example.talvano.toolbox";
        const std::string file = folder + "/配置.ini";
        if (!c.old_file.empty()) {
            write_file(file, c.old_file);
            chmod(folder.c_str(), 0555);
            chmod(file.c_str(), 0444);
        }
        chmod(other_home.path().c_str(), 0555);
        host.message_boxes.clear();
        for (const SettingKey& key : kSettingKeys)
            host.control(key.box).content = "new";

        // Seven keys, one message.
        EXPECT_FALSE(save_settings(host, SettingGroup::Journal));
        ASSERT_EQ(host.message_boxes.size(), 1u);
        const MessageBoxCall& box = host.message_boxes[0];
        EXPECT_EQ(box.text, gbk("无法写入配置文件：\r\n" + file + "\r\n刚才的设置没有保存。"));
        EXPECT_EQ(box.caption, gbk("配置未保存"));
        EXPECT_EQ(box.buttons, MessageButtons::Ok);

        // Closing the window is not silent either.
        OnWindowDestroying(host);
        EXPECT_EQ(host.message_boxes.size(), 2u);

        EXPECT_EQ(read_file(file), c.old_file);
        EXPECT_EQ(exists(folder), !c.old_file.empty());
    }
}

TEST_F(SettingsPlace, AReadOnlyFileBesideAWritableProgramIsToldToo)
{
    const std::string old = gbk("[配置]\r\n优惠代码=old\r\n");
    program.write_file("配置.ini", old);
    chmod(program.file("配置.ini").c_str(), 0444);
    host.control(control::邮箱).content = "new";

    EXPECT_FALSE(save_settings(host, SettingGroup::Payment));
    ASSERT_EQ(host.message_boxes.size(), 1u);
    EXPECT_EQ(host.message_boxes[0].text, gbk("无法写入配置文件：\r\n" + program.file("配置.ini") +
                                              "\r\n刚才的设置没有保存。"));
    EXPECT_EQ(program.read_file("配置.ini"), old);
    EXPECT_FALSE(exists(home.path() + "/.config"));
}

TEST_F(SettingsPlace, ACopyInstalledUnderUsrUsesTheUsersFolderEvenWhenItsFolderIsWritable)
{
    // Root may write anywhere; the package manager's files are still left alone.
    char pattern[] = "/usr/lib/toolbox-test-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        GTEST_SKIP() << "needs write access to /usr/lib, as root has";
    const std::string installed = pattern;
    write_file(installed + "/配置.ini", gbk("[配置]\r\n优惠代码=site\r\n"));
    OfflineHost copy(installed);

    EXPECT_EQ(SettingsPath(copy), user_file());
    copy.control(control::优惠代码).content = "mine";
    OnWindowDestroying(copy);

    EXPECT_EQ(read_file(installed + "/配置.ini"), gbk("[配置]\r\n优惠代码=site\r\n"));
    EXPECT_EQ(read_file(user_file()), gbk("[配置]\r\n优惠代码=mine\r\n"));
    std::filesystem::remove_all(installed);
}
