#include "material/material_store.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "host/charset.hpp"
#include "host/file_store.hpp"
#include "material/material_paths.hpp"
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

bool same_post(const Post& a, const Post& b)
{
    return a.text == b.text && a.pictures == b.pictures;
}

std::uint64_t next_number(const std::vector<Post>& posts)
{
    std::uint64_t number = 1;
    for (const Post& post : posts)
        number = std::max(number, post.number + 1);
    return number;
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

void store_new_picture(const Text& folder, const CheckedPicture& picture)
{
    store_picture(pictures_folder_path(folder), picture);
}

MaterialStore::MaterialStore(Text folder) : folder_(std::move(folder))
{
}

Text MaterialStore::posts_path() const
{
    return posts_file_path(folder_);
}

Text MaterialStore::picture_path(const std::string& name) const
{
    return pictures_folder_path(folder_) + "/" + name;
}

const Post* MaterialStore::find(std::uint64_t number) const
{
    const auto found = std::find_if(posts_.begin(), posts_.end(),
                                    [number](const Post& post) { return post.number == number; });
    return found == posts_.end() ? nullptr : &*found;
}

void MaterialStore::take(std::vector<Post> posts)
{
    posts_ = std::move(posts);
    std::stable_sort(posts_.begin(), posts_.end(), newer);
    keys_.clear();
    for (const Post& post : posts_)
        keys_.push_back(library::make_search_key(Text(), post.text));
}

PostsState MaterialStore::load()
{
    bad_line_ = 0;
    if (file_missing(posts_path())) {
        take({});
        return state_ = PostsState::Missing;
    }
    const std::optional<std::string> data = read_stored_file(posts_path());
    PostsFile file = data ? parse_posts_file(*data) : PostsFile{};
    bad_line_ = file.first_bad_line;
    take(std::move(file.posts));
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

PostChange MaterialStore::change(HostServices& host, PostEdit edit)
{
    if (state_ == PostsState::Damaged)
        return PostChange::FileDamaged;
    std::vector<Post> posts = posts_;
    const PostChange made = edit.apply(posts);
    if (made != PostChange::Saved)
        return made;
    take(std::move(posts));
    asked_ = saves_->ask(std::move(edit));
    auto outcome = std::make_shared<std::optional<PostSaves::Outcome>>();
    saved_at_once_.reset();
    asking_ = true;
    host.write_in_order(
        [saves = saves_, folder = folder_, outcome] { *outcome = saves->save(folder); },
        [this, alive = std::weak_ptr<int>(alive_), outcome] {
            if (!alive.expired())
                saved(std::move(*outcome));
        });
    asking_ = false;
    return saved_at_once_.value_or(PostChange::Saved);
}

void MaterialStore::saved(std::optional<PostSaves::Outcome> outcome)
{
    // Taken by an earlier save, whose outcome came before.
    if (!outcome)
        return;
    const auto tell = [this](const Text& failure) {
        if (saved_listener_ && !asking_)
            saved_listener_(failure);
    };
    if (outcome->change != PostChange::Saved) {
        if (outcome->change == PostChange::FileDamaged) {
            state_ = PostsState::Damaged;
            bad_line_ = outcome->bad_line;
        }
        if (asking_)
            saved_at_once_ = outcome->change;
        if (!std::exchange(failure_told_, true))
            tell(change_message(outcome->change));
        return;
    }
    failure_told_ = false;
    // Changed again since: the save of that is to come.
    if (outcome->last != asked_)
        return;
    take(std::move(outcome->written->posts));
    state_ = PostsState::Loaded;
    tell(Text());
}

PostChange MaterialStore::add_post(HostServices& host, const Text& text,
                                   std::vector<CheckedPicture> pictures, std::uint64_t now)
{
    if (pictures.size() > kMaxPicturesPerPost)
        return PostChange::TooManyPictures;
    std::vector<std::string> names;
    names.reserve(pictures.size());
    for (const CheckedPicture& picture : pictures)
        names.push_back(picture_file_name(picture));
    return change(host, {std::move(pictures), [text, names, now](std::vector<Post>& posts) {
                             posts.push_back(Post{next_number(posts), now, text, names});
                             return PostChange::Saved;
                         }});
}

PostChange MaterialStore::add_posts(HostServices& host, std::vector<Post> posts)
{
    return change(
        host,
        {{}, [incoming = std::move(posts)](std::vector<Post>& posts) {
             const std::size_t held = posts.size();
             std::uint64_t number = next_number(posts);
             // Oldest first: posts of one time keep their order by number.
             for (auto post = incoming.rbegin(); post != incoming.rend(); ++post) {
                 // Against the posts held before: two equal posts of the pack both come.
                 const auto same = [&](const Post& p) { return same_post(p, *post); };
                 if (std::none_of(posts.begin(), posts.begin() + held, same))
                     posts.push_back(Post{number++, post->created, post->text, post->pictures});
             }
             return posts.size() > held ? PostChange::Saved : PostChange::AllHeld;
         }});
}

PostChange MaterialStore::remove_post(HostServices& host, std::uint64_t number)
{
    return change(host, {{}, [number](std::vector<Post>& posts) {
                             const auto post =
                                 std::find_if(posts.begin(), posts.end(), [number](const Post& p) {
                                     return p.number == number;
                                 });
                             if (post == posts.end())
                                 return PostChange::NoSuchPost;
                             posts.erase(post);
                             return PostChange::Saved;
                         }});
}

PostChange MaterialStore::restore_post(HostServices& host, const Post& post)
{
    return change(host, {{}, [post](std::vector<Post>& posts) {
                             std::uint64_t free_number = 1;
                             bool taken = false;
                             for (const Post& other : posts) {
                                 if (other.number == post.number && other.text == post.text &&
                                     other.pictures == post.pictures)
                                     return PostChange::Saved;
                                 taken = taken || other.number == post.number;
                                 free_number = std::max(free_number, other.number + 1);
                             }
                             posts.push_back(post);
                             if (taken)
                                 posts.back().number = free_number;
                             return PostChange::Saved;
                         }});
}

PostChange MaterialStore::reorder_pictures(HostServices& host, std::uint64_t number,
                                           const std::vector<std::size_t>& order)
{
    return change(host, {{}, [number, order](std::vector<Post>& posts) {
                             const auto post =
                                 std::find_if(posts.begin(), posts.end(), [number](const Post& p) {
                                     return p.number == number;
                                 });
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
                         }});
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
    case PostChange::AllHeld:
    case PostChange::NoSuchPost:
    case PostChange::NotAnOrder:
    case PostChange::NotWritten: break;
    }
    return gbk(kPostNotSavedMessage);
}

} // namespace material
