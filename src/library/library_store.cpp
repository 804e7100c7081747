#include "library/library_store.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <map>
#include <numeric>
#include <optional>
#include <vector>

#include "host/charset.hpp"
#include "host/file_access.hpp"
#include "host/file_store.hpp"
#include "library/library_encoding.hpp"
#include "library/library_merge.hpp"
#include "library/library_texts.hpp"
#include "settings/settings.hpp"

namespace library {

Text library_folder(HostServices& host)
{
    return folder_of(SettingsPath(host));
}

Text library_path(const Text& folder)
{
    return folder + "/" + Text(kLibraryFileName);
}

Text library_backup_path(const Text& folder)
{
    return library_path(folder) + ".bak";
}

Text unreadable_library_message(const Text& folder)
{
    return gbk(kLibraryUnreadableBefore) + from_desktop(library_path(folder)) +
           gbk(kLibraryUnreadableAfter);
}

namespace {

// The replies a group's order names, in that order: a button's reply wherever
// it is, an own reply of this group by its number (numbers without a reply are
// left out).
std::vector<ReplyId> ordered_replies(const ReplyLibrary& library, const StoredGroup& stored,
                                     const std::map<std::uint64_t, ReplyId>& by_number)
{
    std::vector<ReplyId> ids;
    for (const StoredGroup::OrderEntry& entry : stored.order) {
        if (!entry.control.empty())
            ids.push_back(library.find_builtin(entry.control)->id);
        else if (const auto own = by_number.find(entry.number); own != by_number.end())
            ids.push_back(own->second);
    }
    return ids;
}

} // namespace

ReplyLibrary library_from(const StoredFile& file)
{
    ReplyLibrary library;
    struct Ordered {
        std::size_t group;
        std::vector<ReplyId> replies;
    };
    std::vector<Ordered> orders;
    for (const StoredGroup& stored : file.groups) {
        std::optional<std::size_t> group = library.find_group(stored.name);
        if (!group)
            group = library.add_group(stored.name);
        for (const StoredBuiltin& builtin : stored.builtins) {
            const ReplyId id = library.find_builtin(builtin.control)->id;
            if (builtin.text)
                library.set_text(id, *builtin.text);
            if (builtin.copied)
                library.set_copied(id, *builtin.copied);
            library.set_hidden(id, builtin.hidden);
            library.set_last_used(id, builtin.last_used);
            library.set_imported(id, builtin.imported && library.edited(*library.find(id)));
        }
        if (!group)
            continue;
        std::map<std::uint64_t, ReplyId> by_number;
        for (const StoredReply& reply : stored.replies) {
            const std::optional<ReplyId> id = library.add_reply(*group, reply.title, reply.text);
            library.set_last_used(*id, reply.last_used);
            by_number.emplace(reply.number, *id);
            library.set_imported(*id, reply.imported);
        }
        orders.push_back({*group, ordered_replies(library, stored, by_number)});
    }
    // Once every reply is in: a group's order may take a button from a group
    // that comes later.
    for (const Ordered& order : orders)
        library.arrange(order.group, order.replies);
    return library;
}

namespace {

bool holds_replies(const StoredFile& file)
{
    return std::any_of(file.groups.begin(), file.groups.end(), [](const StoredGroup& group) {
        return !group.builtins.empty() || !group.replies.empty();
    });
}

// What can be read of the file: nothing when it is not a library at all
// (bytes of no text with no reply among them, or only lines not understood),
// since then it must stay as it is.
std::optional<StoredFile> read_library_file(std::string_view data)
{
    const std::optional<std::string> text = library_file_text(data);
    // A library of this program's with a line of junk in it: what parses.
    StoredFile file = parse_stored_file(text ? std::string_view(*text) : data);
    if (!text && !holds_replies(file))
        return std::nullopt;
    if (file.first_bad_line != 0 && file.groups.empty())
        return std::nullopt;
    return file;
}

} // namespace

LoadedLibrary load_library(const Text& folder)
{
    const Text path = library_path(folder);
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 && errno == ENOENT)
        return {};
    const std::optional<std::string> data = read_stored_file(path);
    const std::optional<StoredFile> file = data ? read_library_file(*data) : std::nullopt;
    if (!file)
        return {ReplyLibrary(), LibraryFileState::Unreadable};
    return {library_from(*file), LibraryFileState::Loaded};
}

std::string library_file_contents(const ReplyLibrary& library)
{
    std::vector<std::size_t> every_group(library.groups().size());
    std::iota(every_group.begin(), every_group.end(), std::size_t{0});
    return stored_file_text(library, every_group, StoredContent::Library);
}

namespace {

// The file as this program writes it: the same bytes come out of what it says.
bool written_by_the_program(std::string_view data)
{
    return data == library_file_contents(library_from(parse_stored_file(data)));
}

// Saves through a read of the file under its folder's lock: `edit` gets the
// library the file holds now (nothing when there is no file: it was never
// written, or removed by hand) and gives the
// one to write. A file that cannot be read is never saved over; one the
// program did not write is copied to the backup first. Nothing is written
// once `stop` is asked for.
bool save_over_file(const Text& folder,
                    const std::function<ReplyLibrary(std::optional<ReplyLibrary>)>& edit,
                    const std::stop_token& stop = {})
{
    // The user's folder of an installed copy is made by the first save.
    make_folders(folder);
    const Text path = library_path(folder);
    const std::optional<std::string> before = read_stored_file(path);
    const bool ours_before = before && written_by_the_program(*before);
    const bool backed_up = before && !ours_before && read_library_file(*before) &&
                           replace_stored_file(library_backup_path(folder), *before);
    bool refused = false;
    const bool saved =
        change_stored_file(path, [&](std::string_view data) -> std::optional<std::string> {
            const std::optional<StoredFile> file = read_library_file(data);
            // Usually the file is as it was read just before: it is not weighed twice.
            const bool same_as_before = before && data == *before;
            const bool kept = data.empty() || (same_as_before && (ours_before || backed_up)) ||
                              (!same_as_before && written_by_the_program(data));
            if (!file || !kept || stop.stop_requested()) {
                refused = true;
                return std::nullopt;
            }
            struct stat st {};
            const bool exists = stat(path.c_str(), &st) == 0;
            std::string contents = library_file_contents(
                edit(exists ? std::optional<ReplyLibrary>(library_from(*file)) : std::nullopt));
            // The last moment before the file is written.
            refused = stop.stop_requested();
            return refused ? std::nullopt : std::optional(std::move(contents));
        });
    return saved && !refused;
}

} // namespace

bool save_library(const Text& folder, const ReplyLibrary& library)
{
    return save_over_file(folder, [&](const std::optional<ReplyLibrary>&) { return library; });
}

bool save_library_changes(const Text& folder, const ReplyLibrary& base, ReplyLibrary& library,
                          const std::stop_token& stop)
{
    std::optional<ReplyLibrary> saved;
    const bool ok = save_over_file(
        folder,
        [&](const std::optional<ReplyLibrary>& now) {
            // No file: nothing saved by another copy to keep.
            saved = now ? merged_library(base, library, *now) : library;
            return *saved;
        },
        stop);
    if (ok && saved)
        library = std::move(*saved);
    return ok;
}

} // namespace library
