// Which copies ask the release page at start: every copy but the one the
// system's package manager installed, which that manager updates.
#include "update/checks_for_updates.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CopyCase {
    std::string name;
    Text program_directory;
    bool checks;
};

void PrintTo(const CopyCase& c, std::ostream* out)
{
    *out << c.name;
}

class UpdateCheckedCopies : public testing::TestWithParam<CopyCase> {};

TEST_P(UpdateCheckedCopies, OnlyThePackageManagersCopyStaysQuiet)
{
    EXPECT_EQ(checks_for_updates(GetParam().program_directory), GetParam().checks);
}

INSTANTIATE_TEST_SUITE_P(
    Update, UpdateCheckedCopies,
    testing::Values(CopyCase{"ThePackagesFolder", "/usr/lib/x86_64-linux-gnu/talvano-toolbox",
                             false},
                    CopyCase{"AnotherSystemPrefixFolder", "/usr/lib/talvano-toolbox", false},
                    CopyCase{"PortableInTheHomeFolder", "/home/seller/toolbox", true},
                    CopyCase{"PortableOnAStick", "/media/seller/STICK/toolbox", true},
                    CopyCase{"BuildTree", "/work/build/release/src", true},
                    CopyCase{"UnderUsrLocal", "/usr/local/lib/talvano-toolbox", true},
                    CopyCase{"UsrLocalItself", "/usr/local", true},
                    CopyCase{"NameThatOnlyBeginsLikeUsr", "/usrdata/toolbox", true},
                    CopyCase{"NameThatOnlyBeginsLikeUsrLocal", "/usr/localised/toolbox", false},
                    CopyCase{"UnderOpt", "/opt/talvano-toolbox", true},
                    CopyCase{"RootFolder", "", true}),
    [](const testing::TestParamInfo<CopyCase>& info) { return info.param.name; });

} // namespace
