#include "material/material_pack.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "host/charset.hpp"
#include "host/file_access.hpp"
#include "library/library_file.hpp"
#include "material/material_texts.hpp"
#include "material/picture_check.hpp"
#include "material/picture_store.hpp"

namespace material {

namespace {

// Longer than any line a pack writes: a longer one is not a pack's.
constexpr std::size_t kMaxLineBytes = 512;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A regular file only: a FIFO or device is never waited for.
File open_regular(const Text& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return nullptr;
    }
    File file(fdopen(fd, "rb"));
    if (!file)
        close(fd);
    return file;
}

std::string header(std::string_view key, std::string_view value)
{
    return gbk(key) + "=" + std::string(value) + "\r\n";
}

class PackWriter {
public:
    explicit PackWriter(std::FILE* file) : file_(file) {}

    void line(std::string_view text) { put(gbk(text) + "\r\n"); }
    void block(std::string_view key, const std::string& name, std::string_view bytes)
    {
        const std::string size = std::to_string(bytes.size());
        put(header(key, name.empty() ? size : name + kPictureSeparator + size));
        put(bytes);
    }
    bool ok() const { return ok_; }

private:
    void put(std::string_view bytes)
    {
        ok_ = ok_ && std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size();
    }

    std::FILE* file_;
    bool ok_ = true;
};

bool write_pack(std::FILE* file, const std::vector<Post>& posts, const Text& pictures_folder)
{
    PackWriter out(file);
    out.line(kMaterialPackFirstLine);
    out.block(kPackPostsKey, {}, posts_file_text(posts));
    std::set<std::string> written;
    for (const Post& post : posts)
        for (const std::string& name : post.pictures) {
            if (!written.insert(name).second)
                continue;
            Text path = pictures_folder;
            path.append("/").append(name);
            const std::optional<std::string> bytes = read_whole(path.c_str(), kMaxPictureFileBytes);
            if (!bytes)
                return false;
            out.block(kPackPictureKey, name, *bytes);
        }
    out.line(kMaterialPackLastLine);
    return out.ok();
}

using Problem = MaterialPackProblem;

// Reads a pack from its start; each step gives the problem that stopped it.
class PackReader {
public:
    // Told of each picture once it passed every check; false stops the
    // reading as NotStored.
    using Take = std::function<bool(const std::string& name, const CheckedPicture& picture)>;

    explicit PackReader(std::FILE* file) : file_(file) {}

    Problem read(MaterialPackReading& out, const Take& take)
    {
        std::optional<std::string> line = next_line();
        if (!line) {
            // The start of a first line the file ends in: a pack cut there.
            const bool cut = std::feof(file_) != 0 && !partial_.empty() &&
                             (gbk(kMaterialPackFirstLine) + "\r\n").starts_with(partial_);
            return cut ? Problem::Cut : Problem::NotAPack;
        }
        if (*line != gbk(kMaterialPackFirstLine))
            return Problem::NotAPack;
        const Problem posts = read_posts(out);
        if (posts != Problem::None)
            return posts;
        while (true) {
            line = next_line();
            if (!line)
                return ended_early();
            if (*line == gbk(kMaterialPackLastLine))
                return finish();
            const Problem picture = read_picture(*line, take);
            if (picture != Problem::None)
                return picture;
        }
    }

private:
    // The line without its CR LF; nothing when the file ends before its end
    // or the line is longer than a pack writes.
    std::optional<std::string> next_line()
    {
        std::string& line = partial_;
        line.clear();
        for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_)) {
            if (c == '\n') {
                if (!line.ends_with('\r'))
                    return std::nullopt;
                line.pop_back();
                return line;
            }
            if (line.size() == kMaxLineBytes) {
                too_long_ = true;
                return std::nullopt;
            }
            line.push_back(static_cast<char>(c));
        }
        return std::nullopt;
    }

    // The block's bytes after its header line: nothing when the file ends
    // first.
    std::optional<std::string> bytes(std::size_t size)
    {
        std::string data(size, '\0');
        if (std::fread(data.data(), 1, size, file_) != size)
            return std::nullopt;
        return data;
    }

    // The value of a header line of `key`: nothing when it is another line.
    static std::optional<std::string_view> value_of(std::string_view line, std::string_view key)
    {
        const std::string prefix = gbk(key) + "=";
        if (!line.starts_with(prefix))
            return std::nullopt;
        return line.substr(prefix.size());
    }

    Problem ended_early() const
    {
        if (std::ferror(file_))
            return Problem::Unreadable;
        return too_long_ || std::feof(file_) == 0 ? Problem::Damaged : Problem::Cut;
    }

    Problem read_posts(MaterialPackReading& out)
    {
        const std::optional<std::string> line = next_line();
        if (!line)
            return ended_early();
        const std::optional<std::string_view> value = value_of(*line, kPackPostsKey);
        const std::optional<std::uint64_t> size = value ? library::number_of(*value) : std::nullopt;
        if (!size)
            return Problem::Damaged;
        // The bound of the posts file itself: no pack is written larger.
        if (*size > kMaxStoredFileBytes)
            return Problem::Damaged;
        const std::optional<std::string> text = bytes(static_cast<std::size_t>(*size));
        if (!text)
            return ended_early();
        PostsFile posts = parse_posts_file(*text);
        if (posts.first_bad_line != 0)
            return Problem::Damaged;
        if (posts.posts.empty())
            return Problem::Empty;
        for (const Post& post : posts.posts)
            for (const std::string& name : post.pictures)
                awaited_.emplace(name, false);
        out.posts = std::move(posts.posts);
        return Problem::None;
    }

    Problem read_picture(std::string_view line, const Take& take)
    {
        const std::optional<std::string_view> value = value_of(line, kPackPictureKey);
        const std::size_t comma = value ? value->rfind(kPictureSeparator) : std::string_view::npos;
        if (comma == std::string_view::npos)
            return Problem::Damaged;
        const std::string name(value->substr(0, comma));
        const std::optional<std::uint64_t> size = library::number_of(value->substr(comma + 1));
        // A picture no post shows, or one given twice: no pack is written so.
        const auto awaited = awaited_.find(name);
        if (!size || awaited == awaited_.end() || awaited->second)
            return Problem::Damaged;
        if (*size > kMaxPictureFileBytes)
            return Problem::TooLarge;
        std::optional<std::string> data = bytes(static_cast<std::size_t>(*size));
        if (!data)
            return ended_early();
        auto checked = check_picture_bytes(std::move(*data));
        const auto* picture = std::get_if<CheckedPicture>(&checked);
        if (!picture)
            return Problem::BadPicture;
        if (picture_file_name(*picture) != name)
            return Problem::Mismatch;
        awaited->second = true;
        return take(name, *picture) ? Problem::None : Problem::NotStored;
    }

    // After the last line: nothing more, and every picture the posts show.
    Problem finish()
    {
        if (std::fgetc(file_) != EOF)
            return Problem::Damaged;
        for (const auto& [name, seen] : awaited_)
            if (!seen)
                return Problem::Damaged;
        return Problem::None;
    }

    std::FILE* file_;
    std::string partial_; // the line read last, as far as it was read
    bool too_long_ = false;
    std::map<std::string, bool> awaited_; // the posts' pictures: whether read yet
};

MaterialPackReading read_once(const Text& path, const PackReader::Take& take)
{
    MaterialPackReading reading;
    const File file = open_regular(path);
    reading.problem = file ? PackReader(file.get()).read(reading, take) : Problem::Unreadable;
    if (reading.problem != Problem::None)
        reading.posts.clear();
    return reading;
}

} // namespace

bool export_material_pack(const Text& path, const std::vector<Post>& posts,
                          const Text& pictures_folder)
{
    // Written beside the target and renamed over it: no half pack is left.
    std::string temp = folder_of(path) + "/.material-pack-XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0)
        return false;
    std::FILE* file = fdopen(fd, "wb");
    bool done = file && write_pack(file, posts, pictures_folder) && std::fflush(file) == 0 &&
                fsync(fd) == 0;
    done = (file ? std::fclose(file) == 0 : close(fd) == 0) && done;
    // mkstemp makes the file for its owner alone; a pack is an ordinary file.
    done = done && chmod(temp.c_str(), 0644) == 0 && rename(temp.c_str(), path.c_str()) == 0;
    if (!done)
        unlink(temp.c_str());
    return done;
}

MaterialPackReading import_material_pack(const Text& path, const Text& pictures_folder)
{
    MaterialPackReading checked =
        read_once(path, [](const std::string&, const CheckedPicture&) { return true; });
    if (checked.problem != Problem::None)
        return checked;
    // A picture the store holds is not written again.
    return read_once(path, [&pictures_folder](const std::string&, const CheckedPicture& picture) {
        return store_picture(pictures_folder, picture).has_value();
    });
}

Text material_pack_message(MaterialPackProblem problem)
{
    switch (problem) {
    case Problem::None: return Text();
    case Problem::Unreadable: return gbk(kPackUnreadableMessage);
    case Problem::NotAPack: return gbk(kPackNotAPackMessage);
    case Problem::Cut: return gbk(kPackCutMessage);
    case Problem::Damaged: return gbk(kPackDamagedMessage);
    case Problem::BadPicture: return gbk(kPackBadPictureMessage);
    case Problem::Mismatch: return gbk(kPackMismatchMessage);
    case Problem::TooLarge: return gbk(kPackPictureTooLargeMessage);
    case Problem::Empty: return gbk(kPackEmptyMessage);
    case Problem::NotStored: break;
    }
    return gbk(kPackNotStoredMessage);
}

} // namespace material
