#pragma once
// The material library: posts of a text and up to nine pictures, kept in a
// folder beside 话术.ini (material_texts.hpp). Every change is saved at once
// into the posts file as it is on disk, under the library's lock (read,
// changed and replaced in one step), so that posts another copy of the
// program saved meanwhile stay. A posts file that cannot be read whole is
// left untouched: nothing is saved over it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/text.hpp"
#include "material/picture_check.hpp"
#include "material/posts_file.hpp"

namespace material {

// The material folder in `library_folder` (the folder of 话术.ini).
Text material_folder(const Text& library_folder);

enum class PostsState {
    Missing,
    Loaded,
    Damaged, // a line of it is not understood: shown as far as read, never written
};

enum class PostChange {
    Saved,
    TooManyPictures,
    NoSuchPost,
    NotAnOrder, // the new order is not the post's pictures each once
    FileDamaged,
    NotWritten,
};

class MaterialStore {
public:
    explicit MaterialStore(Text folder);

    // Reads the posts file again.
    PostsState load();
    PostsState state() const { return state_; }
    // Newest first.
    const std::vector<Post>& posts() const { return posts_; }
    const Post* find(std::uint64_t number) const;

    // The posts whose text holds every word of the query, as typed or as
    // pinyin initials, best matches first and among equal ones the newest;
    // an empty query gives every post, newest first.
    std::vector<std::uint64_t> search(const Text& query) const;

    // Stores the pictures (each once) and a new post of them made at `now`.
    PostChange add_post(const Text& text, const std::vector<CheckedPicture>& pictures,
                        std::uint64_t now);
    // The post's pictures in a new order: `order[i]` is the place the i-th
    // picture had.
    PostChange reorder_pictures(std::uint64_t number, const std::vector<std::size_t>& order);

    // The full path of a stored picture.
    Text picture_path(const std::string& name) const;
    Text posts_path() const;

    // What the seller is told when a change was not saved (GBK).
    Text change_message(PostChange change) const;

private:
    // Changes the posts file as it is now; the change tells whether it did
    // anything and how it went.
    PostChange change(const std::function<PostChange(std::vector<Post>&)>& edit);
    void take(PostsFile file);

    Text folder_;
    PostsState state_ = PostsState::Missing;
    std::size_t bad_line_ = 0;
    std::vector<Post> posts_;
    std::vector<std::string> keys_; // each post's search key, in the order of posts_
};

} // namespace material
