#include "material/post_saves.hpp"

#include <iterator>
#include <utility>

#include "host/file_access.hpp"
#include "host/file_store.hpp"
#include "material/material_paths.hpp"
#include "material/picture_store.hpp"

namespace material {

std::uint64_t PostSaves::ask(PostEdit edit)
{
    const std::lock_guard<std::mutex> guard(mutex_);
    waiting_.push_back(std::move(edit));
    return ++asked_;
}

std::optional<PostSaves::Outcome> PostSaves::save(const Text& folder)
{
    std::deque<PostEdit> edits;
    Outcome outcome;
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        edits = std::exchange(waiting_, {});
        outcome.last = asked_;
    }
    if (edits.empty())
        return std::nullopt;
    const auto keep_for_next = [&] {
        const std::lock_guard<std::mutex> guard(mutex_);
        waiting_.insert(waiting_.begin(), std::make_move_iterator(edits.begin()),
                        std::make_move_iterator(edits.end()));
    };

    bool stored = make_folders(folder);
    for (const PostEdit& edit : edits)
        for (const CheckedPicture& picture : edit.pictures)
            stored = stored && store_picture(pictures_folder_path(folder), picture).has_value();
    const bool done =
        stored && change_stored_file(posts_file_path(folder),
                                     [&](std::string_view data) -> std::optional<std::string> {
                                         PostsFile current = parse_posts_file(data);
                                         if (current.first_bad_line != 0) {
                                             outcome.change = PostChange::FileDamaged;
                                             outcome.bad_line = current.first_bad_line;
                                             return std::nullopt;
                                         }
                                         for (const PostEdit& edit : edits)
                                             edit.apply(current.posts);
                                         std::string text = posts_file_text(current.posts);
                                         outcome.written = std::move(current);
                                         return text;
                                     });
    if (done && outcome.written)
        return outcome;
    if (outcome.change == PostChange::Saved)
        outcome.change = PostChange::NotWritten;
    outcome.written.reset();
    keep_for_next();
    return outcome;
}

} // namespace material
