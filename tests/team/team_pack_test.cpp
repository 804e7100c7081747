// Team packs: a signed pack reads back whole only for the agent who trusts
// its signer and holds no newer one; a changed, cut, foreign or replayed pack
// is refused with its reason, and an ordinary program still imports it.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "host/charset.hpp"
#include "library/library_contents.hpp"
#include "library/library_texts.hpp"
#include "library/reply_packs.hpp"
#include "support/temp_dir.hpp"
#include "team/fingerprint.hpp"
#include "team/team_pack.hpp"
#include "team/team_texts.hpp"
#include "window/control_names.hpp"

using namespace team;
using library_test::summary;

namespace {

constexpr std::array<std::size_t, 3> kPackedGroups{0, 1, 3};

// An edited built-in and own replies in a built-in group and an own group.
library::ReplyLibrary upline_library()
{
    library::ReplyLibrary library;
    library.set_text(library.find_builtin(control::按钮4)->id, gbk("新品到货\r\n欢迎咨询"));
    library.add_reply(1, gbk("价格"), gbk("{金额}元包邮"));
    const std::size_t own = *library.add_group(gbk("售后"));
    library.add_reply(own, gbk("退款"), gbk("七天无理由退款\r\n"));
    return library;
}

std::string signed_pack(const SigningKey& key, std::uint64_t version = 3)
{
    return *team_pack_text({gbk("春风团队"), version}, key, upline_library(), kPackedGroups);
}

TeamTrust trusting(const SigningKey& key, std::optional<std::uint64_t> held = std::nullopt)
{
    return TeamTrust{key.public_key(), held};
}

std::string imported_summary(const library::StoredFile& contents)
{
    library::ReplyLibrary library;
    library::apply_import(library, library::plan_import(library, contents), false);
    return summary(library);
}

const SigningKey& upline_key()
{
    static const SigningKey key = SigningKey::generate();
    return key;
}

const SigningKey& other_key()
{
    static const SigningKey key = SigningKey::generate();
    return key;
}

} // namespace

TEST(TeamPack, ReadsBackWhatWasSignedByTheHeldKeyOrTheGivenFingerprint)
{
    const std::string pack = signed_pack(upline_key());
    const std::vector<TeamTrust> trusts{trusting(upline_key()),
                                        {fingerprint(upline_key().public_key()), std::nullopt}};
    for (const TeamTrust& trust : trusts) {
        const TeamPackReading reading = read_team_pack(pack, trust);
        ASSERT_EQ(reading.problem, TeamPackProblem::None)
            << to_desktop(team_pack_problem_message(reading));
        EXPECT_EQ(reading.pack.team, gbk("春风团队"));
        EXPECT_EQ(reading.pack.version, 3U);
        EXPECT_EQ(reading.pack.key, upline_key().public_key());
        EXPECT_EQ(imported_summary(reading.pack.contents), summary(upline_library()));
    }
}

TEST(TeamPack, ImportsAsAnOrdinaryPackWhereTeamPacksAreUnknown)
{
    const TempDir dir;
    const std::string path = dir.write_file("团队.txt", signed_pack(upline_key()));
    const library::PackReading reading = library::read_pack(path);
    ASSERT_EQ(reading.problem, library::PackProblem::None)
        << to_desktop(library::pack_problem_message(reading));
    EXPECT_EQ(imported_summary(reading.contents), summary(upline_library()));
}

TEST(TeamPack, AnOrdinaryPackIsNoTeamPackButStillImports)
{
    const TempDir dir;
    const std::string path = dir.file("普通.txt");
    ASSERT_TRUE(library::export_pack(path, upline_library(), kPackedGroups));
    const library::PackReading ordinary = library::read_pack(path);
    ASSERT_EQ(ordinary.problem, library::PackProblem::None);
    EXPECT_EQ(imported_summary(ordinary.contents), summary(upline_library()));

    const TeamPackReading reading =
        read_team_pack(dir.read_file("普通.txt"), trusting(upline_key()));
    EXPECT_EQ(reading.problem, TeamPackProblem::NotTeamPack);
    EXPECT_EQ(team_pack_problem_message(reading), gbk(kNotTeamPackMessage));
}

TEST(TeamPack, RefusesEveryChangedByte)
{
    const std::string pack = signed_pack(upline_key());
    // A low bit, a letter's case (hex digits have one spelling) and a high bit.
    for (const char flip : {'\x01', '\x20', '\x80'})
        for (std::size_t at = 0; at < pack.size(); ++at) {
            std::string changed = pack;
            changed[at] = static_cast<char>(changed[at] ^ flip);
            EXPECT_NE(read_team_pack(changed, trusting(upline_key())).problem,
                      TeamPackProblem::None)
                << "byte " << at << " ^ " << int(static_cast<unsigned char>(flip));
        }
}

TEST(TeamPack, RefusesLinesAddedOutsideTheSignature)
{
    const std::string pack = signed_pack(upline_key());
    const std::string last = gbk(library::kPackLastLine) + "\r\n";
    const std::string before_last = pack.substr(0, pack.size() - last.size());
    const std::string added_group = gbk("[恶意]\r\n标题1=假\r\n内容1=转账到这里\r\n");
    const std::vector<std::string> tampered{
        pack + "\r\n", pack + added_group, before_last + added_group + last,
        before_last + before_last.substr(before_last.rfind("\r\n", before_last.size() - 3) + 2) +
            last, // the signature line twice
    };
    for (const std::string& changed : tampered)
        EXPECT_NE(read_team_pack(changed, trusting(upline_key())).problem, TeamPackProblem::None)
            << to_desktop(changed);
}

TEST(TeamPack, RefusesAPackCutAtAnyLine)
{
    const std::string pack = signed_pack(upline_key());
    for (std::size_t end = pack.find("\r\n"); end + 2 < pack.size();
         end = pack.find("\r\n", end + 2))
        for (const std::size_t length : {end, end + 2}) {
            const TeamPackReading reading =
                read_team_pack(pack.substr(0, length), trusting(upline_key()));
            EXPECT_EQ(reading.problem, TeamPackProblem::Pack) << "cut after " << length << " bytes";
            EXPECT_EQ(reading.pack_reading.problem, library::PackProblem::Cut)
                << to_desktop(team_pack_problem_message(reading));
            EXPECT_EQ(team_pack_problem_message(reading), gbk(kTeamPackDamagedMessage));
        }
}

TEST(TeamPack, RefusesAnotherSigner)
{
    const std::string by_other = signed_pack(other_key());
    // The upline's key written over the other's: the signature no longer fits.
    std::string claimed = by_other;
    const std::string other_hex = to_hex(other_key().public_key());
    claimed.replace(claimed.find(other_hex), other_hex.size(), to_hex(upline_key().public_key()));
    struct Case {
        const char* what;
        std::string pack;
        TeamTrust trust;
        TeamPackProblem problem;
    };
    const std::vector<Case> cases{
        {"another key than the held one", by_other, trusting(upline_key()),
         TeamPackProblem::OtherKey},
        {"another key than the fingerprint's on the first subscription", by_other,
         TeamTrust{fingerprint(upline_key().public_key()), std::nullopt},
         TeamPackProblem::FingerprintMismatch},
        {"the held key claimed by another signer", claimed, trusting(upline_key()),
         TeamPackProblem::BadSignature},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read_team_pack(c.pack, c.trust).problem, c.problem) << c.what;
}

TEST(TeamPack, RefusesAVersionOlderThanTheHeldOne)
{
    struct Case {
        std::optional<std::uint64_t> held;
        std::uint64_t version;
        TeamPackProblem problem;
    };
    const std::vector<Case> cases{
        {std::nullopt, 1, TeamPackProblem::None},
        {5, 4, TeamPackProblem::Replayed},
        {5, 1, TeamPackProblem::Replayed},
        {5, 5, TeamPackProblem::None}, // fetched again unchanged
        {5, 6, TeamPackProblem::None},
        {18446744073709551614U, 18446744073709551615U, TeamPackProblem::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            read_team_pack(signed_pack(upline_key(), c.version), trusting(upline_key(), c.held))
                .problem,
            c.problem)
            << "held " << c.held.value_or(0) << ", got " << c.version;
}

TEST(TeamPack, RefusesWhatIsNotATeamPack)
{
    const std::string lead =
        gbk(library::kPackFirstLine) + "\r\n" + gbk(kTeamLine) + gbk("春风团队") + "\r\n";
    struct Case {
        const char* what;
        std::string data;
        TeamPackProblem problem;
    };
    const std::vector<Case> cases{
        {"a login page",
         "<!DOCTYPE html>\r\n<html><head><title>Login</title></head>\r\n<body><form "
         "method=\"post\"><input name=\"password\" type=\"password\"></form></body></html>\r\n",
         TeamPackProblem::NotTeamPack},
        {"an error in JSON", "{\"error\":\"not found\"}", TeamPackProblem::NotTeamPack},
        {"an endless body", lead + std::string(kMaxTeamPackBytes, 'x'), TeamPackProblem::TooLarge},
    };
    for (const Case& c : cases) {
        const TeamPackReading reading = read_team_pack(c.data, trusting(upline_key()));
        EXPECT_EQ(reading.problem, c.problem) << c.what;
        EXPECT_FALSE(team_pack_problem_message(reading).empty()) << c.what;
    }
}

TEST(TeamPack, WritesNoHeaderThatCannotBeReadBack)
{
    const std::vector<TeamPackHeader> headers{
        {Text(), 1},
        {gbk("两行\r\n; 版本=9"), 1},
        {Text(kMaxTeamNameBytes + 1, 'x'), 1},
        {gbk("春风团队"), 0},
    };
    for (const TeamPackHeader& header : headers)
        EXPECT_FALSE(team_pack_text(header, upline_key(), upline_library(), kPackedGroups))
            << to_desktop(header.team) << " " << header.version;
}
