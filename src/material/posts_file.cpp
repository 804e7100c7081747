#include "material/posts_file.hpp"

#include <optional>
#include <set>

#include "host/charset.hpp"
#include "host/ini_file.hpp"
#include "library/library_file.hpp"
#include "material/material_texts.hpp"

namespace material {

namespace {

// A picture's file name as the store makes it: letters, digits and one dot,
// so no name leads out of the pictures folder.
bool is_picture_name(std::string_view name)
{
    std::size_t dots = 0;
    for (const char c : name) {
        const bool letter_or_digit =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        dots += c == '.';
        if (!letter_or_digit && c != '.')
            return false;
    }
    return dots == 1 && name.front() != '.' && name.back() != '.';
}

std::optional<std::vector<std::string>> picture_names(const Text& value)
{
    std::vector<std::string> names;
    if (value.empty())
        return names;
    for (std::size_t at = 0; at <= value.size();) {
        const std::size_t end = std::min(value.find(kPictureSeparator, at), value.size());
        const std::string_view name = trim_ini_blanks(std::string_view(value).substr(at, end - at));
        if (!is_picture_name(name))
            return std::nullopt;
        names.emplace_back(name);
        at = end + 1;
    }
    if (names.size() > kMaxPicturesPerPost)
        return std::nullopt;
    return names;
}

class Parser {
public:
    explicit Parser(std::string_view data) : data_(data) {}

    PostsFile parse()
    {
        std::size_t number = 0;
        for (std::size_t at = 0; at < data_.size();) {
            std::size_t end = data_.find('\n', at);
            if (end == std::string_view::npos)
                end = data_.size();
            std::string_view line = data_.substr(at, end - at);
            if (line.ends_with('\r'))
                line.remove_suffix(1);
            read_line(trim_ini_blanks(line), ++number);
            at = end + 1;
        }
        return std::move(file_);
    }

private:
    void bad(std::size_t line)
    {
        if (file_.first_bad_line == 0)
            file_.first_bad_line = line;
    }

    void read_line(std::string_view line, std::size_t number)
    {
        if (line.empty() || line.front() == ';')
            return;
        if (line.front() == '[') {
            open_post(line, number);
            return;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || !post_ ||
            !read_key(trim_ini_blanks(line.substr(0, equals)), line.substr(equals + 1)))
            bad(number);
    }

    void open_post(std::string_view line, std::size_t number)
    {
        static const Text kPrefix = gbk(kPostSectionPrefix);
        post_ = nullptr;
        if (!line.ends_with(']') || !line.substr(1).starts_with(kPrefix)) {
            bad(number);
            return;
        }
        const std::optional<std::uint64_t> post_number =
            library::number_of(line.substr(1 + kPrefix.size(), line.size() - 2 - kPrefix.size()));
        if (!post_number || !numbers_.insert(*post_number).second) {
            bad(number);
            return;
        }
        file_.posts.push_back(Post{*post_number, 0, {}, {}});
        post_ = &file_.posts.back();
    }

    bool read_key(std::string_view key, std::string_view value)
    {
        if (key == gbk(kCreatedKey)) {
            const std::optional<std::uint64_t> created = library::number_of(trim_ini_blanks(value));
            post_->created = created.value_or(0);
            return created.has_value();
        }
        if (key == gbk(kTextKey)) {
            post_->text = library::read_value(value);
            return true;
        }
        if (key == gbk(kPicturesKey)) {
            std::optional<std::vector<std::string>> names =
                picture_names(library::read_value(value));
            if (names)
                post_->pictures = std::move(*names);
            return names.has_value();
        }
        return false;
    }

    std::string_view data_;
    PostsFile file_;
    Post* post_ = nullptr; // the section being read; the vector is not grown meanwhile
    std::set<std::uint64_t> numbers_;
};

} // namespace

PostsFile parse_posts_file(std::string_view data)
{
    return Parser(data).parse();
}

std::string posts_file_text(const std::vector<Post>& posts)
{
    std::string out;
    for (const Post& post : posts) {
        std::string pictures;
        for (const std::string& name : post.pictures)
            pictures.append(pictures.empty() ? "" : std::string(1, kPictureSeparator)).append(name);
        out.append("[").append(gbk(kPostSectionPrefix)).append(std::to_string(post.number));
        out.append("]\r\n");
        out.append(gbk(kCreatedKey))
            .append("=")
            .append(std::to_string(post.created))
            .append("\r\n");
        out.append(gbk(kTextKey))
            .append("=")
            .append(library::stored_value(post.text))
            .append("\r\n");
        out.append(gbk(kPicturesKey)).append("=").append(pictures).append("\r\n");
    }
    return out;
}

} // namespace material
