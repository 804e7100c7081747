// Secrets where no keyring runs: files of the user alone, one per name, and
// names that keep every address and user apart.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.hpp"
#include "team/secret_files.hpp"

using namespace team;

TEST(WebDavPasswordName, IsOneNamePerAddressAndUser)
{
    const std::vector<std::pair<Text, Text>> pairs{
        {"https://dav.example/team/", "upline"},
        {"https://dav.example/team/", "upline2"},
        {"https://dav.example/team", "upline"},
        {"ab", "c"},
        {"abc", ""},
        {"b", "ca"},
    };
    std::set<std::string> names;
    for (const auto& [address, user] : pairs) {
        const std::string name = webdav_password_name(address, user);
        EXPECT_EQ(name, webdav_password_name(address, user));
        EXPECT_EQ(name.find('/'), std::string::npos) << name;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), pairs.size());
}

TEST(SecretFiles, KeepsEachSecretForTheUserAloneAndRefusesOpenFiles)
{
    const TempDir dir;
    SecretFiles secrets(dir.path());
    EXPECT_EQ(secrets.read("a").status, SecretStatus::Missing);
    ASSERT_TRUE(secrets.write("a", "first"));
    ASSERT_TRUE(secrets.write("a", "second"));
    ASSERT_TRUE(secrets.write("b", std::string("\0\xff", 2)));
    EXPECT_EQ(secrets.read("a").secret, "second");
    EXPECT_EQ(secrets.read("b").secret, std::string("\0\xff", 2));

    struct Case {
        const char* name;
        mode_t mode;
        SecretStatus status;
    };
    for (const Case& c :
         {Case{"a", 0600, SecretStatus::Found}, Case{"a", 0640, SecretStatus::Failed},
          Case{"a", 0604, SecretStatus::Failed}}) {
        ASSERT_EQ(chmod(dir.file(c.name).c_str(), c.mode), 0);
        EXPECT_EQ(secrets.read(c.name).status, c.status) << std::oct << c.mode;
    }
    ASSERT_EQ(symlink(dir.file("b").c_str(), dir.file("link").c_str()), 0);
    EXPECT_EQ(secrets.read("link").status, SecretStatus::Failed) << "never through a link";
}
