#include "host/ini_file.hpp"

#include <optional>
#include <string_view>
#include <vector>

#include "host/file_store.hpp"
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

struct Line {
    std::size_t begin; // content is [begin, end)
    std::size_t end;
    std::size_t next; // the line break is [end, next)
};

// Lines end at CR LF, LF or CR; the last line may have no break.
std::vector<Line> split_lines(std::string_view data)
{
    std::vector<Line> lines;
    std::size_t at = 0;
    while (at < data.size()) {
        const std::size_t end = data.find_first_of("\r\n", at);
        if (end == std::string_view::npos) {
            lines.push_back({at, data.size(), data.size()});
            break;
        }
        std::size_t next = end + 1;
        if (data[end] == '\r' && next < data.size() && data[next] == '\n')
            ++next;
        lines.push_back({at, end, next});
        at = next;
    }
    return lines;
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
Place locate(std::string_view data, const std::vector<Line>& lines, std::string_view section,
             std::string_view key)
{
    Place place;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = data.substr(lines[i].begin, lines[i].end - lines[i].begin);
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
    const std::vector<Line> lines = split_lines(*data);
    const Place place = locate(*data, lines, section_name, key_name);
    if (!place.key_found)
        return Text();

    const Line& line = lines[place.key_line];
    std::string_view value = trim_ini_blanks(
        key_of(std::string_view(*data).substr(line.begin, line.end - line.begin))->value);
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
    const std::string_view section_name = trim_ini_blanks(section);
    const std::string_view key_name = trim_ini_blanks(key);
    if (file.empty() || section_name.empty() || key_name.empty() || has_zero(file) ||
        has_zero(section_name) || has_zero(key_name) ||
        section_name.find_first_of("\r\n") != std::string_view::npos ||
        key_name.find_first_of("\r\n=") != std::string_view::npos || key_name.front() == ';' ||
        key_name.front() == '#' || key_name.front() == '[')
        return false;
    // A value is one line: a raw line break would add lines to the file.
    std::string_view stored = value;
    stored = stored.substr(0, stored.find_first_of(std::string_view("\r\n\0", 3)));

    std::string entry;
    entry.reserve(key_name.size() + 1 + stored.size());
    entry.append(key_name).append("=").append(stored);

    return update_stored_file(file, [&](std::string_view data) {
        std::string updated;
        updated.reserve(data.size() + entry.size() + section_name.size() + 8);
        const std::vector<Line> lines = split_lines(data);
        const Place place = locate(data, lines, section_name, key_name);
        if (place.key_found) {
            const Line& line = lines[place.key_line];
            updated.append(data.substr(0, line.begin)).append(entry).append(data.substr(line.end));
        } else if (place.section_found) {
            const Line& line = lines[place.last_filled];
            updated.append(data.substr(0, line.next));
            if (line.next == line.end) // the file ended without a line break
                updated.append("\r\n");
            updated.append(entry).append("\r\n").append(data.substr(line.next));
        } else {
            updated = data;
            if (!updated.empty() && updated.back() != '\n' && updated.back() != '\r')
                updated.append("\r\n");
            updated.append("[").append(section_name).append("]\r\n").append(entry).append("\r\n");
        }
        return updated;
    });
}
