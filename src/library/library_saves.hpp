#pragma once
// The seller's changes to the library saved one after another away from the
// window, each merged into the file as it is then (see library_merge.hpp).
// A change asks for a save of the whole library as it is after it; changes
// asked for while a save waits are saved together by the first save that
// runs (the last library asked for holds them all), and the saves after it
// find nothing left to do. What a save merges against is the library this
// program last read or saved, or last asked to save once that was saved:
// so a save that runs before the window has taken the one before it still
// lays over the file only what changed since.
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>

#include "host/text.hpp"
#include "library/library_store.hpp"

namespace library {

class LibrarySaves {
public:
    explicit LibrarySaves(std::shared_ptr<const LoadedLibrary> read) : base_(std::move(read)) {}

    struct Outcome {
        bool saved = false;
        std::shared_ptr<const LoadedLibrary> asked; // the library asked to be saved
        // What the file holds now: `asked` itself unless another copy's
        // changes came into it, or the file was made by this save.
        std::shared_ptr<const LoadedLibrary> library;
    };

    // The library as the file held it when this program read it, or as
    // this program saved it and took it: what the next save merges against.
    // Only while no save is asked for.
    void read(std::shared_ptr<const LoadedLibrary> library);
    std::shared_ptr<const LoadedLibrary> base() const;
    // The library to be saved by the next save that runs.
    void ask(std::shared_ptr<const LoadedLibrary> changed);
    // On any thread, one save at a time: saves the library asked for last
    // into the folder's file. Nothing when an earlier save took it already.
    // A save that fails leaves the base as it was, so the next one carries
    // these changes as well.
    std::optional<Outcome> save(const Text& folder);

private:
    mutable std::mutex mutex_;
    std::shared_ptr<const LoadedLibrary> base_;
    std::shared_ptr<const LoadedLibrary> asked_;
};

} // namespace library
