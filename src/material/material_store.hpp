#pragma once
// The material library: posts of a text and up to nine pictures, kept in a
// folder beside 话术.ini (material_texts.hpp). A change is made here at once
// and saved in the background, in order with the library's other saves
// (HostServices::write_in_order), into the posts file as it is on disk under
// the library's lock (read, changed and replaced in one step), so that posts
// another copy of the program saved meanwhile stay. A change that could not be
// saved is kept and saved with the next one. A posts file that cannot be read
// whole is left untouched: nothing is saved over it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/host_services.hpp"
#include "host/text.hpp"
#include "material/picture_check.hpp"
#include "material/post_saves.hpp"
#include "material/posts_file.hpp"

namespace material {

// The material folder in `library_folder` (the folder of 话术.ini).
Text material_folder(const Text& library_folder);

// Stores the picture in the material folder now, on any thread, so that a
// post made of it afterwards can be read from the moment it shows rather
// than once its save has run; the save stores it again if it failed here.
void store_new_picture(const Text& folder, const CheckedPicture& picture);

enum class PostsState {
    Missing,
    Loaded,
    Damaged, // a line of it is not understood: shown as far as read, never written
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

    // A change gives at once whether it was refused; from a host that saves
    // while it is asked, also how its save went. A save in the background
    // tells how it went to the listener of on_saved.
    //
    // Stores the pictures (each once) and a new post of them made at `now`.
    PostChange add_post(HostServices& host, const Text& text, std::vector<CheckedPicture> pictures,
                        std::uint64_t now);
    // Adds the posts (newest first, their pictures stored already) that the
    // library does not hold yet with the same text and pictures, each under a
    // new number and with its own time, so that they keep their order.
    PostChange add_posts(HostServices& host, std::vector<Post> posts);
    // Takes the post out of the library. Its pictures stay in the pictures
    // folder: another post may show the same one.
    PostChange remove_post(HostServices& host, std::uint64_t number);
    // Puts a removed post back as it was: its time, text and pictures, and
    // its number unless another post took that meanwhile. Nothing when it is
    // still there.
    PostChange restore_post(HostServices& host, const Post& post);
    // The post's pictures in a new order: `order[i]` is the place the i-th
    // picture had.
    PostChange reorder_pictures(HostServices& host, std::uint64_t number,
                                const std::vector<std::size_t>& order);

    // Told on the calling thread when a save in the background ended: an
    // empty text when it saved (the posts may hold another copy's now, to be
    // shown again), else what the seller is told (GBK), once for a run of
    // saves that fail.
    void on_saved(std::function<void(const Text& failure)> listener)
    {
        saved_listener_ = std::move(listener);
    }

    const Text& folder() const { return folder_; }
    // The full path of a stored picture.
    Text picture_path(const std::string& name) const;
    Text posts_path() const;

    // What the seller is told when a change was not saved (GBK).
    Text change_message(PostChange change) const;

private:
    // Makes the edit here and asks for it to be saved; an edit that does not
    // give Saved changed nothing, and nothing is saved.
    PostChange change(HostServices& host, PostEdit edit);
    void saved(std::optional<PostSaves::Outcome> outcome);
    void take(std::vector<Post> posts);

    Text folder_;
    // Shared with the saves under way, which may end after the store.
    std::shared_ptr<PostSaves> saves_ = std::make_shared<PostSaves>();
    std::uint64_t asked_ = 0; // the number of the last change asked to be saved
    bool asking_ = false;     // for a save, from a host that may save at once
    std::optional<PostChange> saved_at_once_;
    bool failure_told_ = false; // of the saves failing since the last one that saved
    std::function<void(const Text&)> saved_listener_;
    // Gone with the store: a save that ends later tells nobody.
    std::shared_ptr<int> alive_ = std::make_shared<int>();
    PostsState state_ = PostsState::Missing;
    std::size_t bad_line_ = 0;
    std::vector<Post> posts_;
    std::vector<std::string> keys_; // each post's search key, in the order of posts_
};

} // namespace material
