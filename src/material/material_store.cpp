#include "material/material_store.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "host/charset.hpp"
#include "host/file_store.hpp"
#include "library/search_key.hpp"
#include "material/material_texts.hpp"
#include "material/picture_store.hpp"

namespace material {

namespace {

bool newer(const Post& a, const Post& b)
{
    return a.created != b.created ? a.created > b.created : a.number > b.number;
}

bool is_order_of(std::vector<std::size_t> order, std::size_t count)
{
    std::sort(order.begin(), order.end());
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] != i)
            return false;
    return order.size() == count;
}

bool file_missing(const Text& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) != 0 && errno == ENOENT;
}

} // namespace

Text material_folder(const Text& library_folder)
{
    return library_folder + "/" + Text(kMaterialFolderName);
}

MaterialStore::MaterialStore(Text folder) : folder_(std::move(folder))
{
}

Text MaterialStore::posts_path() const
{
    return folder_ + "/" + Text(kPostsFileName);
}

Text MaterialStore::picture_path(const std::string& name) const
{
    return folder_ + "/" + Text(kPicturesFolderName) + "/" + name;
}

const Post* MaterialStore::find(std::uint64_t number) const
{
    const auto found = std::find_if(posts_.begin(), posts_.end(),
                                    [number](const Post& post) { return post.number == number; });
    return found == posts_.end() ? nullptr : &*found;
}

void MaterialStore::take(PostsFile file)
{
    posts_ = std::move(file.posts);
    std::stable_sort(posts_.begin(), posts_.end(), newer);
    keys_.clear();
    for (const Post& post : posts_)
        keys_.push_back(library::make_search_key(Text(), post.text));
}

PostsState MaterialStore::load()
{
    bad_line_ = 0;
    if (file_missing(posts_path())) {
        take(PostsFile{});
        return state_ = PostsState::Missing;
    }
    const std::optional<std::string> data = read_stored_file(posts_path());
    PostsFile file = data ? parse_posts_file(*data) : PostsFile{};
    bad_line_ = file.first_bad_line;
    take(std::move(file));
    return state_ = data && bad_line_ == 0 ? PostsState::Loaded : PostsState::Damaged;
}

std::vector<std::uint64_t> MaterialStore::search(const Text& query) const
{
    const std::vector<std::string> words = library::query_words(query);
    std::vector<std::pair<std::size_t, std::uint64_t>> matches; // rank, number; newest first
    for (std::size_t i = 0; i < posts_.size(); ++i)
        if (const std::optional<std::size_t> rank = library::search_rank(keys_[i], words))
            matches.emplace_back(*rank, posts_[i].number);
    std::stable_sort(matches.begin(), matches.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::uint64_t> numbers;
    numbers.reserve(matches.size());
    for (const auto& match : matches)
        numbers.push_back(match.second);
    return numbers;
}

PostChange MaterialStore::change(const std::function<PostChange(std::vector<Post>&)>& edit)
{
    if (state_ == PostsState::Damaged)
        return PostChange::FileDamaged;
    if (!make_folders(folder_))
        return PostChange::NotWritten;
    PostChange outcome = PostChange::Saved;
    std::optional<PostsFile> written;
    const bool done =
        change_stored_file(posts_path(), [&](std::string_view data) -> std::optional<std::string> {
            PostsFile current = parse_posts_file(data);
            if (current.first_bad_line != 0) {
                bad_line_ = current.first_bad_line;
                outcome = PostChange::FileDamaged;
                return std::nullopt;
            }
            outcome = edit(current.posts);
            if (outcome != PostChange::Saved)
                return std::nullopt;
            std::string text = posts_file_text(current.posts);
            written = std::move(current);
            return text;
        });
    if (outcome == PostChange::FileDamaged)
        state_ = PostsState::Damaged;
    if (outcome != PostChange::Saved)
        return outcome;
    if (!done || !written)
        return PostChange::NotWritten;
    take(std::move(*written));
    state_ = PostsState::Loaded;
    return PostChange::Saved;
}

PostChange MaterialStore::add_post(const Text& text, const std::vector<CheckedPicture>& pictures,
                                   std::uint64_t now)
{
    if (pictures.size() > kMaxPicturesPerPost)
        return PostChange::TooManyPictures;
    if (state_ == PostsState::Damaged)
        return PostChange::FileDamaged;
    std::vector<std::string> names;
    for (const CheckedPicture& picture : pictures) {
        std::optional<std::string> name =
            store_picture(folder_ + "/" + Text(kPicturesFolderName), picture);
        if (!name)
            return PostChange::NotWritten;
        names.push_back(std::move(*name));
    }
    return change([&](std::vector<Post>& posts) {
        std::uint64_t number = 1;
        for (const Post& post : posts)
            number = std::max(number, post.number + 1);
        posts.push_back(Post{number, now, text, names});
        return PostChange::Saved;
    });
}

PostChange MaterialStore::reorder_pictures(std::uint64_t number,
                                           const std::vector<std::size_t>& order)
{
    return change([&](std::vector<Post>& posts) {
        const auto post = std::find_if(posts.begin(), posts.end(),
                                       [number](const Post& p) { return p.number == number; });
        if (post == posts.end())
            return PostChange::NoSuchPost;
        if (!is_order_of(order, post->pictures.size()))
            return PostChange::NotAnOrder;
        std::vector<std::string> reordered;
        reordered.reserve(order.size());
        for (const std::size_t from : order)
            reordered.push_back(post->pictures[from]);
        post->pictures = std::move(reordered);
        return PostChange::Saved;
    });
}

Text MaterialStore::change_message(PostChange change) const
{
    switch (change) {
    case PostChange::Saved: return Text();
    case PostChange::TooManyPictures: return gbk(kTooManyPicturesMessage);
    case PostChange::FileDamaged: {
        const Text named = gbk(kPostsDamagedBefore) + from_desktop(posts_path());
        if (bad_line_ == 0)
            return named + gbk(kPostsUnreadableAfter);
        return named + gbk(kPostsDamagedLineBefore) + std::to_string(bad_line_) +
               gbk(kPostsDamagedLineAfter);
    }
    case PostChange::NoSuchPost:
    case PostChange::NotAnOrder:
    case PostChange::NotWritten: break;
    }
    return gbk(kPostNotSavedMessage);
}

} // namespace material
