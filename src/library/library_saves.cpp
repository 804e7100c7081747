#include "library/library_saves.hpp"

#include <utility>

namespace library {

void LibrarySaves::read(std::shared_ptr<const LoadedLibrary> library)
{
    const std::lock_guard<std::mutex> guard(mutex_);
    base_ = std::move(library);
}

std::shared_ptr<const LoadedLibrary> LibrarySaves::base() const
{
    const std::lock_guard<std::mutex> guard(mutex_);
    return base_;
}

void LibrarySaves::ask(std::shared_ptr<const LoadedLibrary> changed)
{
    const std::lock_guard<std::mutex> guard(mutex_);
    asked_ = std::move(changed);
}

std::optional<LibrarySaves::Outcome> LibrarySaves::save(const Text& folder)
{
    std::shared_ptr<const LoadedLibrary> asked;
    std::shared_ptr<const LoadedLibrary> base;
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        asked = std::exchange(asked_, nullptr);
        base = base_;
    }
    if (!asked)
        return std::nullopt;
    auto merged = std::make_shared<LoadedLibrary>(*asked);
    if (!save_library_changes(folder, base->library, merged->library))
        return Outcome{false, asked, asked};
    {
        // The changes the next save lays over the file are those made since
        // this library: the file holds them now.
        const std::lock_guard<std::mutex> guard(mutex_);
        base_ = asked;
    }
    // Mostly the file holds just what was asked: the window keeps that
    // library, its list and its search as they are.
    if (asked->state == LibraryFileState::Loaded &&
        library_file_contents(merged->library) == library_file_contents(asked->library))
        return Outcome{true, asked, asked};
    merged->state = LibraryFileState::Loaded;
    return Outcome{true, asked, std::move(merged)};
}

} // namespace library
