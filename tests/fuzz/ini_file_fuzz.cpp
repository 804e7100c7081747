// The settings file with arbitrary bytes in it: reading never fails or gives
// more than one line of at most 10239 bytes; writing a key makes it read back
// as the reading rules give it, keeps every other line, and leaves every other
// key reading as before.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/fuzz_input.hpp"
#include "host/charset.hpp"
#include "host/ini_file.hpp"

namespace {

constexpr std::size_t kMaxValueBytes = 10239;

// One folder per fuzzing process, on a memory file system where there is one
// (every write syncs the file to disk), named after the process. A process
// that crashes cannot remove its folder, so the next one removes the folders
// of processes that are gone.
const std::string& settings_file()
{
    static const std::string file = [] {
        namespace fs = std::filesystem;
        const fs::path base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        const std::string prefix = "ini-fuzz-";
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(base, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) != 0)
                continue;
            const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
            if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
                fs::remove_all(entry.path(), ec);
        }
        static fs::path folder;
        folder = base / (prefix + std::to_string(getpid()));
        fs::create_directories(folder, ec);
        if (ec)
            std::abort();
        std::atexit([] { std::filesystem::remove_all(folder); });
        return (folder / gbk("配置.ini")).string();
    }();
    return file;
}

void put_file(const Text& bytes)
{
    std::ofstream out(settings_file(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        std::abort();
}

Text file_bytes()
{
    std::ifstream in(settings_file(), std::ios::binary);
    return Text((std::istreambuf_iterator<char>(in)), {});
}

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

Text trimmed(Text s)
{
    while (!s.empty() && is_blank(s.back()))
        s.pop_back();
    std::size_t first = 0;
    while (first < s.size() && is_blank(s[first]))
        ++first;
    return s.substr(first);
}

// What reading gives for a value written as it is: one line, blanks around
// it and one pair of enclosing quotes removed, at most 10239 bytes, a longer
// value cut where no double-byte character is split.
Text expected_read_back(const Text& written)
{
    Text v = trimmed(written.substr(0, written.find_first_of(std::string_view("\r\n\0", 3))));
    if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0])
        v = v.substr(1, v.size() - 2);
    if (v.size() <= kMaxValueBytes)
        return v;
    std::size_t end = 0;
    for (std::size_t next = 0; next <= kMaxValueBytes;
         next += static_cast<unsigned char>(v[next]) >= 0x80 ? 2 : 1)
        end = next;
    return v.substr(0, end);
}

// Names match with Latin letters in either case; a double-byte character
// (lead byte 0x80 or more and the byte after it) only matches itself.
bool same_name(const Text& a, const Text& b)
{
    const Text x = trimmed(a), y = trimmed(b);
    if (x.size() != y.size())
        return false;
    auto upper = [](unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; };
    for (std::size_t i = 0; i < x.size(); ++i) {
        const auto c = static_cast<unsigned char>(x[i]);
        if (c >= 0x80) {
            if (x[i] != y[i] || (i + 1 < x.size() && x[i + 1] != y[i + 1]))
                return false;
            ++i;
        } else if (upper(c) != upper(static_cast<unsigned char>(y[i]))) {
            return false;
        }
    }
    return true;
}

// Lines of the file without their breaks (CR LF, LF or CR).
std::vector<Text> lines_of(const Text& data)
{
    std::vector<Text> lines;
    Text line;
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (data[i] == '\r' || data[i] == '\n') {
            if (data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n')
                ++i;
            lines.push_back(line);
            line.clear();
        } else {
            line += data[i];
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// The (section, key) pairs the file seems to hold, found without the reader:
// "[...]" lines and the names before '=' of the lines after them.
std::vector<std::pair<Text, Text>> names_in(const Text& data)
{
    std::vector<std::pair<Text, Text>> pairs;
    Text section;
    for (const Text& raw : lines_of(data)) {
        const Text line = trimmed(raw);
        const std::size_t close = line.rfind(']');
        if (!line.empty() && line[0] == '[' && close != Text::npos) {
            section = line.substr(1, close - 1);
        } else if (const std::size_t equals = line.find('='); equals != Text::npos) {
            pairs.emplace_back(section, line.substr(0, equals));
        }
        if (pairs.size() >= 24)
            break;
    }
    return pairs;
}

const std::vector<Text>& known_names()
{
    static const std::vector<Text> names = {
        "s",
        "S",
        "k",
        "K",
        " k\t",
        "a]b",
        "x",
        gbk("配置"),
        gbk("优惠代码"),
        gbk("日志助手配置"),
        gbk("日志版权信息"),
    };
    return names;
}

Text name_from(FuzzInput& in, bool* known)
{
    const int choice = in.small_int(0, 15);
    *known = choice < static_cast<int>(known_names().size());
    return *known ? known_names()[static_cast<std::size_t>(choice)] : in.text(8);
}

void check_read(const Text& value)
{
    if (value.size() > kMaxValueBytes ||
        value.find_first_of(std::string_view("\r\n\0", 3)) != Text::npos)
        std::abort();
}

// The file changed in one place only: at most one line replaced, and at most
// a section header and a key line added, every other line as it was.
void check_lines_kept(const Text& before, const Text& after)
{
    const std::vector<Text> old_lines = lines_of(before);
    const std::vector<Text> new_lines = lines_of(after);
    const std::size_t shorter = std::min(old_lines.size(), new_lines.size());
    std::size_t same_front = 0;
    while (same_front < shorter && old_lines[same_front] == new_lines[same_front])
        ++same_front;
    std::size_t same_back = 0;
    while (same_front + same_back < shorter && old_lines[old_lines.size() - 1 - same_back] ==
                                                   new_lines[new_lines.size() - 1 - same_back])
        ++same_back;
    const std::size_t removed = old_lines.size() - same_front - same_back;
    const std::size_t added = new_lines.size() - same_front - same_back;
    if (removed > 1 || added > 2)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    bool section_known = false, key_known = false;
    const Text section = name_from(in, &section_known);
    const Text key = name_from(in, &key_known);
    const bool long_value = in.flag();
    Text value = in.text(24);
    if (long_value) {
        const Text unit = value.empty() ? Text("v") : value;
        while (value.size() < kMaxValueBytes + 64)
            value += unit;
    }
    const bool no_file = in.flag();
    const Text file = in.rest();

    std::error_code ignored;
    std::filesystem::remove(settings_file(), ignored);
    if (!no_file)
        put_file(file);

    std::vector<std::pair<Text, Text>> probes = names_in(file);
    probes.emplace_back(section, key);
    probes.emplace_back(gbk("配置"), gbk("优惠代码"));
    std::vector<Text> before;
    for (const auto& [s, k] : probes) {
        before.push_back(ini_read(settings_file(), s, k));
        check_read(before.back());
    }

    const Text old_bytes = file_bytes();
    if (!ini_write(settings_file(), section, key, value)) {
        // Refused (a name that cannot stand in the file): nothing changes.
        if ((section_known && key_known) || file_bytes() != old_bytes)
            std::abort();
        return 0;
    }
    const Text new_bytes = file_bytes();
    check_lines_kept(old_bytes, new_bytes);

    for (std::size_t i = 0; i < probes.size(); ++i) {
        const auto& [s, k] = probes[i];
        const Text now = ini_read(settings_file(), s, k);
        check_read(now);
        const bool written = same_name(s, section) && same_name(k, key);
        if (now != (written ? expected_read_back(value) : before[i]))
            std::abort();
    }
    return 0;
}
