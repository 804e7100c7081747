// The signing key's file: made once, readable by the user alone from its
// first byte, and refused (never used, never replaced) when others may read
// it or it is not a whole key.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "settings/settings_location.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"
#include "team/signing_key_store.hpp"

using namespace team;

namespace {

mode_t mode_of(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// The umask of the process for the life of the object.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : old_(umask(mask)) {}
    ~ScopedUmask() { umask(old_); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t old_;
};

} // namespace

TEST(SigningKeyFile, IsMadeOnTheFirstPublishForTheUserAloneAndKept)
{
    const TempDir dir;
    const ScopedEnv config("XDG_CONFIG_HOME", dir.path());
    const ScopedUmask open_umask(0);
    const std::string path = signing_key_file_path(user_settings_folder());
    ASSERT_EQ(path.rfind(dir.path() + "/", 0), 0U) << path;

    SigningKeyFile store(path);
    EXPECT_EQ(store.load().problem, KeyProblem::Missing);
    const StoredKey made = publishing_key(store);
    ASSERT_EQ(made.problem, KeyProblem::None);
    EXPECT_EQ(mode_of(path), 0600U);
    EXPECT_EQ(dir.read_file(path.substr(dir.path().size() + 1)), made.key->bytes());

    const StoredKey again = publishing_key(store);
    ASSERT_EQ(again.problem, KeyProblem::None);
    EXPECT_EQ(again.key->public_key(), made.key->public_key());
}

TEST(SigningKeyFile, NeverReplacesAKeptKey)
{
    const TempDir dir;
    SigningKeyFile store(dir.file("密钥"));
    const SigningKey first = SigningKey::generate();
    ASSERT_TRUE(store.save(first));
    EXPECT_FALSE(store.save(SigningKey::generate()));
    EXPECT_EQ(store.load().key->public_key(), first.public_key());
    // Nothing left behind by the refused save.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"密钥"});
}

TEST(SigningKeyFile, RefusesAFileThatOthersCanReadOrThatIsNoWholeKey)
{
    const std::string whole(SigningKey::generate().bytes());
    std::string mismatched = whole;
    mismatched.back() = static_cast<char>(mismatched.back() ^ 1); // the public half
    struct Case {
        const char* what;
        std::string bytes;
        mode_t mode;
        KeyProblem problem;
    };
    const std::vector<Case> cases{
        {"readable by all", whole, 0644, KeyProblem::Open},
        {"readable by the group", whole, 0640, KeyProblem::Open},
        {"writable by others", whole, 0602, KeyProblem::Open},
        {"short", whole.substr(0, 63), 0600, KeyProblem::WrongSize},
        {"long", whole + "\n", 0600, KeyProblem::WrongSize},
        {"empty", "", 0600, KeyProblem::WrongSize},
        {"a public half that is not the seed's", mismatched, 0600, KeyProblem::Damaged},
    };
    for (const Case& c : cases) {
        const TempDir dir;
        const std::string path = dir.write_file("密钥", c.bytes);
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
        SigningKeyFile store(path);
        const StoredKey kept = publishing_key(store);
        EXPECT_EQ(kept.problem, c.problem) << c.what;
        EXPECT_FALSE(kept.key) << c.what;
        EXPECT_FALSE(key_problem_message(kept.problem).empty()) << c.what;
        EXPECT_EQ(dir.read_file("密钥"), c.bytes) << c.what << ": replaced";
    }
}

TEST(SigningKeyFile, RefusesWhatIsNoRegularFile)
{
    const TempDir dir;
    const std::string kept = dir.write_file("真的", std::string(SigningKey::generate().bytes()));
    ASSERT_EQ(chmod(kept.c_str(), 0600), 0);
    ASSERT_EQ(symlink(kept.c_str(), dir.file("链接").c_str()), 0);
    ASSERT_EQ(mkdir(dir.file("文件夹").c_str(), 0700), 0);
    ASSERT_EQ(mkfifo(dir.file("管道").c_str(), 0600), 0);
    for (const char* name : {"链接", "文件夹", "管道"}) {
        SigningKeyFile store(dir.file(name));
        EXPECT_EQ(publishing_key(store).problem, KeyProblem::Unreadable) << name;
    }
}

TEST(SigningKeyFile, SaysWhenTheKeyCannotBeKept)
{
    const TempDir dir;
    // A file where its folder would be: no folder can be made there, also by root.
    const std::string not_a_folder = dir.write_file("文件", "x");
    SigningKeyFile store(not_a_folder + "/密钥");
    EXPECT_EQ(publishing_key(store).problem, KeyProblem::Unwritable);
}
