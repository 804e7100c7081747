#include "host/ini_file.hpp"

#include "host/file_access.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// The reader's buffer holds 10240 bytes with the terminating zero.
constexpr std::size_t kMaxValueBytes = 10239;

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && is_blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back()))
        s.remove_suffix(1);
    return s;
}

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
    std::size_t begin;  // content is [begin, end)
    std::size_t end;
    std::size_t next;   // the line break is [end, next)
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
    line = trim(line);
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    const std::size_t close = line.rfind(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return trim(line.substr(1, close - 1));
}

struct KeyLine {
    std::string_view key;
    std::string_view value;  // everything after the first '=', untrimmed
};

std::optional<KeyLine> key_of(std::string_view line)
{
    line = trim(line);
    if (line.empty() || line.front() == ';' || line.front() == '#')
        return std::nullopt;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    return KeyLine{trim(line.substr(0, equals)), line.substr(equals + 1)};
}

// Where a key stands in the file, or would go.
struct Place {
    bool section_found = false;
    std::size_t key_line = 0;    // valid when key_found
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
                break;  // the section ends at the next header
            if (names_equal(*name, section)) {
                place.section_found = true;
                place.last_filled = i;
            }
            continue;
        }
        if (!place.section_found)
            continue;
        if (!trim(line).empty())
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

// Holds an advisory lock on a folder for as long as it lives; the lock is on
// the folder itself, so no lock file is left behind.
class FolderLock {
public:
    explicit FolderLock(const std::string& folder)
        : fd_(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (fd_ < 0)
            return;
        int r;
        do
            r = flock(fd_, LOCK_EX);
        while (r != 0 && errno == EINTR);
        locked_ = (r == 0);
    }
    ~FolderLock()
    {
        if (fd_ >= 0)
            close(fd_);  // releases the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool locked() const { return locked_; }
    int fd() const { return fd_; }

private:
    int fd_;
    bool locked_ = false;
};

constexpr std::string_view kTempPrefix = ".ini-";
constexpr std::string_view kTempSuffix = ".tmp";

// A writer killed half way leaves its temporary file behind. Under the folder
// lock no other writer is busy, so every such file found is stale.
void remove_stale_temporaries(int folder_fd)
{
    const int fd = dup(folder_fd);
    if (fd < 0)
        return;
    DIR* listing = fdopendir(fd);
    if (!listing) {
        close(fd);
        return;
    }
    rewinddir(listing);
    std::vector<std::string> stale;
    while (const dirent* entry = readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name.size() > kTempPrefix.size() + kTempSuffix.size() &&
            name.substr(0, kTempPrefix.size()) == kTempPrefix &&
            name.substr(name.size() - kTempSuffix.size()) == kTempSuffix)
            stale.emplace_back(name);
    }
    for (const std::string& name : stale)
        unlinkat(folder_fd, name.c_str(), 0);
    closedir(listing);
}

std::string temporary_name(const std::string& folder)
{
    static std::atomic<unsigned> counter{0};
    return folder + "/" + std::string(kTempPrefix) + std::to_string(getpid()) + "-" +
           std::to_string(counter.fetch_add(1)) + std::string(kTempSuffix);
}

// Fills a new file: contents, the old file's permission bits and owner, and
// everything on disk before it takes the old one's place.
bool fill(int fd, std::string_view data, const struct stat* old)
{
    if (!write_all(fd, data))
        return false;
    if (old) {
        if (fchmod(fd, old->st_mode & 07777) != 0)
            return false;
        if (fchown(fd, old->st_uid, old->st_gid) != 0) {
            // Another owner cannot be kept without privileges; the file is still ours.
        }
    }
    return fsync(fd) == 0;
}

// Writes data to a new file in folder and renames it over path, so that the
// file is never seen half written. The new file has no name until it is
// complete where the file system allows, so a writer killed meanwhile leaves
// nothing behind.
bool replace_file(const std::string& folder, const std::string& path, std::string_view data,
                  const struct stat* old, int folder_fd)
{
    std::string temp;
    int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0) {
        bool ok = fill(fd, data, old);
        if (ok) {
            temp = temporary_name(folder);
            const std::string self = "/proc/self/fd/" + std::to_string(fd);
            ok = linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0;
        }
        close(fd);
        fd = -1;
        if (!ok)
            temp.clear();  // try again with a named file
    }
    if (temp.empty()) {
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            temp = temporary_name(folder);
            fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && errno != EEXIST)
                return false;
        }
        if (fd < 0)
            return false;
        const bool ok = fill(fd, data, old);
        if (close(fd) != 0 || !ok) {
            unlink(temp.c_str());
            return false;
        }
    }
    if (rename(temp.c_str(), path.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    fsync(folder_fd);
    return true;
}

}  // namespace

Text ini_read(const Text& file, const Text& section, const Text& key)
{
    const std::string_view section_name = trim(section);
    const std::string_view key_name = trim(key);
    if (file.empty() || section_name.empty() || key_name.empty() || has_zero(file))
        return Text();
    const std::optional<std::string> data = read_whole(file.c_str());
    if (!data)
        return Text();
    const std::vector<Line> lines = split_lines(*data);
    const Place place = locate(*data, lines, section_name, key_name);
    if (!place.key_found)
        return Text();

    const Line& line = lines[place.key_line];
    std::string_view value =
        trim(key_of(std::string_view(*data).substr(line.begin, line.end - line.begin))->value);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    // A zero byte would end the value in the reader's buffer.
    value = value.substr(0, value.find('\0'));
    return Text(value.substr(0, kMaxValueBytes));
}

bool ini_write(const Text& file, const Text& section, const Text& key, const Text& value)
{
    const std::string_view section_name = trim(section);
    const std::string_view key_name = trim(key);
    if (file.empty() || section_name.empty() || key_name.empty() || has_zero(file) ||
        has_zero(section_name) || has_zero(key_name) ||
        section_name.find_first_of("\r\n") != std::string_view::npos ||
        key_name.find_first_of("\r\n=") != std::string_view::npos ||
        key_name.front() == ';' || key_name.front() == '#' || key_name.front() == '[')
        return false;
    // A value is one line: a raw line break would add lines to the file.
    std::string_view stored = value;
    stored = stored.substr(0, stored.find_first_of(std::string_view("\r\n\0", 3)));

    const std::string folder = folder_of(file);
    FolderLock lock(folder);
    if (!lock.locked())
        return false;
    struct stat folder_stat {};
    if (fstat(lock.fd(), &folder_stat) != 0 || !writable(folder.c_str(), folder_stat))
        return false;

    struct stat old {};
    bool exists = false;
    if (stat(file.c_str(), &old) == 0) {
        if (!S_ISREG(old.st_mode) || !writable(file.c_str(), old))
            return false;
        exists = true;
    } else if (errno != ENOENT) {
        return false;
    }

    std::string data;
    if (exists) {
        std::optional<std::string> read = read_whole(file.c_str());
        if (!read)
            return false;
        data = std::move(*read);
    }

    std::string entry;
    entry.reserve(key_name.size() + 1 + stored.size());
    entry.append(key_name).append("=").append(stored);

    std::string updated;
    updated.reserve(data.size() + entry.size() + section_name.size() + 8);
    const std::vector<Line> lines = split_lines(data);
    const Place place = locate(data, lines, section_name, key_name);
    if (place.key_found) {
        const Line& line = lines[place.key_line];
        updated.append(data, 0, line.begin).append(entry).append(data, line.end);
    } else if (place.section_found) {
        const Line& line = lines[place.last_filled];
        updated.append(data, 0, line.next);
        if (line.next == line.end)  // the file ended without a line break
            updated.append("\r\n");
        updated.append(entry).append("\r\n").append(data, line.next);
    } else {
        updated = data;
        if (!updated.empty() && updated.back() != '\n' && updated.back() != '\r')
            updated.append("\r\n");
        updated.append("[").append(section_name).append("]\r\n").append(entry).append("\r\n");
    }

    if (exists && updated == data)
        return true;
    remove_stale_temporaries(lock.fd());
    return replace_file(folder, file, updated, exists ? &old : nullptr, lock.fd());
}
