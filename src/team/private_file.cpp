#include "team/private_file.hpp"

#include <fcntl.h>
#include <stdio.h> // renameat2
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <sodium.h>

#include "host/file_access.hpp"
#include "host/file_descriptor.hpp"
#include "host/text_functions.hpp"
#include "host/write_all.hpp"

namespace team {

namespace {

constexpr mode_t kOthersBits = S_IRWXG | S_IRWXO;
constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;

bool read_exactly(int fd, char* into, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = read(fd, into + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

Text folder_of(const Text& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == Text::npos ? Text(".") : path.substr(0, slash == 0 ? 1 : slash);
}

Text name_of(const Text& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == Text::npos ? path : path.substr(slash + 1);
}

PrivateFile refused(PrivateFileProblem problem)
{
    PrivateFile file;
    file.problem = problem;
    return file;
}

} // namespace

PrivateFile::~PrivateFile()
{
    sodium_memzero(bytes.data(), bytes.size());
}

PrivateFile read_private_file(const Text& path, std::size_t max_bytes)
{
    // Not followed through a link, and a FIFO is never waited for.
    const FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (file.get() < 0)
        return refused(errno == ENOENT || errno == ENOTDIR ? PrivateFileProblem::Missing
                                                           : PrivateFileProblem::Unreadable);
    struct stat st {};
    if (fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return refused(PrivateFileProblem::Unreadable);
    if ((st.st_mode & kOthersBits) != 0 || st.st_uid != geteuid())
        return refused(PrivateFileProblem::Open);
    if (static_cast<std::size_t>(st.st_size) > max_bytes)
        return refused(PrivateFileProblem::TooLarge);
    PrivateFile read_file;
    read_file.bytes.resize(static_cast<std::size_t>(st.st_size));
    if (!read_exactly(file.get(), read_file.bytes.data(), read_file.bytes.size()))
        return refused(PrivateFileProblem::Unreadable);
    return read_file;
}

bool write_private_file(const Text& path, std::string_view bytes, Replace replace)
{
    const Text folder = folder_of(path);
    if (!make_folders(folder))
        return false;
    // mkstemp makes the file 0600 whatever the umask; fchmod says so again.
    Text temporary = join_texts({folder, "/.", name_of(path), ".XXXXXX"});
    const FileDescriptor file(mkostemp(temporary.data(), O_CLOEXEC));
    if (file.get() < 0)
        return false;
    const bool written = fchmod(file.get(), kOwnerOnly) == 0 && write_all(file.get(), bytes) &&
                         fsync(file.get()) == 0;
    const unsigned flags = replace == Replace::Never ? RENAME_NOREPLACE : 0;
    if (written && renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), flags) == 0)
        return true;
    unlink(temporary.c_str());
    return false;
}

} // namespace team
