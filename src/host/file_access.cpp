#include "host/file_access.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

#include "host/write_all.hpp"

// The whole file, or nothing when it cannot be read. O_NONBLOCK keeps open()
// from waiting on a FIFO; the file is read only once fstat has shown a
// regular file. The size reported is only a hint: a file that grows past the
// bound while it is read is refused as well.
std::optional<std::string> read_whole(const char* path, std::size_t max_bytes)
{
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 ||
        static_cast<std::uint64_t>(st.st_size) > max_bytes) {
        close(fd);
        return std::nullopt;
    }
    std::string data;
    data.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    while (true) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || data.size() + static_cast<std::size_t>(n) > max_bytes) {
            close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        data.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return data;
}

bool larger_than_stored_bound(const Text& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           static_cast<std::uint64_t>(st.st_size) > kMaxStoredFileBytes;
}

bool writable(const char* path, const struct stat& st)
{
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && access(path, W_OK) == 0;
}

bool writable(const Text& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && writable(path.c_str(), st);
}

Text folder_of(const Text& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == Text::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

bool make_folders(const Text& folder)
{
    struct stat st {};
    if (stat(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    if (errno != ENOENT)
        return false;
    const Text parent = folder_of(folder);
    if (parent == folder || !make_folders(parent) || !writable(parent))
        return false;
    return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

bool write_file_once(const Text& to, std::string_view data)
{
    struct stat st {};
    if (lstat(to.c_str(), &st) == 0)
        return true;
    const Text folder = folder_of(to);
    if (!writable(folder))
        return false;
    // Named like the settings writer's temporaries, which it clears away when
    // a copy is killed half way; the count keeps two threads' writes apart.
    static std::atomic<unsigned> written{0};
    const Text temp = folder + "/.ini-" + std::to_string(getpid()) + "-seed-" +
                      std::to_string(written.fetch_add(1)) + ".tmp";
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool filled = write_all(fd, data) && fsync(fd) == 0;
    bool done = close(fd) == 0 && filled;
    // link() never replaces a file: when another copy was quicker, its file stays.
    done = done && (link(temp.c_str(), to.c_str()) == 0 || errno == EEXIST);
    unlink(temp.c_str());
    return done;
}

bool copy_file_once(const Text& from, const Text& to)
{
    struct stat st {};
    if (lstat(to.c_str(), &st) == 0)
        return true;
    const std::optional<std::string> data = read_whole(from.c_str());
    return data && write_file_once(to, *data);
}
