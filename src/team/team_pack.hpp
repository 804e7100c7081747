#pragma once
// Team packs: a reply pack an upline publishes for the agents of her team,
// signed with her key so that an agent takes replies only from her, and
// numbered so that an older pack is never taken for a newer one.
//
// A team pack is an ordinary pack (library/reply_packs.hpp) with four comment
// lines more, so that a program that knows no team packs imports one as an
// ordinary pack. GBK, every line ended by CR LF:
//
//   ; 话术包开始
//   ; 团队=<the team's name>
//   ; 版本=<the version: decimal, 1 or more, no leading zero>
//   ; 公钥=<the upline's Ed25519 public key: 64 lower-case hex digits>
//   <the groups, as in an ordinary pack>
//   <her material posts, if any: each line of them as the posts file has
//    it behind "; 素材|" (team_posts.hpp)>
//   ; 签名=<Ed25519 signature of every byte before this line: 128 lower-case hex digits>
//   ; 话术包结束
//
// The signature covers the team, the version and the key as well as the
// replies. Nothing may follow the last line: the pack is taken byte for byte.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>
#include <string_view>
#include <variant>

#include "host/text.hpp"
#include "library/library_file.hpp"
#include "library/reply_library.hpp"
#include "library/reply_packs.hpp"
#include "material/posts_file.hpp"
#include "team/team_key.hpp"

namespace team {

// A team of 2,000 replies takes a few hundred KiB; far beyond that is not a
// pack but a server that sends without end.
inline constexpr std::size_t kMaxTeamPackBytes = std::size_t{4} << 20;
inline constexpr std::size_t kMaxTeamNameBytes = 60;

struct TeamPackHeader {
    Text team; // not empty, one line, at most kMaxTeamNameBytes
    std::uint64_t version = 0;
};

// The pack of the groups and the posts, signed; nullopt when the header cannot be written
// (an empty, overlong or multi-line name, or version 0).
std::optional<std::string> team_pack_text(const TeamPackHeader& header, const SigningKey& key,
                                          const library::ReplyLibrary& library,
                                          std::span<const std::size_t> groups,
                                          const std::vector<material::Post>& posts = {});

struct TeamPack {
    Text team;
    std::uint64_t version = 0;
    PublicKey key{};
    library::StoredFile contents;
    std::vector<material::Post> posts; // their pictures by store name
};

// The pack's groups in their order, each reply as the upline's library
// shows it: her own replies and the built-in ones, edited or not, but not
// those she hid. A pack carries the texts of the built-ins she edited only,
// so the others come with their built-in texts.
std::vector<library::TeamGroup> shown_groups(const Text& team, const library::StoredFile& contents);

// The signer an agent trusts: the key of the team's packs she holds, or, on
// her first subscription, the fingerprint the upline gave her (as
// parse_fingerprint gives it). The key inside a pack is never trusted alone.
using ExpectedSigner = std::variant<PublicKey, Text>;

struct TeamTrust {
    ExpectedSigner signer;
    std::optional<std::uint64_t> held_version; // the version of the pack she holds
};

enum class TeamPackProblem {
    None,
    NotTeamPack,         // something else: a web page, an ordinary pack
    TooLarge,            // beyond kMaxTeamPackBytes
    Pack,                // cut, damaged, empty or not text: see pack_reading
    BadSignature,        // changed after signing
    OtherKey,            // signed by a key other than the one held
    FingerprintMismatch, // signed by a key other than the upline's fingerprint
    Replayed,            // older than the version held
};

struct TeamPackReading {
    TeamPack pack;
    TeamPackProblem problem = TeamPackProblem::None;
    library::PackReading pack_reading; // the pack reader's finding, for Pack
};

TeamPackReading read_team_pack(std::string_view data, const TeamTrust& trust);

// What the seller is told (GBK).
Text team_pack_problem_message(const TeamPackReading& reading);

} // namespace team
