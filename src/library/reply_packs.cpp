#include "library/reply_packs.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>

#include "host/charset.hpp"
#include "host/file_store.hpp"
#include "host/ini_file.hpp"
#include "host/text_lines.hpp"
#include "host/text_functions.hpp"
#include "library/library_texts.hpp"

namespace library {

namespace {

bool only_blank(std::string_view data)
{
    return data.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Control bytes other than tab and line breaks, or bytes that do not form
// characters: not a text file, or not one in the program's character set.
bool binary(std::string_view data)
{
    const bool control = std::any_of(data.begin(), data.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return (b < 0x20 && b != '\t' && b != '\r' && b != '\n') || b == 0x7F;
    });
    return control || convert_encoding(to_bytes(Text(data)), "GB18030", "UTF-8").empty();
}

// The number of the line where the pack breaks off, or 0 when it is whole:
// a pack that begins with its first line must end with its last one; an
// earlier pack must end with a line break.
std::size_t cut_at(std::string_view data)
{
    const std::vector<TextLine> lines = split_lines(data);
    if (lines.empty())
        return 0;
    if (lines.front().in(data) != gbk(kPackFirstLine))
        return lines.back().ended() ? 0 : lines.size();
    std::size_t last = lines.size();
    while (last > 1 && trim_ini_blanks(lines[last - 1].in(data)).empty())
        --last;
    return lines[last - 1].in(data) == gbk(kPackLastLine) ? 0 : last;
}

PackReading problem(PackProblem problem, std::size_t line = 0)
{
    return PackReading{{}, problem, line};
}

// The seller's own replies of a group by title (the first of each title),
// so that weighing a large pack looks each reply up once.
std::unordered_map<std::string_view, const Reply*> own_replies_by_title(const ReplyGroup& group)
{
    std::unordered_map<std::string_view, const Reply*> by_title;
    for (const Reply& reply : group.replies)
        if (!reply.builtin())
            by_title.emplace(reply.title, &reply);
    return by_title;
}

void plan_builtin(const ReplyLibrary& library, const StoredBuiltin& incoming, ImportPlan& plan)
{
    const Reply* reply = library.find_builtin(incoming.control);
    if (!incoming.text && !incoming.copied)
        return;
    if (incoming.text.value_or(reply->text) == reply->text &&
        incoming.copied.value_or(reply->copied) == reply->copied) {
        ++plan.unchanged;
        return;
    }
    plan.replacements.push_back(
        {reply->id, incoming.text, incoming.copied, library.edited(*reply) && !reply->imported});
}

} // namespace

bool export_pack(const Text& path, const ReplyLibrary& library, std::span<const std::size_t> groups)
{
    const std::string text = gbk(kPackFirstLine) + "\r\n" +
                             stored_file_text(library, groups, StoredContent::Pack) + "\r\n" +
                             gbk(kPackLastLine) + "\r\n";
    return replace_stored_file(path, text);
}

PackReading read_pack(const Text& path)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return problem(PackProblem::Unreadable);
    if (static_cast<std::size_t>(st.st_size) > kMaxStoredFileBytes)
        return problem(PackProblem::TooLarge);
    const std::optional<std::string> data = read_stored_file(path);
    if (!data)
        return problem(PackProblem::Unreadable);
    return read_pack_data(*data);
}

PackReading read_pack_data(std::string_view data)
{
    if (data.size() > kMaxStoredFileBytes)
        return problem(PackProblem::TooLarge);
    if (only_blank(data))
        return problem(PackProblem::Empty);
    // A pack of this version cut inside a character is cut rather than binary.
    const std::size_t cut = cut_at(data);
    if (cut != 0 && data.starts_with(gbk(kPackFirstLine)))
        return problem(PackProblem::Cut, cut);
    if (binary(data))
        return problem(PackProblem::Binary);
    if (cut != 0)
        return problem(PackProblem::Cut, cut);
    StoredFile contents = parse_stored_file(data);
    if (contents.first_bad_line != 0)
        return problem(PackProblem::Damaged, contents.first_bad_line);
    if (contents.groups.empty())
        return problem(PackProblem::Empty);
    return PackReading{std::move(contents), PackProblem::None, 0};
}

Text pack_problem_message(const PackReading& reading)
{
    switch (reading.problem) {
    case PackProblem::None: break;
    case PackProblem::Unreadable: return gbk(kPackUnreadableMessage);
    case PackProblem::TooLarge: return gbk(kPackTooLargeMessage);
    case PackProblem::Empty: return gbk(kPackEmptyMessage);
    case PackProblem::Binary: return gbk(kPackBinaryMessage);
    case PackProblem::Damaged:
        return gbk(kPackDamagedMessageBefore) + std::to_string(reading.line) +
               gbk(kPackDamagedMessageAfter);
    case PackProblem::Cut:
        return gbk(kPackCutMessageBefore) + std::to_string(reading.line) +
               gbk(kPackCutMessageAfter);
    }
    return Text();
}

bool ImportPlan::replaces_edited() const
{
    return std::any_of(replacements.begin(), replacements.end(),
                       [](const PlannedReplacement& r) { return r.seller_edited; });
}

ImportPlan plan_import(const ReplyLibrary& library, const StoredFile& pack)
{
    ImportPlan plan;
    for (const StoredGroup& group : pack.groups) {
        for (const StoredBuiltin& builtin : group.builtins)
            plan_builtin(library, builtin, plan);
        const std::optional<std::size_t> existing = library.find_group(group.name);
        if (!existing)
            plan.new_groups.push_back(group.name);
        const auto own = existing ? own_replies_by_title(library.groups()[*existing])
                                  : std::unordered_map<std::string_view, const Reply*>();
        for (const StoredReply& incoming : group.replies) {
            const auto found = own.find(incoming.title);
            const Reply* reply = found == own.end() ? nullptr : found->second;
            if (!reply)
                plan.additions.push_back({group.name, incoming.title, incoming.text});
            else if (reply->text == incoming.text)
                ++plan.unchanged;
            else
                plan.replacements.push_back(
                    {reply->id, incoming.text, std::nullopt, !reply->imported});
        }
    }
    return plan;
}

void apply_import(ReplyLibrary& library, const ImportPlan& plan, bool replace_edited)
{
    for (const Text& name : plan.new_groups)
        library.add_group(name);
    // Additions come group by group: each group is looked for once.
    std::optional<Text> name;
    std::optional<std::size_t> group;
    for (const PlannedAddition& addition : plan.additions) {
        if (addition.group != name) {
            name = addition.group;
            group = library.find_group(addition.group);
        }
        if (const std::optional<ReplyId> id =
                group ? library.add_reply(*group, addition.title, addition.text) : std::nullopt)
            library.set_imported(*id, true);
    }
    for (const PlannedReplacement& replacement : plan.replacements) {
        if (replacement.seller_edited && !replace_edited)
            continue;
        if (replacement.text)
            library.set_text(replacement.target, *replacement.text);
        if (replacement.copied)
            library.set_copied(replacement.target, *replacement.copied);
        library.set_imported(replacement.target, true);
    }
}

} // namespace library
