#include "library/library_file.hpp"

#include <charconv>
#include <map>

#include "settings/settings.hpp"
#include "host/charset.hpp"
#include "host/ini_file.hpp"
#include "host/text_functions.hpp"
#include "library/library_texts.hpp"

namespace library {

Text read_value(std::string_view stored)
{
    stored = trim_ini_blanks(stored);
    if (stored.size() >= 2 && (stored.front() == '"' || stored.front() == '\'') &&
        stored.back() == stored.front())
        stored = stored.substr(1, stored.size() - 2);
    return decode_multiline_value(Text(stored));
}

Text stored_value(const Text& value)
{
    Text stored = encode_multiline_value(value);
    if (read_value(stored) == value)
        return stored;
    // Blanks at an end, or quotes around it, that reading would drop.
    return '"' + stored + '"';
}

namespace {

// The built-in reply of a button named as in the file (GBK).
const ReplyEntry* builtin_entry(std::string_view control)
{
    static const std::map<Text, const ReplyEntry*, std::less<>> entries = [] {
        std::map<Text, const ReplyEntry*, std::less<>> all;
        for (std::span<const ReplyEntry> set : reply_sets())
            for (const ReplyEntry& entry : set)
                all.emplace(gbk(entry.control), &entry);
        return all;
    }();
    const auto found = entries.find(control);
    return found == entries.end() ? nullptr : found->second;
}

// One numbered own reply while its section is read.
struct NumberedReply {
    std::optional<Text> title;
    std::optional<Text> text;
    std::optional<std::uint64_t> last_used;
    std::optional<bool> imported;
    std::size_t line = 0; // of its first key
};

class Parser {
public:
    explicit Parser(std::string_view data) : data_(data) {}

    StoredFile parse()
    {
        std::size_t at = 0;
        std::size_t line = 0;
        while (at < data_.size()) {
            std::size_t end = data_.find_first_of("\r\n", at);
            if (end == std::string_view::npos)
                end = data_.size();
            read_line(trim_ini_blanks(data_.substr(at, end - at)), ++line);
            // Lines end at CR LF, LF or CR.
            at = end + (data_.substr(end, 2) == "\r\n" ? 2 : 1);
        }
        end_section();
        return std::move(file_);
    }

private:
    void bad(std::size_t line)
    {
        if (file_.first_bad_line == 0 || line < file_.first_bad_line)
            file_.first_bad_line = line;
    }

    void read_line(std::string_view line, std::size_t number)
    {
        if (line.empty() || line.front() == ';' || line.front() == '#')
            return;
        if (line.front() == '[') {
            end_section();
            const std::size_t close = line.rfind(']');
            const Text name = close == std::string_view::npos
                                  ? Text()
                                  : group_name(Text(line.substr(1, close - 1)));
            if (name.empty())
                bad(number);
            else
                open_group(name);
            return;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || !group_) {
            bad(number);
            return;
        }
        if (!read_key(trim_ini_blanks(line.substr(0, equals)), line.substr(equals + 1), number))
            bad(number);
    }

    void open_group(const Text& name)
    {
        for (std::size_t g = 0; g < file_.groups.size(); ++g) {
            if (name.size() == file_.groups[g].name.size() &&
                find_text(file_.groups[g].name, name, 1, true) == 1) {
                group_ = g;
                return;
            }
        }
        file_.groups.push_back(StoredGroup{name, {}, {}, {}});
        group_ = file_.groups.size() - 1;
    }

    // False for a key that is not known, or known and already given.
    bool read_key(std::string_view key, std::string_view value, std::size_t line)
    {
        static const Text kTitle = gbk(kTitleKey);
        static const Text kText = gbk(kTextKey);
        static const Text kUsed = gbk(kUsedKey);
        static const Text kImported = gbk(kImportedKey);
        if (key == gbk(kOrderKey))
            return read_order(read_value(value));
        for (const Text* prefix : {&kTitle, &kText, &kUsed, &kImported}) {
            if (!key.starts_with(*prefix))
                continue;
            const std::optional<std::uint64_t> number = number_of(key.substr(prefix->size()));
            if (!number)
                return false;
            NumberedReply& reply = numbered_[*number];
            if (reply.line == 0)
                reply.line = line;
            if (prefix == &kImported) {
                if (reply.imported)
                    return false;
                reply.imported = read_value(value) == kImportedValue;
                return true;
            }
            if (prefix == &kUsed) {
                const std::optional<std::uint64_t> stamp = number_of(trim_ini_blanks(value));
                if (reply.last_used || !stamp)
                    return false;
                reply.last_used = stamp;
                return true;
            }
            std::optional<Text>& slot = prefix == &kTitle ? reply.title : reply.text;
            if (slot)
                return false;
            slot = read_value(value);
            return true;
        }
        return read_builtin_key(key, value);
    }

    // False when the group's order was given already or names something
    // that is neither a button nor a number (the rest is kept).
    bool read_order(const Text& value)
    {
        std::vector<StoredGroup::OrderEntry>& order = file_.groups[*group_].order;
        if (!order.empty())
            return false;
        bool understood = true;
        for (std::size_t at = 0; at <= value.size();) {
            const std::size_t end = std::min(value.find(kOrderSeparator, at), value.size());
            const std::string_view entry =
                trim_ini_blanks(std::string_view(value).substr(at, end - at));
            if (const std::optional<std::uint64_t> number = number_of(entry))
                order.push_back({{}, *number});
            else if (const ReplyEntry* button = builtin_entry(entry))
                order.push_back({button->control, 0});
            else
                understood = false;
            at = end + 1;
        }
        return understood;
    }

    bool read_builtin_key(std::string_view key, std::string_view value)
    {
        static const Text kCopied = gbk(kCopiedSuffix);
        static const Text kHidden = gbk(kHiddenSuffix);
        static const Text kUsed = gbk(kUsedSuffix);
        static const Text kImported = gbk(kImportedSuffix);
        const Text* suffix = nullptr;
        for (const Text* known : {&kCopied, &kHidden, &kUsed, &kImported})
            if (key.ends_with(*known))
                suffix = known;
        const ReplyEntry* entry =
            builtin_entry(suffix ? key.substr(0, key.size() - suffix->size()) : key);
        if (!entry)
            return false;
        StoredBuiltin& builtin = builtin_of(*entry);
        if (!suffix || suffix == &kCopied) {
            std::optional<Text>& slot = suffix ? builtin.copied : builtin.text;
            if (slot || (suffix && entry->action != TextAction::NoticeThenCopy))
                return false;
            slot = read_value(value);
            return true;
        }
        if (suffix == &kHidden) {
            builtin.hidden = read_value(value) == kHiddenValue;
            return true;
        }
        if (suffix == &kImported) {
            builtin.imported = read_value(value) == kImportedValue;
            return true;
        }
        const std::optional<std::uint64_t> stamp = number_of(trim_ini_blanks(value));
        if (!stamp || builtin.last_used)
            return false;
        builtin.last_used = *stamp;
        return true;
    }

    // A button's values, wherever in the file they stand, go to one entry.
    StoredBuiltin& builtin_of(const ReplyEntry& entry)
    {
        const auto [place, added] = builtins_.try_emplace(entry.control, *group_, 0);
        std::vector<StoredBuiltin>& list = file_.groups[place->second.first].builtins;
        if (added) {
            list.push_back(StoredBuiltin{entry.control, {}, {}, false, 0, false});
            place->second.second = list.size() - 1;
        }
        return list[place->second.second];
    }

    void end_section()
    {
        if (group_) {
            for (auto& [number, reply] : numbered_) {
                if (!reply.title || !reply.text)
                    bad(reply.line); // kept all the same, with what it has
                file_.groups[*group_].replies.push_back(StoredReply{
                    reply.title.value_or(Text()), reply.text.value_or(Text()),
                    reply.last_used.value_or(0), number, reply.imported.value_or(false)});
            }
        }
        numbered_.clear();
        group_.reset();
    }

    std::string_view data_;
    StoredFile file_;
    std::optional<std::size_t> group_;
    std::map<std::uint64_t, NumberedReply> numbered_;
    // Where each button's entry is: group and position in its list.
    std::map<std::string_view, std::pair<std::size_t, std::size_t>> builtins_;
};

void append_line(std::string& out, std::string_view key, std::string_view suffix, const Text& value)
{
    out.append(key).append(suffix).append("=").append(value).append("\r\n");
}

} // namespace

std::optional<std::uint64_t> number_of(std::string_view digits)
{
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return number;
}

StoredFile parse_stored_file(std::string_view data)
{
    return Parser(data).parse();
}

std::string stored_file_text(const ReplyLibrary& library, std::span<const std::size_t> groups,
                             StoredContent content)
{
    const bool everything = content == StoredContent::Library;
    std::string out;
    for (const std::size_t g : groups) {
        if (g >= library.groups().size())
            continue;
        const ReplyGroup& group = library.groups()[g];
        std::string lines;
        std::uint64_t number = 0;
        Text order;
        const auto add_to_order = [&order](std::string_view entry) {
            order.append(order.empty() ? "" : std::string(1, kOrderSeparator)).append(entry);
        };
        for (const Reply& reply : group.replies) {
            if (reply.builtin()) {
                const Text key = gbk(reply.control);
                add_to_order(key);
                if (library.edited(reply)) {
                    append_line(lines, key, "", stored_value(reply.text));
                    if (reply.action == TextAction::NoticeThenCopy)
                        append_line(lines, key, gbk(kCopiedSuffix), stored_value(reply.copied));
                    if (everything && reply.imported)
                        append_line(lines, key, gbk(kImportedSuffix), gbk(kImportedValue));
                }
                if ((everything || content == StoredContent::TeamPack) && reply.hidden)
                    append_line(lines, key, gbk(kHiddenSuffix), gbk(kHiddenValue));
                if (everything && reply.last_used)
                    append_line(lines, key, gbk(kUsedSuffix), std::to_string(reply.last_used));
                continue;
            }
            const std::string n = std::to_string(++number);
            add_to_order(n);
            append_line(lines, gbk(kTitleKey), n, stored_value(reply.title));
            append_line(lines, gbk(kTextKey), n, stored_value(reply.text));
            if (everything && reply.last_used)
                append_line(lines, gbk(kUsedKey), n, std::to_string(reply.last_used));
            if (everything && reply.imported)
                append_line(lines, gbk(kImportedKey), n, gbk(kImportedValue));
        }
        if (everything && !in_first_order(group))
            append_line(lines, gbk(kOrderKey), "", order);
        if (everything && group.builtin() && lines.empty())
            continue;
        if (!out.empty())
            out.append("\r\n");
        out.append("[").append(group.name).append("]\r\n").append(lines);
    }
    return out;
}

} // namespace library
