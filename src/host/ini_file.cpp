#include "host/ini_file.hpp"

#include <optional>
#include <string_view>
#include <vector>

#include "host/charset.hpp"
#include "host/file_store.hpp"
#include "host/text_lines.hpp"
#include "host/text_functions.hpp"

namespace {

// Latin letters compared without case; the second byte of a double-byte
// character is taken as it is, so two different characters never match. A
// name may end in the first half of a character, which matches only itself.
bool names_equal(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto x = static_cast<unsigned char>(a[i]);
        auto y = static_cast<unsigned char>(b[i]);
        if (x >= 0x80) {
            if (x != y || (i + 1 < a.size() && a[i + 1] != b[i + 1]))
                return false;
            ++i;
            continue;
        }
        if (x >= 'a' && x <= 'z')
            x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z')
            y = static_cast<unsigned char>(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

// The name of a "[name]" line (up to its last ']'), or nothing.
std::optional<std::string_view> section_of(std::string_view line)
{
    line = trim_ini_blanks(line);
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    const std::size_t close = line.rfind(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return trim_ini_blanks(line.substr(1, close - 1));
}

struct KeyLine {
    std::string_view key;
    std::string_view value; // everything after the first '=', untrimmed
};

std::optional<KeyLine> key_of(std::string_view line)
{
    line = trim_ini_blanks(line);
    if (line.empty() || line.front() == ';' || line.front() == '#')
        return std::nullopt;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    return KeyLine{trim_ini_blanks(line.substr(0, equals)), line.substr(equals + 1)};
}

// Where a key stands in the file, or would go.
struct Place {
    bool section_found = false;
    std::size_t key_line = 0; // valid when key_found
    bool key_found = false;
    std::size_t last_filled = 0; // last non-blank line of the section (its header at least)
};

// Only the first section of the name counts, and in it the first line of the key.
Place locate(std::string_view data, const std::vector<TextLine>& lines, std::string_view section,
             std::string_view key)
{
    Place place;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i].in(data);
        if (auto name = section_of(line)) {
            if (place.section_found)
                break; // the section ends at the next header
            if (names_equal(*name, section)) {
                place.section_found = true;
                place.last_filled = i;
            }
            continue;
        }
        if (!place.section_found)
            continue;
        if (!trim_ini_blanks(line).empty())
            place.last_filled = i;
        if (auto entry = key_of(line); entry && names_equal(entry->key, key)) {
            place.key_found = true;
            place.key_line = i;
            return place;
        }
    }
    return place;
}

bool has_zero(std::string_view s)
{
    return s.find('\0') != std::string_view::npos;
}

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The file's lines in the program's characters. A text editor may save the
// file as UTF-8 behind a byte order mark: such a file is read and edited in
// the program's characters (GB18030, so every character comes back) and
// written back as UTF-8 behind its mark, as the editor left it. A mark in
// front of text that is not UTF-8 is only stepped over, and kept.
struct FileText {
    std::string_view mark; // the bytes before the first line
    bool utf8 = false;
    std::string text;
};

std::string convert(std::string_view text, std::string_view from, std::string_view to)
{
    const Bytes converted = convert_encoding(Bytes(text.begin(), text.end()), from, to);
    return {converted.begin(), converted.end()};
}

FileText text_of(std::string_view data)
{
    if (!data.starts_with(kUtf8Mark))
        return {{}, false, std::string(data)};
    const std::string_view body = data.substr(kUtf8Mark.size());
    std::string text = convert(body, "UTF-8", "GB18030");
    if (text.empty() == body.empty())
        return {kUtf8Mark, true, std::move(text)};
    return {kUtf8Mark, false, std::string(body)};
}

// The file's bytes for the edited text; nothing when the text cannot be
// written in the file's characters.
std::optional<std::string> bytes_of(const FileText& file, std::string_view text)
{
    if (!file.utf8)
        return std::string(file.mark).append(text);
    const std::string body = convert(text, "GB18030", "UTF-8");
    if (body.empty() != text.empty())
        return std::nullopt;
    return std::string(file.mark).append(body);
}

// An entry as it goes into the file.
struct KeyEntry {
    std::string_view section;
    std::string_view key;
    std::string line; // key=value
    bool only_when_missing;
    bool remove;
};

// Nothing when a name cannot stand in the file.
std::optional<KeyEntry> key_entry(const IniEntry& entry)
{
    const std::string_view section_name = trim_ini_blanks(entry.section);
    const std::string_view key_name = trim_ini_blanks(entry.key);
    if (section_name.empty() || key_name.empty() || has_zero(section_name) || has_zero(key_name) ||
        section_name.find_first_of("\r\n") != std::string_view::npos ||
        key_name.find_first_of("\r\n=") != std::string_view::npos || key_name.front() == ';' ||
        key_name.front() == '#' || key_name.front() == '[')
        return std::nullopt;
    // A value is one line: a raw line break would add lines to the file.
    std::string_view stored = entry.value;
    stored = stored.substr(0, stored.find_first_of(std::string_view("\r\n\0", 3)));

    std::string line;
    line.reserve(key_name.size() + 1 + stored.size());
    line.append(key_name).append("=").append(stored);
    return KeyEntry{section_name, key_name, std::move(line), entry.only_when_missing, entry.remove};
}

// The text with the entry stored in it, every other line kept.
std::string with_entry(std::string_view data, const KeyEntry& entry)
{
    std::string updated;
    const std::vector<TextLine> lines = split_lines(data);
    const Place place = locate(data, lines, entry.section, entry.key);
    if (place.key_found && entry.only_when_missing)
        return std::string(data);
    if (entry.remove) {
        if (!place.key_found)
            return std::string(data);
        const TextLine& line = lines[place.key_line];
        return std::string(data.substr(0, line.begin)).append(data.substr(line.next));
    }
    updated.reserve(data.size() + entry.line.size() + entry.section.size() + 8);
    if (place.key_found) {
        const TextLine& line = lines[place.key_line];
        updated.append(data.substr(0, line.begin)).append(entry.line).append(data.substr(line.end));
    } else if (place.section_found) {
        const TextLine& line = lines[place.last_filled];
        updated.append(data.substr(0, line.next));
        if (!line.ended()) // the file ended without a line break
            updated.append("\r\n");
        updated.append(entry.line).append("\r\n").append(data.substr(line.next));
    } else {
        updated = data;
        if (!updated.empty() && updated.back() != '\n' && updated.back() != '\r')
            updated.append("\r\n");
        updated.append("[").append(entry.section).append("]\r\n").append(entry.line).append("\r\n");
    }
    return updated;
}

} // namespace

std::string_view trim_ini_blanks(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

Text ini_read(const Text& file, const Text& section, const Text& key)
{
    const std::string_view section_name = trim_ini_blanks(section);
    const std::string_view key_name = trim_ini_blanks(key);
    if (file.empty() || section_name.empty() || key_name.empty() || has_zero(file))
        return Text();
    const std::optional<std::string> data = read_stored_file(file);
    if (!data)
        return Text();
    const std::string text = text_of(*data).text;
    const std::vector<TextLine> lines = split_lines(text);
    const Place place = locate(text, lines, section_name, key_name);
    if (!place.key_found)
        return Text();

    const TextLine& line = lines[place.key_line];
    std::string_view value = trim_ini_blanks(key_of(line.in(text))->value);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    // A zero byte would end the value in the reader's buffer.
    value = value.substr(0, value.find('\0'));
    // A longer value is cut between two characters, so that writing it back
    // stores valid GBK.
    return Text(whole_characters_within(value, kMaxIniValueBytes));
}

bool ini_write(const Text& file, const Text& section, const Text& key, const Text& value)
{
    return ini_write_all(file, {{section, key, value}});
}

bool ini_write_all(const Text& file, const std::vector<IniEntry>& entries)
{
    if (file.empty() || has_zero(file))
        return false;
    std::vector<KeyEntry> lines;
    lines.reserve(entries.size());
    for (const IniEntry& entry : entries) {
        std::optional<KeyEntry> line = key_entry(entry);
        if (!line)
            return false;
        lines.push_back(std::move(*line));
    }
    bool unwritable = false;
    const bool updated = update_stored_file(file, [&](std::string_view data) {
        const FileText original = text_of(data);
        std::string text = original.text;
        for (const KeyEntry& line : lines)
            text = with_entry(text, line);
        std::optional<std::string> bytes = bytes_of(original, text);
        if (!bytes) {
            unwritable = true;
            return std::string(data);
        }
        return std::move(*bytes);
    });
    return updated && !unwritable;
}
