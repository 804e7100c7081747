#pragma once
// Another process holding a folder's settings lock (the advisory lock on the
// folder itself) until released, or for 20 s at most, so that a writer
// without a bounded wait gets through and its test fails instead of hanging.
#include <sys/types.h>

#include <string>

class FolderLockHolder {
public:
    // Returns once the other process holds the lock (locked() tells).
    explicit FolderLockHolder(const std::string& folder);
    // Releases the lock when still held.
    ~FolderLockHolder();
    FolderLockHolder(const FolderLockHolder&) = delete;
    FolderLockHolder& operator=(const FolderLockHolder&) = delete;

    bool locked() const { return locked_; }
    // The other process lets the lock go and ends.
    void release();

private:
    pid_t holder_ = -1;
    int release_ = -1;
    bool locked_ = false;
};
