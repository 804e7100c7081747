#include "host/file_store.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "host/file_access.hpp"
#include "host/write_all.hpp"

namespace {

// Another program holding the folder's lock longer than this makes the write
// fail, as any failed write does, rather than freeze the window.
constexpr std::chrono::milliseconds kLockWait{1500};

bool has_zero(std::string_view s)
{
    return s.find('\0') != std::string_view::npos;
}

// Takes the lock on fd, waiting at most kLockWait. The wait is a blocking
// flock() on a thread of its own, so the lock goes to this writer as soon as
// it is released (polling would lose it to a busy writer in another process
// time after time). A lock that comes only after the writer gave up is
// released at once by that thread.
bool lock_within_bounded_time(int fd)
{
    if (flock(fd, LOCK_EX | LOCK_NB) == 0)
        return true;
    if (errno != EWOULDBLOCK && errno != EINTR)
        return false;

    struct Wait {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
        bool abandoned = false;
        bool locked = false;
    };
    const auto wait = std::make_shared<Wait>();
    // The same open folder: a lock taken through the copy is the writer's lock.
    const int copy = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return false;
    try {
        std::thread([wait, copy] {
            int r;
            do
                r = flock(copy, LOCK_EX);
            while (r != 0 && errno == EINTR);
            {
                const std::lock_guard<std::mutex> guard(wait->mutex);
                if (wait->abandoned) {
                    if (r == 0)
                        flock(copy, LOCK_UN);
                } else {
                    wait->locked = (r == 0);
                    wait->done = true;
                    wait->finished.notify_one();
                }
            }
            close(copy);
        }).detach();
    } catch (const std::system_error&) {
        close(copy);
        return false;
    }
    std::unique_lock<std::mutex> guard(wait->mutex);
    if (!wait->finished.wait_for(guard, kLockWait, [&] { return wait->done; })) {
        wait->abandoned = true;
        return false;
    }
    return wait->locked;
}

// Holds an advisory lock on a folder for as long as it lives; the lock is on
// the folder itself, so no lock file is left behind.
class FolderLock {
public:
    explicit FolderLock(const std::string& folder)
        : fd_(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
          locked_(fd_ >= 0 && lock_within_bounded_time(fd_))
    {
    }
    ~FolderLock()
    {
        if (fd_ >= 0)
            close(fd_); // releases the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool locked() const { return locked_; }
    int fd() const { return fd_; }

private:
    int fd_;
    bool locked_;
};

constexpr std::string_view kTempPrefix = ".ini-";
constexpr std::string_view kTempSuffix = ".tmp";

// A writer killed half way leaves its temporary file behind. Under the folder
// lock no other writer is busy, so every such file found is stale.
void remove_stale_temporaries(int folder_fd)
{
    const int fd = fcntl(folder_fd, F_DUPFD_CLOEXEC, 0);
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
            temp.clear(); // try again with a named file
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

// The file a write replaces: the path itself, or where it leads when it is a
// link, so that the link stays and the new file is made beside its target.
// Nothing for a link that leads nowhere: there is no file to write through to.
std::optional<std::string> replaced_path(const std::string& path)
{
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    std::error_code error;
    const std::filesystem::path target = std::filesystem::canonical(path, error);
    if (error)
        return std::nullopt;
    return target.native();
}

} // namespace

std::optional<std::string> read_stored_file(const Text& path)
{
    if (path.empty() || has_zero(path))
        return std::nullopt;
    return read_whole(path.c_str());
}

bool replace_stored_file(const Text& path, std::string_view data)
{
    return update_stored_file(path, [data](std::string_view) { return std::string(data); });
}

bool update_stored_file(const Text& path, const std::function<std::string(std::string_view)>& edit)
{
    return change_stored_file(path, [&edit](std::string_view data) { return edit(data); });
}

bool change_stored_file(const Text& path,
                        const std::function<std::optional<std::string>(std::string_view)>& edit)
{
    if (path.empty() || has_zero(path))
        return false;
    const std::optional<std::string> replaced = replaced_path(path);
    if (!replaced)
        return false;
    const std::string& file = *replaced;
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
    const std::optional<std::string> edited = edit(data);
    if (!edited || (exists && *edited == data))
        return true;
    const std::string& updated = *edited;
    // A file past the bound could never be read back.
    if (updated.size() > kMaxStoredFileBytes)
        return false;
    remove_stale_temporaries(lock.fd());
    return replace_file(folder, file, updated, exists ? &old : nullptr, lock.fd());
}
