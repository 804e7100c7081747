#include "team/signing_key_store.hpp"

#include <fcntl.h>
#include <stdio.h> // renameat2
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <string_view>

#include <sodium.h>

#include "host/charset.hpp"
#include "host/file_access.hpp"
#include "host/text_functions.hpp"
#include "settings/settings_location.hpp"
#include "team/team_texts.hpp"

namespace team {

namespace {

constexpr mode_t kOthersBits = S_IRWXG | S_IRWXO;
constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;

StoredKey refused(KeyProblem problem)
{
    return StoredKey{std::nullopt, problem};
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

bool read_exactly(int fd, std::span<std::uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

Text folder_of(const Text& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == Text::npos ? Text(".") : path.substr(0, slash == 0 ? 1 : slash);
}

} // namespace

StoredKey SigningKeyFile::load() const
{
    // Not followed through a link, and a FIFO is never waited for.
    const FileDescriptor file(open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (file.get() < 0)
        return refused(errno == ENOENT || errno == ENOTDIR ? KeyProblem::Missing
                                                           : KeyProblem::Unreadable);
    struct stat st {};
    if (fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return refused(KeyProblem::Unreadable);
    if ((st.st_mode & kOthersBits) != 0 || st.st_uid != geteuid())
        return refused(KeyProblem::Open);
    if (static_cast<std::size_t>(st.st_size) != SigningKey::kSize)
        return refused(KeyProblem::WrongSize);
    std::array<std::uint8_t, SigningKey::kSize> bytes{};
    const bool read_whole = read_exactly(file.get(), bytes);
    std::optional<SigningKey> key =
        read_whole
            ? SigningKey::from_bytes({reinterpret_cast<const char*>(bytes.data()), bytes.size()})
            : std::nullopt;
    sodium_memzero(bytes.data(), bytes.size());
    if (!read_whole)
        return refused(KeyProblem::Unreadable);
    if (!key)
        return refused(KeyProblem::Damaged);
    return StoredKey{std::move(key), KeyProblem::None};
}

bool SigningKeyFile::save(const SigningKey& key)
{
    const Text folder = folder_of(path_);
    if (!make_folders(folder))
        return false;
    // mkstemp makes the file 0600 whatever the umask; fchmod says so again.
    Text temporary = join_texts({folder, "/.", Text(kSigningKeyFileName), ".XXXXXX"});
    const FileDescriptor file(mkostemp(temporary.data(), O_CLOEXEC));
    if (file.get() < 0)
        return false;
    const bool written = fchmod(file.get(), kOwnerOnly) == 0 &&
                         write_all(file.get(), key.bytes()) && fsync(file.get()) == 0;
    // Never over a key that is there: that one may have signed packs already.
    if (written &&
        renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path_.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    unlink(temporary.c_str());
    return false;
}

Text signing_key_file_path()
{
    const Text folder = user_settings_folder();
    return folder.empty() ? Text() : join_texts({folder, "/", Text(kSigningKeyFileName)});
}

StoredKey publishing_key(SigningKeyStore& store)
{
    StoredKey kept = store.load();
    if (kept.problem != KeyProblem::Missing)
        return kept;
    SigningKey made = SigningKey::generate();
    if (store.save(made))
        return StoredKey{std::move(made), KeyProblem::None};
    // Another publish may have kept its key first; that one is the key.
    kept = store.load();
    return kept.problem == KeyProblem::Missing ? refused(KeyProblem::Unwritable) : kept;
}

Text key_problem_message(KeyProblem problem)
{
    switch (problem) {
    case KeyProblem::None:
    case KeyProblem::Missing: break;
    case KeyProblem::Open: return gbk(kKeyFileOpenMessage);
    case KeyProblem::WrongSize: return gbk(kKeyFileSizeMessage);
    case KeyProblem::Damaged: return gbk(kKeyFileDamagedMessage);
    case KeyProblem::Unreadable: return gbk(kKeyFileUnreadableMessage);
    case KeyProblem::Unwritable: return gbk(kKeyFileUnwritableMessage);
    }
    return Text();
}

} // namespace team
