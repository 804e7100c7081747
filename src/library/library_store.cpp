#include "library/library_store.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <map>
#include <numeric>
#include <optional>
#include <vector>

#include "host/file_access.hpp"
#include "host/file_store.hpp"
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
        for (std::size_t index = 0; index < order.replies.size(); ++index)
            library.move_reply(order.replies[index], order.group, index);
    return library;
}

LoadedLibrary load_library(const Text& folder)
{
    const Text path = library_path(folder);
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 && errno == ENOENT)
        return {};
    const std::optional<std::string> data = read_stored_file(path);
    if (!data)
        return {ReplyLibrary(), LibraryFileState::Unreadable};
    return {library_from(parse_stored_file(*data)), LibraryFileState::Loaded};
}

bool save_library(const Text& folder, const ReplyLibrary& library)
{
    std::vector<std::size_t> every_group(library.groups().size());
    std::iota(every_group.begin(), every_group.end(), std::size_t{0});
    const std::string text = stored_file_text(library, every_group, StoredContent::Library);
    // The user's folder of an installed copy is made by the first save.
    make_folders(folder);
    // Through a read of the file, so that a file that cannot be read is never
    // saved over.
    return update_stored_file(library_path(folder),
                              [&text](std::string_view) { return std::string(text); });
}

} // namespace library
