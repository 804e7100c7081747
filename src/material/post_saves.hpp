#pragma once
// The seller's changes to the posts, saved one after another away from the
// window. Each change is kept until a save has laid it over the posts file as
// it is then (so that posts another copy of the program saved meanwhile
// stay); a save takes every change asked for so far, and one that fails
// keeps them for the next.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "host/text.hpp"
#include "material/picture_check.hpp"
#include "material/posts_file.hpp"

namespace material {

enum class PostChange {
    Saved,
    TooManyPictures,
    NoSuchPost,
    NotAnOrder, // the new order is not the post's pictures each once
    AllHeld,    // every post to add is in the library already
    FileDamaged,
    NotWritten,
};

// A change of the posts, with the pictures it needs stored first.
struct PostEdit {
    std::vector<CheckedPicture> pictures;
    std::function<PostChange(std::vector<Post>&)> apply;
};

class PostSaves {
public:
    struct Outcome {
        PostChange change = PostChange::Saved; // Saved, FileDamaged or NotWritten
        std::size_t bad_line = 0;              // of a damaged file
        std::uint64_t last = 0;                // the number of the last change it took
        std::optional<PostsFile> written;      // what the file holds now, when saved
    };

    // The change's number: they count up from 1.
    std::uint64_t ask(PostEdit edit);
    // On any thread, one save at a time: lays every change asked for and not
    // saved yet over the posts file in `folder`. Nothing when an earlier save
    // took them all already. A change the file's posts refuse (a post
    // another copy deleted) is left out.
    std::optional<Outcome> save(const Text& folder);

private:
    std::mutex mutex_;
    std::deque<PostEdit> waiting_;
    std::uint64_t asked_ = 0; // the number of the last change asked for
};

} // namespace material
