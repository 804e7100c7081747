#include "support/folder_lock_holder.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

FolderLockHolder::FolderLockHolder(const std::string& folder)
{
    int held[2];
    int release[2];
    if (pipe2(held, O_CLOEXEC) != 0)
        return;
    if (pipe2(release, O_CLOEXEC) != 0) {
        close(held[0]);
        close(held[1]);
        return;
    }
    holder_ = fork();
    if (holder_ == 0) {
        close(release[1]);
        const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool locked = fd >= 0 && flock(fd, LOCK_EX) == 0;
        [[maybe_unused]] const ssize_t n = write(held[1], locked ? "1" : "0", 1);
        pollfd wait_for{release[0], POLLIN, 0};
        poll(&wait_for, 1, 20000);
        _exit(0);
    }
    close(held[1]);
    close(release[0]);
    release_ = release[1];
    char answer = '0';
    locked_ = holder_ > 0 && read(held[0], &answer, 1) == 1 && answer == '1';
    close(held[0]);
}

FolderLockHolder::~FolderLockHolder()
{
    release();
}

void FolderLockHolder::release()
{
    if (release_ >= 0)
        close(release_);
    release_ = -1;
    if (holder_ > 0) {
        int status = 0;
        waitpid(holder_, &status, 0);
    }
    holder_ = -1;
    locked_ = false;
}
