// Reply packs: exported groups imported into another library as they were;
// the plan that tells what an import adds and replaces before anything
// changes; and packs that cannot be read, which import nothing and say why.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/charset.hpp"
#include "library/library_contents.hpp"
#include "library/library_store.hpp"
#include "library/reply_packs.hpp"
#include "support/temp_dir.hpp"
#include "window/control_names.hpp"

using namespace library;
using library_test::contents;
using library_test::Detail;
using library_test::summary;

namespace {

ReplyId builtin(const ReplyLibrary& library, std::string_view control)
{
    return library.find_builtin(control)->id;
}

// Edited built-ins, own replies in a built-in group and in own groups (one of
// them empty), a hidden built-in and use stamps.
ReplyLibrary seller_library()
{
    ReplyLibrary library;
    library.set_text(builtin(library, control::按钮9), gbk("您好，请问您多大了？\r\n"));
    library.set_text(builtin(library, control::按钮4), gbk("成分说明\r\n例句"));
    library.set_copied(builtin(library, control::按钮4), gbk(" 例句 "));
    library.set_hidden(builtin(library, control::按钮23), true);
    library.add_reply(1, gbk("夜猫子"), gbk("少熬夜，痘痘少"));
    const std::size_t after_sale = *library.add_group(gbk("售后"));
    library.mark_used(*library.add_reply(after_sale, gbk("退款"), gbk("已退款{金额}元\r\n")));
    library.add_reply(after_sale, gbk("\"引号\""), gbk("=等号=开头"));
    library.add_reply(after_sale, gbk("退款"), gbk("同名的第二条"));
    library.add_group(gbk("空分组"));
    library.mark_used(builtin(library, control::按钮9));
    return library;
}

ReplyLibrary imported(const Text& pack)
{
    const PackReading reading = read_pack(pack);
    EXPECT_EQ(reading.problem, PackProblem::None) << to_desktop(pack_problem_message(reading));
    ReplyLibrary library;
    apply_import(library, plan_import(library, reading.contents), false);
    return library;
}

} // namespace

TEST(ReplyPack, ExportedGroupsImportIntoAnEmptyLibraryAsTheyWere)
{
    TempDir folder;
    const ReplyLibrary seller = seller_library();
    const Text every = folder.file(gbk("全部.ini"));
    ASSERT_TRUE(export_pack(every, seller, std::vector<std::size_t>{0, 1, 2, 3, 4}));
    const std::string pack = folder.read_file(gbk("全部.ini"));
    EXPECT_EQ(pack.find(gbk(".隐藏")), std::string::npos) << "hiding stays with the library";
    EXPECT_EQ(pack.find(gbk("使用")), std::string::npos) << "use stamps stay with the library";

    EXPECT_EQ(contents(imported(every), Detail::Texts), contents(seller, Detail::Texts));

    const Text chosen = folder.file(gbk("售后.ini"));
    ASSERT_TRUE(export_pack(chosen, seller, std::vector<std::size_t>{1, 3}));
    EXPECT_EQ(summary(imported(chosen)),
              "[祛痘产品话术] 按钮9=您好，请问您多大了？\r\n 夜猫子:少熬夜，痘痘少 "
              "[售后] 退款:已退款{金额}元\r\n \"引号\":=等号=开头 退款:同名的第二条");
}

TEST(ReplyPack, PlanTellsAdditionsReplacementsAndTheSellersEditsBeforeAnythingChanges)
{
    TempDir folder;
    ReplyLibrary library;
    library.set_text(builtin(library, control::按钮9), gbk("我改过的"));
    const std::size_t after_sale = *library.add_group(gbk("售后"));
    library.add_reply(after_sale, gbk("退款"), gbk("已退款"));
    const ReplyId parcel = *library.add_reply(after_sale, gbk("快递"), gbk("我的快递话术"));
    const auto before = contents(library);

    // Written by hand: blanks around the keys, a quoted value, a comment.
    const Text path = folder.write_file(
        "pack.ini",
        gbk("; 朋友的话术包\r\n[祛痘产品话术]\r\n按钮9 = 包里的\r\n按钮10=包里的10\r\n"
            "按钮11=请问您的痘痘主要是哪个部位严重？比如额头、脸颊、下巴、鼻子\r\n"
            "[售后]\r\n标题1=退款\r\n内容1=已退款\r\n标题2=快递\r\n内容2='包里的快递'\r\n"
            "标题3=新的\r\n内容3=新\r\n[新分组]\r\n标题1=a\r\n内容1=b\r\n"));
    const PackReading reading = read_pack(path);
    ASSERT_EQ(reading.problem, PackProblem::None);
    const ImportPlan plan = plan_import(library, reading.contents);
    EXPECT_EQ(contents(library), before) << "planning changes nothing";

    EXPECT_EQ(plan.new_groups, std::vector<Text>{gbk("新分组")});
    ASSERT_EQ(plan.additions.size(), 2u);
    EXPECT_EQ(plan.additions[0].group + "/" + plan.additions[0].title, gbk("售后/新的"));
    EXPECT_EQ(plan.additions[1].group + "/" + plan.additions[1].title, gbk("新分组/a"));
    struct Replaced {
        ReplyId target;
        bool seller_edited;
        bool operator==(const Replaced&) const = default;
    };
    std::vector<Replaced> replaced;
    for (const PlannedReplacement& r : plan.replacements)
        replaced.push_back({r.target, r.seller_edited});
    EXPECT_EQ(replaced, (std::vector<Replaced>{{builtin(library, control::按钮9), true},
                                               {builtin(library, control::按钮10), false},
                                               {parcel, true}}));
    EXPECT_EQ(plan.unchanged, 2u) << "按钮11 as built in, 退款 as the library has it";
    EXPECT_TRUE(plan.replaces_edited());

    // Asked, the seller keeps her own texts, or lets the pack replace them.
    ReplyLibrary kept = library;
    apply_import(kept, plan, false);
    EXPECT_EQ(summary(kept), "[祛痘产品话术] 按钮9=我改过的 按钮10=包里的10 "
                             "[售后] 退款:已退款 快递:我的快递话术 新的:新 [新分组] a:b");
    apply_import(library, plan, true);
    EXPECT_EQ(summary(library), "[祛痘产品话术] 按钮9=包里的 按钮10=包里的10 "
                                "[售后] 退款:已退款 快递:包里的快递 新的:新 [新分组] a:b");
}

namespace {

struct BadPack {
    std::string name;
    std::function<std::string(const TempDir&)> make; // gives the pack's path
    PackProblem problem;
    std::size_t line = 0;
};

void PrintTo(const BadPack& p, std::ostream* os)
{
    *os << p.name;
}

std::function<std::string(const TempDir&)> file_of(const std::string& bytes)
{
    return [bytes](const TempDir& dir) { return dir.write_file("pack.ini", bytes); };
}

std::vector<BadPack> bad_packs()
{
    const std::string header = gbk("[售后]\r\n");
    return {
        {"missing", [](const TempDir& dir) { return dir.file("none.ini"); },
         PackProblem::Unreadable},
        {"folder",
         [](const TempDir& dir) {
             std::filesystem::create_directory(dir.file("pack.ini"));
             return dir.file("pack.ini");
         },
         PackProblem::Unreadable},
        {"huge_100_mb",
         [header](const TempDir& dir) {
             std::string path = dir.write_file("pack.ini", header);
             EXPECT_EQ(truncate(path.c_str(), off_t{100} << 20), 0); // sparse
             return path;
         },
         PackProblem::TooLarge},
        {"empty", file_of(""), PackProblem::Empty},
        {"blank_lines", file_of(" \r\n\t\r\n\r\n"), PackProblem::Empty},
        {"comments_only", file_of(gbk("; 什么也没有\r\n# 也没有\r\n")), PackProblem::Empty},
        {"png_image", file_of(std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)),
         PackProblem::Binary},
        {"zero_byte_in_a_value", file_of(header + gbk("标题1=a\r\n内容1=b") + std::string(1, '\0')),
         PackProblem::Binary},
        {"not_gbk", file_of(header + gbk("标题1=a\r\n内容1=") + "\x80\xff"), PackProblem::Binary},
        {"junk_line", file_of(header + gbk("标题1=a\r\n这一行坏了\r\n内容1=b\r\n")),
         PackProblem::Damaged, 3},
        {"unknown_key", file_of(header + gbk("标题1=a\r\n内容1=b\r\n按钮99=c\r\n")),
         PackProblem::Damaged, 4},
        {"title_without_text", file_of(header + gbk("标题1=a\r\n内容1=b\r\n标题2=c\r\n")),
         PackProblem::Damaged, 4},
        {"key_before_any_group", file_of(gbk("按钮9=a\r\n") + header), PackProblem::Damaged, 1},
        {"utf8_instead_of_gbk", file_of("[售后]\r\n标题1=退款\r\n内容1=已退款\r\n"),
         PackProblem::Binary},
        {"earlier_pack_ending_inside_a_line", file_of(header + gbk("标题1=a\r\n内容1=半")),
         PackProblem::Cut, 3},
        {"first_line_without_the_last",
         file_of(gbk("; 话术包开始\r\n") + header + gbk("标题1=a\r\n内容1=b\r\n")),
         PackProblem::Cut, 4},
    };
}

class UnreadablePack : public ::testing::TestWithParam<BadPack> {};

} // namespace

TEST_P(UnreadablePack, ImportsNothingAndSaysWhy)
{
    const BadPack& p = GetParam();
    TempDir folder;
    const PackReading reading = read_pack(p.make(folder));
    EXPECT_EQ(reading.problem, p.problem);
    EXPECT_EQ(reading.line, p.line);
    EXPECT_TRUE(reading.contents.groups.empty()) << "nothing to plan or apply";

    const std::string message = to_desktop(pack_problem_message(reading));
    EXPECT_NE(message.find("没有"), std::string::npos) << message;
    if (p.problem == PackProblem::Damaged || p.problem == PackProblem::Cut) {
        EXPECT_NE(message.find("第" + std::to_string(p.line) + "行"), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(Packs, UnreadablePack, ::testing::ValuesIn(bad_packs()),
                         [](const auto& info) { return info.param.name; });

TEST(ReplyPack, CutAtAnyByteImportsNothingAndTheLibraryFileStaysAsItWas)
{
    TempDir folder;
    const Text whole = folder.file("售后话术包.ini");
    ASSERT_TRUE(export_pack(whole, seller_library(), std::vector<std::size_t>{0, 1, 2, 3, 4}));
    const std::string pack = folder.read_file("售后话术包.ini");
    ReplyLibrary library;
    library.set_text(builtin(library, control::按钮9), gbk("我自己的"));
    ASSERT_TRUE(save_library(folder.path(), library));
    const std::string before = folder.read_file("话术.ini");

    std::vector<std::size_t> imported_at;
    for (std::size_t cut = 0; cut < pack.size(); ++cut) {
        const Text path = folder.write_file("cut.ini", pack.substr(0, cut));
        const PackReading reading = read_pack(path);
        if (reading.problem == PackProblem::None) {
            imported_at.push_back(cut);
            EXPECT_EQ(contents(imported(path)), contents(imported(whole))) << "cut at " << cut;
            continue;
        }
        const std::string message = to_desktop(pack_problem_message(reading));
        EXPECT_NE(message.find("没有"), std::string::npos) << "cut at " << cut;
        if (cut > pack.find('\n')) {
            EXPECT_NE(message.find("第"), std::string::npos) << "cut at " << cut << ": " << message;
        }
    }
    EXPECT_EQ(folder.read_file("话术.ini"), before);
    // Only the line break after the last line lost: every reply is there.
    EXPECT_EQ(imported_at, (std::vector<std::size_t>{pack.size() - 2, pack.size() - 1}));
    EXPECT_EQ(read_pack(whole).problem, PackProblem::None);
}

TEST(ReplyPack, RepliesAnImportBroughtAreNotTheSellersEditsUntilSheEditsThem)
{
    TempDir folder;
    const auto pack_of = [&](const std::string& name, const std::string& text) {
        ReplyLibrary friends;
        friends.set_text(builtin(friends, control::按钮10), gbk(text));
        friends.add_reply(*friends.add_group(gbk("售后")), gbk("退款"), gbk(text));
        const Text path = folder.file(name);
        EXPECT_TRUE(export_pack(path, friends, std::vector<std::size_t>{1, 3}));
        return read_pack(path).contents;
    };
    const auto edited_flags = [](const ImportPlan& plan) {
        std::vector<bool> flags;
        for (const PlannedReplacement& r : plan.replacements)
            flags.push_back(r.seller_edited);
        return flags;
    };
    {
        ReplyLibrary library;
        apply_import(library, plan_import(library, pack_of("一.ini", "第一版")), false);
        ASSERT_TRUE(save_library(folder.path(), library));
    }
    // Read back from the file, as after a restart.
    ReplyLibrary library = load_library(folder.path()).library;
    const StoredFile second = pack_of("二.ini", "第二版");
    EXPECT_EQ(edited_flags(plan_import(library, second)), (std::vector<bool>{false, false}));

    library.set_text(builtin(library, control::按钮10), gbk("我改的"));
    const ReplyGroup& own = library.groups()[3];
    library.set_text(own.replies.back().id, gbk("我也改了"));
    ASSERT_TRUE(save_library(folder.path(), library));
    library = load_library(folder.path()).library;
    EXPECT_EQ(edited_flags(plan_import(library, second)), (std::vector<bool>{true, true}));
}
