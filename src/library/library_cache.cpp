#include "library/library_cache.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <tuple>

namespace library {

namespace {

std::chrono::nanoseconds since_epoch(const timespec& t)
{
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

bool same_library(const LoadedLibrary& a, const LoadedLibrary& b)
{
    return a.state == b.state &&
           library_file_contents(a.library) == library_file_contents(b.library);
}

} // namespace

bool LibraryCache::Stamp::operator==(const Stamp& other) const
{
    auto fields = [](const Stamp& s) {
        return std::make_tuple(s.device, s.inode, s.size, s.modified.tv_sec, s.modified.tv_nsec,
                               s.changed.tv_sec, s.changed.tv_nsec);
    };
    return fields(*this) == fields(other);
}

std::optional<LibraryCache::Stamp> LibraryCache::stamp_of(const Text& path)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return Stamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

std::shared_ptr<const LoadedLibrary> LibraryCache::load(const Text& folder)
{
    return current(folder) ? loaded_ : take(reading(folder)());
}

std::chrono::nanoseconds LibraryCache::settle_time_of(const std::optional<Stamp>& stamp) const
{
    if (!stamp)
        return {};
    return std::max(since_epoch(stamp->changed), since_epoch(stamp->modified)) + settle_time_;
}

bool LibraryCache::current(const Text& folder) const
{
    const Text path = library_path(folder);
    if (!loaded_ || path != path_ || !(stamp_of(path) == stamp_))
        return false;
    return settled_ || std::chrono::system_clock::now().time_since_epoch() < settles_at_;
}

std::function<LibraryCache::Reading()> LibraryCache::reading(const Text& folder) const
{
    return [folder, kept = path_ == library_path(folder) ? loaded_ : nullptr] {
        Reading reading{library_path(folder), {}, {}, kept, nullptr};
        // Taken before the file is read: a change while it is read shows at
        // the next look.
        reading.stamp = stamp_of(reading.path);
        reading.read_at = std::chrono::system_clock::now().time_since_epoch();
        reading.loaded = std::make_shared<const LoadedLibrary>(load_library(folder));
        // The same library as kept keeps its reply ids.
        if (kept && same_library(*reading.loaded, *kept))
            reading.loaded = kept;
        return reading;
    };
}

std::shared_ptr<const LoadedLibrary> LibraryCache::take(Reading reading)
{
    if (reading.read_against != (reading.path == path_ ? loaded_ : nullptr))
        return loaded_;
    loaded_ = std::move(reading.loaded);
    path_ = std::move(reading.path);
    stamp_ = reading.stamp;
    // A missing file stays missing until stat finds one; a file that could
    // not be read is tried again at every look.
    settled_ = loaded_->state == LibraryFileState::Missing
                   ? !stamp_
                   : loaded_->state == LibraryFileState::Loaded && stamp_ &&
                         settle_time_of(stamp_) <= reading.read_at;
    settles_at_ = loaded_->state == LibraryFileState::Loaded ? settle_time_of(stamp_)
                                                             : std::chrono::nanoseconds{};
    return loaded_;
}

void LibraryCache::keep(const Text& folder, std::shared_ptr<const LoadedLibrary> saved)
{
    path_ = library_path(folder);
    stamp_ = stamp_of(path_);
    // Just written: read once more when it has settled, as after any change.
    settled_ = false;
    settles_at_ = settle_time_of(stamp_);
    loaded_ = std::move(saved);
}

} // namespace library
