// The material library's store: posts saved and read back as they were,
// each picture kept once by its content, at most nine pictures a post, the
// pictures' order changed, a removed post put back, posts found by their text, a posts file that
// cannot be read left exactly as it is and named to the seller, and changes
// shown at once but written only by the writing thread, in order, a failure
// told once and the change kept for the next save.
#include <gtest/gtest.h>

#include <sodium.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "host/charset.hpp"
#include "material/material_store.hpp"
#include "material/material_texts.hpp"
#include "support/recording_host.hpp"
#include "support/stored_pictures.hpp"
#include "support/temp_dir.hpp"

using namespace material;

namespace {

std::vector<Text> texts_of(const MaterialStore& store, const std::vector<std::uint64_t>& numbers)
{
    std::vector<Text> texts;
    texts.reserve(numbers.size());
    for (const std::uint64_t number : numbers)
        texts.push_back(to_desktop(store.find(number)->text));
    return texts;
}

class MaterialStoreTest : public ::testing::Test {
protected:
    TempDir dir;
    RecordingHost host;
    Text folder = material_folder(dir.path());
    Text pictures_folder = folder + "/" + Text(kPicturesFolderName);
};

} // namespace

TEST_F(MaterialStoreTest, APostIsReadBackAsItWasSaved)
{
    MaterialStore store(folder);
    EXPECT_EQ(store.load(), PostsState::Missing);
    // Line breaks, an equals sign, quotes and blanks at the ends: all kept.
    const Text text = gbk("  新品到货=\"限量\"\r\n第二行\r\n ");
    ASSERT_EQ(store.add_post(host, text, {png_picture("one"), png_picture("two")}, 1765600000),
              PostChange::Saved);

    MaterialStore again(folder);
    ASSERT_EQ(again.load(), PostsState::Loaded);
    ASSERT_EQ(again.posts().size(), 1U);
    const Post& post = again.posts().front();
    EXPECT_EQ(post.text, text);
    EXPECT_EQ(post.created, 1765600000U);
    ASSERT_EQ(post.pictures.size(), 2U);
    EXPECT_EQ(dir.read_file("素材库/图片/" + post.pictures[0]), png_picture("one").bytes);
    EXPECT_EQ(dir.read_file("素材库/图片/" + post.pictures[1]), png_picture("two").bytes);

    // The replies' format: GBK keys and CR LF lines only.
    const std::string file = dir.read_file("素材库/素材.ini");
    EXPECT_NE(file.find(gbk("[素材1]\r\n时间=1765600000\r\n内容=")), std::string::npos);
    for (std::size_t at = file.find('\n'); at != std::string::npos; at = file.find('\n', at + 1))
        EXPECT_EQ(file[at - 1], '\r');
}

TEST_F(MaterialStoreTest, ThePictureOfTwoPostsIsKeptOnceUnderTheHashOfItsContent)
{
    MaterialStore store(folder);
    store.load();
    ASSERT_EQ(store.add_post(host, gbk("第一条"), {png_picture("shared"), png_picture("own")}, 1),
              PostChange::Saved);
    ASSERT_EQ(store.add_post(host, gbk("第二条"), {png_picture("shared")}, 2), PostChange::Saved);

    const std::string shared = png_picture("shared").bytes;
    unsigned char hash[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(hash, reinterpret_cast<const unsigned char*>(shared.data()), shared.size());
    char hex[crypto_hash_sha256_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
    const std::string shared_name = std::string(hex) + ".png";

    EXPECT_EQ(files_in(pictures_folder).size(), 2U);
    EXPECT_EQ(store.posts()[0].pictures, std::vector<std::string>{shared_name});
    EXPECT_EQ(store.posts()[1].pictures.front(), shared_name);
}

TEST_F(MaterialStoreTest, APostHoldsAtMostNinePictures)
{
    MaterialStore store(folder);
    store.load();
    std::vector<CheckedPicture> ten;
    ten.reserve(10);
    for (int i = 0; i < 10; ++i)
        ten.push_back(png_picture("picture " + std::to_string(i)));
    EXPECT_EQ(store.add_post(host, gbk("十张"), ten, 1), PostChange::TooManyPictures);
    EXPECT_FALSE(store.change_message(PostChange::TooManyPictures).empty());
    // Refused before anything was written.
    EXPECT_FALSE(dir.exists("素材库"));

    ten.pop_back();
    ASSERT_EQ(store.add_post(host, gbk("九张"), ten, 1), PostChange::Saved);
    MaterialStore again(folder);
    ASSERT_EQ(again.load(), PostsState::Loaded);
    EXPECT_EQ(again.posts().front().pictures.size(), 9U);
}

TEST_F(MaterialStoreTest, PicturesAreReorderedOnlyIntoAnOrderOfThemAll)
{
    MaterialStore store(folder);
    store.load();
    ASSERT_EQ(store.add_post(host, gbk("三张"),
                             {png_picture("a"), png_picture("b"), png_picture("c")}, 1),
              PostChange::Saved);
    const std::uint64_t number = store.posts().front().number;
    const std::vector<std::string> before = store.posts().front().pictures;

    for (const std::vector<std::size_t>& wrong :
         std::vector<std::vector<std::size_t>>{{0, 1}, {0, 0, 1}, {0, 1, 3}, {0, 1, 2, 3}})
        EXPECT_EQ(store.reorder_pictures(host, number, wrong), PostChange::NotAnOrder);
    EXPECT_EQ(store.reorder_pictures(host, number + 1, {0, 1, 2}), PostChange::NoSuchPost);
    EXPECT_EQ(store.posts().front().pictures, before);

    ASSERT_EQ(store.reorder_pictures(host, number, {2, 0, 1}), PostChange::Saved);
    MaterialStore again(folder);
    again.load();
    EXPECT_EQ(again.posts().front().pictures,
              (std::vector<std::string>{before[2], before[0], before[1]}));
}

TEST_F(MaterialStoreTest, ARemovedPostIsGoneFromTheFileAndItsPicturesStay)
{
    MaterialStore store(folder);
    store.load();
    ASSERT_EQ(store.add_post(host, gbk("留下"), {png_picture("shared")}, 1), PostChange::Saved);
    ASSERT_EQ(store.add_post(host, gbk("删掉"), {png_picture("shared"), png_picture("own")}, 2),
              PostChange::Saved);
    const std::uint64_t removed = store.posts().front().number;

    // Another copy took it out first: nothing to remove, nothing else touched.
    MaterialStore other(folder);
    other.load();
    ASSERT_EQ(other.remove_post(host, removed), PostChange::Saved);
    EXPECT_EQ(other.remove_post(host, removed), PostChange::NoSuchPost);
    ASSERT_EQ(store.remove_post(host, removed), PostChange::Saved);

    MaterialStore again(folder);
    ASSERT_EQ(again.load(), PostsState::Loaded);
    EXPECT_EQ(texts_of(again, again.search(Text())), (std::vector<Text>{"留下"}));
    // A picture of a removed post may be another's; none is deleted.
    EXPECT_EQ(files_in(pictures_folder).size(), 2U);
}

TEST_F(MaterialStoreTest, ARestoredPostComesBackAsItWasUnderAFreeNumber)
{
    MaterialStore store(folder);
    store.load();
    ASSERT_EQ(store.add_post(host, gbk("旧的"), {png_picture("old")}, 1), PostChange::Saved);
    ASSERT_EQ(store.add_post(host, gbk("删掉"), {png_picture("a"), png_picture("b")}, 2),
              PostChange::Saved);
    const Post removed = store.posts().front();

    struct Case {
        const char* name;
        bool number_taken; // a post made after the removal took its number
    };
    for (const Case& c : {Case{"its number free", false}, Case{"its number taken", true}}) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(store.remove_post(host, removed.number), PostChange::Saved);
        if (c.number_taken) {
            ASSERT_EQ(store.add_post(host, gbk("新的"), {}, 3), PostChange::Saved);
        }
        ASSERT_EQ(store.restore_post(host, removed), PostChange::Saved);
        // Restored twice: still once.
        ASSERT_EQ(store.restore_post(host, store.posts()[c.number_taken ? 1 : 0]),
                  PostChange::Saved);

        MaterialStore again(folder);
        ASSERT_EQ(again.load(), PostsState::Loaded);
        const std::vector<Text> expected = c.number_taken
                                               ? std::vector<Text>{"新的", "删掉", "旧的"}
                                               : std::vector<Text>{"删掉", "旧的"};
        EXPECT_EQ(texts_of(again, again.search(Text())), expected);
        const Post& back = again.posts()[c.number_taken ? 1 : 0];
        EXPECT_EQ(back.created, removed.created);
        EXPECT_EQ(back.pictures, removed.pictures);
        EXPECT_EQ(back.number != removed.number, c.number_taken);
        std::set<std::uint64_t> numbers;
        for (const Post& post : again.posts())
            numbers.insert(post.number);
        EXPECT_EQ(numbers.size(), again.posts().size()) << "each number once";
    }
}

TEST_F(MaterialStoreTest, PostsComeNewestFirstAndAreFoundByTextOrPinyinInitials)
{
    MaterialStore store(folder);
    store.load();
    ASSERT_EQ(store.add_post(host, gbk("减肥茶 新品"), {}, 100), PostChange::Saved);
    ASSERT_EQ(store.add_post(host, gbk("面膜 补水"), {}, 300), PostChange::Saved);
    ASSERT_EQ(store.add_post(host, gbk("减肥 代餐粉"), {}, 200), PostChange::Saved);

    EXPECT_EQ(texts_of(store, store.search(Text())),
              (std::vector<Text>{"面膜 补水", "减肥 代餐粉", "减肥茶 新品"}));
    EXPECT_EQ(texts_of(store, store.search(gbk("减肥"))),
              (std::vector<Text>{"减肥 代餐粉", "减肥茶 新品"}));
    EXPECT_EQ(texts_of(store, store.search("jf")),
              (std::vector<Text>{"减肥 代餐粉", "减肥茶 新品"}));
    EXPECT_EQ(texts_of(store, store.search(gbk("jf 新品"))), (std::vector<Text>{"减肥茶 新品"}));
    EXPECT_TRUE(store.search("xyz").empty());
}

TEST_F(MaterialStoreTest, PostsAnotherCopySavedMeanwhileStay)
{
    MaterialStore first(folder);
    MaterialStore second(folder);
    first.load();
    second.load();
    ASSERT_EQ(first.add_post(host, gbk("甲"), {}, 1), PostChange::Saved);
    ASSERT_EQ(second.add_post(host, gbk("乙"), {}, 2), PostChange::Saved);
    MaterialStore again(folder);
    again.load();
    EXPECT_EQ(texts_of(again, again.search(Text())), (std::vector<Text>{"乙", "甲"}));
}

TEST_F(MaterialStoreTest, ADamagedPostsFileIsLeftAsItIsAndNamed)
{
    struct Case {
        const char* name;
        std::string contents;
        std::size_t bad_line;
    };
    const std::string good = gbk("[素材1]\r\n时间=5\r\n内容=好\r\n图片=\r\n");
    const std::vector<Case> cases{
        {"a line that is no key", good + gbk("这一行坏了\r\n"), 5},
        {"an unknown key", good + gbk("价格=5\r\n"), 5},
        {"a picture outside its folder", good + gbk("[素材2]\r\n图片=../../etc/passwd\r\n"), 6},
        {"a section named twice", good + good, 5},
        {"another section", gbk("[其他]\r\n时间=5\r\n"), 1},
        {"ten pictures",
         good +
             gbk("[素材2]\r\n图片=a.png,b.png,c.png,d.png,e.png,f.png,g.png,h.png,i.png,j.png\r\n"),
         6},
    };
    for (const Case& c : cases) {
        TempDir case_dir;
        const Text case_folder = material_folder(case_dir.path());
        std::filesystem::create_directories(case_folder);
        case_dir.write_file("素材库/素材.ini", c.contents);

        MaterialStore store(case_folder);
        EXPECT_EQ(store.load(), PostsState::Damaged) << c.name;
        EXPECT_EQ(store.add_post(host, gbk("新的"), {png_picture("x")}, 9), PostChange::FileDamaged)
            << c.name;
        EXPECT_EQ(store.reorder_pictures(host, 1, {}), PostChange::FileDamaged) << c.name;
        EXPECT_EQ(case_dir.read_file("素材库/素材.ini"), c.contents) << c.name;
        const std::string message = to_desktop(store.change_message(PostChange::FileDamaged));
        EXPECT_NE(message.find(case_folder + "/素材.ini"), std::string::npos) << c.name;
        EXPECT_NE(message.find("第" + std::to_string(c.bad_line) + "行"), std::string::npos)
            << c.name << ": " << message;
    }
}

TEST_F(MaterialStoreTest, AFileDamagedByAnotherCopyAfterLoadingIsNotWrittenOver)
{
    MaterialStore store(folder);
    store.load();
    ASSERT_EQ(store.add_post(host, gbk("第一条"), {}, 1), PostChange::Saved);
    const std::string damaged = dir.read_file("素材库/素材.ini") + "garbage\r\n";
    dir.write_file("素材库/素材.ini", damaged);
    EXPECT_EQ(store.add_post(host, gbk("第二条"), {}, 2), PostChange::FileDamaged);
    EXPECT_EQ(dir.read_file("素材库/素材.ini"), damaged);
    EXPECT_EQ(store.state(), PostsState::Damaged);
}

TEST_F(MaterialStoreTest, APostIsShownAtOnceAndWrittenOnlyOnTheWritingThreadInOrder)
{
    MaterialStore store(folder);
    store.load();
    std::vector<Text> told;
    store.on_saved([&told](const Text& failure) { told.push_back(failure); });
    host.hold_writes = true;

    ASSERT_EQ(store.add_post(host, gbk("三张"),
                             {png_picture("a"), png_picture("b"), png_picture("c")}, 1),
              PostChange::Saved);
    const std::uint64_t number = store.posts().front().number;
    const std::vector<std::string> pictures = store.posts().front().pictures;
    ASSERT_EQ(store.reorder_pictures(host, number, {2, 0, 1}), PostChange::Saved);
    EXPECT_EQ(store.posts().front().pictures,
              (std::vector<std::string>{pictures[2], pictures[0], pictures[1]}));
    EXPECT_EQ(host.held_writes(), 2U);
    EXPECT_FALSE(dir.exists("素材库")) << "nothing is written on the calling thread";

    // The first save takes both changes, in the order they were made.
    host.run_held_write();
    MaterialStore again(folder);
    ASSERT_EQ(again.load(), PostsState::Loaded);
    ASSERT_EQ(again.posts().size(), 1U);
    EXPECT_EQ(again.posts().front().pictures, store.posts().front().pictures);
    EXPECT_EQ(files_in(pictures_folder).size(), 3U);
    host.run_held_write();
    host.tell_written();
    EXPECT_EQ(told, std::vector<Text>{Text()});
}

TEST_F(MaterialStoreTest, SavesThatFailAreToldOnceAndTheirPostsSavedWithTheNext)
{
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::owner_exec);
    MaterialStore store(folder);
    store.load();
    std::vector<Text> told;
    store.on_saved([&told](const Text& failure) { told.push_back(failure); });
    host.hold_writes = true;

    ASSERT_EQ(store.add_post(host, gbk("第一条"), {png_picture("one")}, 1), PostChange::Saved);
    host.run_held_write();
    host.tell_written();
    ASSERT_EQ(store.add_post(host, gbk("第二条"), {}, 2), PostChange::Saved);
    host.run_held_write();
    host.tell_written();
    EXPECT_EQ(told, std::vector<Text>{gbk(kPostNotSavedMessage)});
    EXPECT_EQ(store.posts().size(), 2U) << "kept while they cannot be saved";

    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    ASSERT_EQ(store.add_post(host, gbk("第三条"), {}, 3), PostChange::Saved);
    host.run_held_write();
    host.tell_written();
    MaterialStore again(folder);
    ASSERT_EQ(again.load(), PostsState::Loaded);
    EXPECT_EQ(texts_of(again, again.search(Text())),
              (std::vector<Text>{"第三条", "第二条", "第一条"}));
    EXPECT_EQ(files_in(pictures_folder).size(), 1U);
    EXPECT_EQ(told.size(), 2U);
    EXPECT_EQ(told.back(), Text()) << "saved at last";
}
