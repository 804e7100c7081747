#pragma once
// The library file read once and kept while it stays as it was: a reply
// button's press looks at the file (one stat) instead of reading and parsing
// it again. Any change to the file, by this program or another, shows at the
// next look: the file's device, inode, size, modification and change times
// are compared. A file changed just before it was read (within times the
// file system may not tell apart from a later change) is read once more at
// the first look after it has settled; a look before that trusts stat, so
// that the seller's own saves of a large library are not read back at each
// press. A file read again that holds the same library as before keeps the
// library that was kept (with its reply ids), so a window listing it by id
// stays right.
#include <sys/types.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>

#include "host/text.hpp"
#include "library/library_store.hpp"

namespace library {

class LibraryCache {
public:
    // How long after its last change a file's times are trusted to tell a
    // later change: above the coarsest times of common file systems (2 s).
    static constexpr std::chrono::seconds kSettleTime{3};

    explicit LibraryCache(std::chrono::nanoseconds settle_time = kSettleTime)
        : settle_time_(settle_time)
    {
    }

    // What stat tells of the file; nothing when there is none.
    struct Stamp {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified{};
        timespec changed{};
        bool operator==(const Stamp& other) const;
    };

    // The file read apart from the cache, so that a large one can be read on
    // another thread: it holds nothing of the cache.
    struct Reading {
        Text path;
        std::optional<Stamp> stamp; // taken before the file was read
        std::chrono::nanoseconds read_at{};
        std::shared_ptr<const LoadedLibrary> read_against; // what the cache kept then
        std::shared_ptr<const LoadedLibrary> loaded;       // read_against when it holds the same
    };

    // What load_library(folder) gives now. The cache is used from one thread.
    std::shared_ptr<const LoadedLibrary> load(const Text& folder);
    // Whether what is kept is what load(folder) would give now: one stat.
    bool current(const Text& folder) const;
    // The file read, to be taken by take(); runs on any thread.
    std::function<Reading()> reading(const Text& folder) const;
    // What load() gives after that reading. A reading the cache has kept
    // another library since is too old and is dropped.
    std::shared_ptr<const LoadedLibrary> take(Reading reading);
    // The library this program has just saved to the folder: what its file
    // holds now.
    void keep(const Text& folder, std::shared_ptr<const LoadedLibrary> saved);

private:
    static std::optional<Stamp> stamp_of(const Text& path);
    // When stat can tell a change of the file as stamped from a later one.
    std::chrono::nanoseconds settle_time_of(const std::optional<Stamp>& stamp) const;

    std::chrono::nanoseconds settle_time_;
    Text path_;
    std::optional<Stamp> stamp_;
    bool settled_ = false;
    // Since the epoch: when the kept stamp is to be checked by a reading.
    std::chrono::nanoseconds settles_at_{};
    std::shared_ptr<const LoadedLibrary> loaded_;
};

} // namespace library
