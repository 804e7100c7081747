// Material packs on real files: a library exported and imported into an
// empty one comes back the same (texts, times, picture bytes, order), a
// second import adds nothing, a picture the receiver holds is not written
// again, and a pack cut, foreign, damaged or holding a bad picture imports
// nothing, says why in one line and leaves the seller's posts and pictures as
// they were.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "host/charset.hpp"
#include "host/file_access.hpp"
#include "material/material_pack.hpp"
#include "material/material_paths.hpp"
#include "material/picture_store.hpp"
#include "material/material_store.hpp"
#include "material/material_texts.hpp"
#include "support/recording_host.hpp"
#include "support/stored_pictures.hpp"
#include "support/temp_dir.hpp"

using namespace material;

namespace {

// What a seller sees of a post: everything but its number.
struct Shown {
    std::uint64_t created;
    Text text;
    std::vector<std::string> picture_bytes;
    bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& shown, std::ostream* out)
{
    *out << shown.created << " " << to_desktop(shown.text) << " (" << shown.picture_bytes.size()
         << " pictures)";
}

std::string replaced(std::string data, const std::string& from, const std::string& to)
{
    const std::size_t at = data.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? data : data.replace(at, from.size(), to);
}

class MaterialPackTest : public ::testing::Test {
protected:
    // A library of its own in a folder of the test's.
    struct Library {
        explicit Library(const TempDir& dir, const std::string& name)
            : folder(material_folder(dir.file(name))), store(folder)
        {
            std::filesystem::create_directories(dir.file(name));
            store.load();
        }
        Text pictures() const { return pictures_folder_path(folder); }
        std::vector<Shown> shown() const
        {
            MaterialStore again(folder);
            again.load();
            std::vector<Shown> posts;
            for (const Post& post : again.posts()) {
                Shown one{post.created, post.text, {}};
                for (const std::string& name : post.pictures) {
                    const auto bytes =
                        read_whole((pictures() + "/" + name).c_str(), kMaxPictureFileBytes);
                    one.picture_bytes.push_back(bytes.value_or("(missing)"));
                }
                posts.push_back(std::move(one));
            }
            return posts;
        }
        Text folder;
        MaterialStore store;
    };

    // Three posts: a picture shared by two, one post of text only, two of
    // one time (their order is their numbers').
    void fill(Library& library)
    {
        ASSERT_EQ(library.store.add_post(host, gbk("第一条\r\n第二行=\"引号\""),
                                         {png_picture("shared"), png_picture("one")}, 100),
                  PostChange::Saved);
        ASSERT_EQ(library.store.add_post(host, gbk("只有文字"), {}, 200), PostChange::Saved);
        ASSERT_EQ(library.store.add_post(host, gbk("同一时间"), {png_picture("shared")}, 200),
                  PostChange::Saved);
    }

    // The import as the window makes it: the pack, then its posts.
    MaterialPackProblem import(Library& library, const Text& pack)
    {
        MaterialPackReading reading = import_material_pack(pack, library.pictures());
        if (reading.problem == MaterialPackProblem::None) {
            EXPECT_EQ(library.store.add_posts(host, std::move(reading.posts)), PostChange::Saved);
        }
        return reading.problem;
    }

    TempDir dir;
    RecordingHost host;
};

} // namespace

TEST_F(MaterialPackTest, AnExportedLibraryImportsIntoAnEmptyOneTheSame)
{
    Library from(dir, "from");
    fill(from);
    const Text pack = dir.file("素材包.scb");
    ASSERT_TRUE(export_material_pack(pack, from.store.posts(), from.pictures()));

    Library to(dir, "to");
    ASSERT_EQ(import(to, pack), MaterialPackProblem::None);
    EXPECT_EQ(to.shown(), from.shown());
    // The shared picture once, in the pack and in the library.
    EXPECT_EQ(files_in(to.pictures()), files_in(from.pictures()));
    const std::string data = dir.read_file("素材包.scb");
    const std::string shared = png_picture("shared").bytes;
    EXPECT_EQ(data.find(shared), data.rfind(shared));

    // Again: nothing new.
    MaterialPackReading again = import_material_pack(pack, to.pictures());
    ASSERT_EQ(again.problem, MaterialPackProblem::None);
    EXPECT_EQ(to.store.add_posts(host, std::move(again.posts)), PostChange::AllHeld);
    EXPECT_EQ(to.shown(), from.shown());
}

TEST_F(MaterialPackTest, TheSellersPostsStayAndAPictureSheHoldsIsNotWrittenAgain)
{
    Library from(dir, "from");
    fill(from);
    const Text pack = dir.file("pack.scb");
    ASSERT_TRUE(export_material_pack(pack, from.store.posts(), from.pictures()));

    Library to(dir, "to");
    ASSERT_EQ(to.store.add_post(host, gbk("她自己的"), {png_picture("shared")}, 50),
              PostChange::Saved);
    const Text held = to.pictures() + "/" + to.store.posts().front().pictures.front();
    const utimbuf long_ago{1000, 1000};
    ASSERT_EQ(utime(held.c_str(), &long_ago), 0);

    ASSERT_EQ(import(to, pack), MaterialPackProblem::None);
    std::vector<Shown> expected = from.shown();
    expected.push_back(Shown{50, gbk("她自己的"), {png_picture("shared").bytes}});
    EXPECT_EQ(to.shown(), expected);
    struct stat st {};
    ASSERT_EQ(stat(held.c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 1000);
}

TEST_F(MaterialPackTest, ABadPackImportsNothingAndSaysWhyInOneLine)
{
    Library from(dir, "from");
    fill(from);
    ASSERT_TRUE(export_material_pack(dir.file("good.scb"), from.store.posts(), from.pictures()));
    const std::string good = dir.read_file("good.scb");
    const std::string one = png_picture("one").bytes;
    const std::size_t first_line_end = good.find('\n') + 1;
    const std::size_t in_picture = good.find(one) + 4;
    const std::string size = "," + std::to_string(one.size()) + "\r\n";
    const std::string one_header = gbk("图片=") + picture_file_name(png_picture("one")) + size;

    const struct {
        const char* name;
        std::string data;
        MaterialPackProblem problem;
    } cases[] = {
        {"empty file", "", MaterialPackProblem::NotAPack},
        {"text", "just some words\r\nand more\r\n", MaterialPackProblem::NotAPack},
        {"garbage", std::string(3000, '\xB7') + std::string(8, '\0'),
         MaterialPackProblem::NotAPack},
        {"a reply pack", gbk("; 话术包开始\r\n[分组]\r\n; 话术包结束\r\n"),
         MaterialPackProblem::NotAPack},
        {"cut in the first line", good.substr(0, 5), MaterialPackProblem::Cut},
        {"cut after the first line", good.substr(0, first_line_end), MaterialPackProblem::Cut},
        {"cut in the posts", good.substr(0, first_line_end + 30), MaterialPackProblem::Cut},
        {"cut in a picture", good.substr(0, in_picture), MaterialPackProblem::Cut},
        {"cut in the last line", good.substr(0, good.size() - 4), MaterialPackProblem::Cut},
        {"without its last line break", good.substr(0, good.size() - 1), MaterialPackProblem::Cut},
        {"more after the last line", good + "x", MaterialPackProblem::Damaged},
        {"a header not understood", replaced(good, one_header, "picture\r\n"),
         MaterialPackProblem::Damaged},
        {"a picture no post shows",
         replaced(good, one_header, gbk("图片=") + picture_file_name(png_picture("two")) + size),
         MaterialPackProblem::Damaged},
        {"bytes that do not give the name", replaced(good, one, png_picture("two").bytes),
         MaterialPackProblem::Mismatch},
        {"a picture that is not one", replaced(good, one, std::string(one.size(), 'x')),
         MaterialPackProblem::BadPicture},
        {"a huge claimed size",
         replaced(good, one_header,
                  gbk("图片=") + picture_file_name(png_picture("one")) + ",99999999999\r\n"),
         MaterialPackProblem::TooLarge},
    };

    Library to(dir, "to");
    ASSERT_EQ(to.store.add_post(host, gbk("她自己的"), {png_picture("own")}, 50),
              PostChange::Saved);
    const std::vector<Shown> before = to.shown();
    const std::vector<std::string> pictures_before = files_in(to.pictures());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Text pack = dir.write_file("bad.scb", c.data);
        const MaterialPackReading reading = import_material_pack(pack, to.pictures());
        EXPECT_EQ(reading.problem, c.problem);
        EXPECT_TRUE(reading.posts.empty());
        const Text message = material_pack_message(reading.problem);
        EXPECT_FALSE(message.empty());
        EXPECT_EQ(message.find('\n'), Text::npos);
        EXPECT_EQ(files_in(to.pictures()), pictures_before);
        EXPECT_EQ(to.shown(), before);
    }
}
