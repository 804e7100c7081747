#include "team/team_pack.hpp"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "host/charset.hpp"
#include "library/library_store.hpp"
#include "library/library_texts.hpp"
#include "team/fingerprint.hpp"
#include "team/pack_posts.hpp"
#include "team/team_texts.hpp"

namespace team {

namespace {

constexpr std::string_view kLineBreak = "\r\n";

bool valid_team_name(std::string_view name)
{
    return !name.empty() && name.size() <= kMaxTeamNameBytes &&
           std::none_of(name.begin(), name.end(), [](char c) {
               const auto b = static_cast<unsigned char>(c);
               return b < 0x20 || b == 0x7F;
           });
}

// Decimal without sign or leading zero, 1 or more: one spelling per version.
std::optional<std::uint64_t> parse_version(std::string_view digits)
{
    if (digits.empty() || digits.front() == '0')
        return std::nullopt;
    std::uint64_t version = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), version);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return version;
}

// The lines of the pack one by one, each without its line break.
class LineReader {
public:
    explicit LineReader(std::string_view data) : data_(data) {}

    // The value of the next line when it begins with `start`, else nullopt.
    std::optional<std::string_view> value(const Text& start)
    {
        ++line_;
        const std::size_t end = data_.find(kLineBreak, position_);
        if (end == std::string_view::npos)
            return std::nullopt;
        const std::string_view line = data_.substr(position_, end - position_);
        position_ = end + kLineBreak.size();
        if (!line.starts_with(start))
            return std::nullopt;
        return line.substr(start.size());
    }

    std::size_t line() const { return line_; }

private:
    std::string_view data_;
    std::size_t position_ = 0;
    std::size_t line_ = 0;
};

std::size_t line_at(std::string_view data, std::size_t position)
{
    return 1 + static_cast<std::size_t>(std::count(data.begin(), data.begin() + position, '\n'));
}

TeamPackReading refused(TeamPackProblem problem)
{
    TeamPackReading reading;
    reading.problem = problem;
    return reading;
}

TeamPackReading damaged(std::size_t line)
{
    TeamPackReading reading;
    reading.problem = TeamPackProblem::Pack;
    reading.pack_reading.problem = library::PackProblem::Damaged;
    reading.pack_reading.line = line;
    return reading;
}

bool trusted(const ExpectedSigner& signer, const PublicKey& key, TeamPackProblem& problem)
{
    if (const auto* held = std::get_if<PublicKey>(&signer)) {
        problem = TeamPackProblem::OtherKey;
        return *held == key;
    }
    problem = TeamPackProblem::FingerprintMismatch;
    return std::get<Text>(signer) == fingerprint(key);
}

} // namespace

std::optional<std::string> team_pack_text(const TeamPackHeader& header, const SigningKey& key,
                                          const library::ReplyLibrary& library,
                                          std::span<const std::size_t> groups,
                                          const std::vector<material::Post>& posts)
{
    if (!valid_team_name(header.team) || header.version == 0)
        return std::nullopt;
    const std::string signed_part =
        gbk(library::kPackFirstLine) + std::string(kLineBreak) + gbk(kTeamLine) + header.team +
        std::string(kLineBreak) + gbk(kVersionLine) + std::to_string(header.version) +
        std::string(kLineBreak) + gbk(kKeyLine) + to_hex(key.public_key()) +
        std::string(kLineBreak) +
        library::stored_file_text(library, groups, library::StoredContent::TeamPack) +
        std::string(kLineBreak) + team_posts_lines(posts);
    return signed_part + gbk(kSignatureLine) + to_hex(key.sign(signed_part)) +
           std::string(kLineBreak) + gbk(library::kPackLastLine) + std::string(kLineBreak);
}

std::vector<library::TeamGroup> shown_groups(const Text& team, const library::StoredFile& contents)
{
    const library::ReplyLibrary replies = library::library_from(contents);
    std::vector<library::TeamGroup> groups;
    for (const library::StoredGroup& stored : contents.groups) {
        const std::optional<std::size_t> found = replies.find_group(stored.name);
        if (!found)
            continue;
        library::TeamGroup group{team, replies.groups()[*found].name, {}};
        for (const library::Reply& reply : replies.groups()[*found].replies)
            if (!reply.hidden)
                group.replies.push_back({reply.title, reply.text});
        groups.push_back(std::move(group));
    }
    return groups;
}

TeamPackReading read_team_pack(std::string_view data, const TeamTrust& trust)
{
    if (data.size() > kMaxTeamPackBytes)
        return refused(TeamPackProblem::TooLarge);
    const std::string lead =
        gbk(library::kPackFirstLine) + std::string(kLineBreak) + gbk(kTeamLine);
    if (!data.starts_with(lead) && !std::string_view(lead).starts_with(data))
        return refused(TeamPackProblem::NotTeamPack);
    library::PackReading pack = library::read_pack_data(data);
    if (pack.problem != library::PackProblem::None) {
        TeamPackReading reading = refused(TeamPackProblem::Pack);
        reading.pack_reading = std::move(pack);
        return reading;
    }

    LineReader lines(data);
    lines.value(gbk(library::kPackFirstLine));
    const std::optional<std::string_view> team = lines.value(gbk(kTeamLine));
    if (!team || !valid_team_name(*team))
        return damaged(lines.line());
    const std::optional<std::string_view> version_text = lines.value(gbk(kVersionLine));
    const std::optional<std::uint64_t> version =
        version_text ? parse_version(*version_text) : std::nullopt;
    if (!version)
        return damaged(lines.line());
    const std::optional<std::string_view> key_text = lines.value(gbk(kKeyLine));
    PublicKey key{};
    if (!key_text || !from_hex(*key_text, key))
        return damaged(lines.line());

    // The signature is the line before the last, and the last ends the data.
    const std::string ending =
        std::string(kLineBreak) + gbk(library::kPackLastLine) + std::string(kLineBreak);
    if (!data.ends_with(ending))
        return damaged(line_at(data, data.size()));
    const std::string_view before_ending = data.substr(0, data.size() - ending.size());
    const std::size_t break_before = before_ending.rfind(kLineBreak);
    if (break_before == std::string_view::npos)
        return damaged(line_at(data, before_ending.size()));
    const std::size_t signature_start = break_before + kLineBreak.size();
    const std::string_view signature_line = before_ending.substr(signature_start);
    const std::string signature_start_text = gbk(kSignatureLine);
    Signature signature{};
    if (!signature_line.starts_with(signature_start_text) ||
        !from_hex(signature_line.substr(signature_start_text.size()), signature))
        return damaged(line_at(data, signature_start));

    TeamPackProblem untrusted = TeamPackProblem::None;
    if (!trusted(trust.signer, key, untrusted))
        return refused(untrusted);
    if (!signature_matches(key, signature, data.substr(0, signature_start)))
        return refused(TeamPackProblem::BadSignature);
    if (trust.held_version && *version < *trust.held_version)
        return refused(TeamPackProblem::Replayed);
    std::optional<std::vector<material::Post>> posts =
        team_posts_in(data.substr(0, signature_start));
    if (!posts)
        return damaged(line_at(data, signature_start));
    return TeamPackReading{
        TeamPack{Text(*team), *version, key, std::move(pack.contents), std::move(*posts)},
        TeamPackProblem::None,
        {}};
}

Text team_pack_problem_message(const TeamPackReading& reading)
{
    switch (reading.problem) {
    case TeamPackProblem::None: break;
    case TeamPackProblem::NotTeamPack: return gbk(kNotTeamPackMessage);
    case TeamPackProblem::TooLarge: return gbk(kTooLargeMessage);
    // A cut or damaged download is no import the seller asked for: the pack
    // reader's "nothing imported" would say the wrong thing.
    case TeamPackProblem::Pack: return gbk(kTeamPackDamagedMessage);
    case TeamPackProblem::BadSignature: return gbk(kBadSignatureMessage);
    case TeamPackProblem::OtherKey: return gbk(kOtherKeyMessage);
    case TeamPackProblem::FingerprintMismatch: return gbk(kFingerprintMismatchMessage);
    case TeamPackProblem::Replayed: return gbk(kReplayedMessage);
    }
    return Text();
}

} // namespace team
