// Two copies of the program editing one library file in turn: each save keeps
// what the other saved since this copy read the file.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/charset.hpp"
#include "library/library_contents.hpp"
#include "library/library_store.hpp"
#include "support/temp_dir.hpp"
#include "window/control_names.hpp"

using namespace library;
using library_test::summary;

namespace {

// One copy of the program: the library as it read it, and as it holds it now.
struct Copy {
    explicit Copy(const Text& folder) : folder(folder), now(load_library(folder).library), base(now)
    {
    }
    bool save()
    {
        if (!save_library_changes(folder, base, now))
            return false;
        base = now;
        return true;
    }
    ReplyId own(const std::string& title) const
    {
        for (const ReplyGroup& group : now.groups())
            for (const Reply& reply : group.replies)
                if (!reply.builtin() && reply.title == gbk(title))
                    return reply.id;
        ADD_FAILURE() << "no reply " << title;
        return 0;
    }
    ReplyId builtin(std::string_view control) const { return now.find_builtin(control)->id; }
    std::size_t group(const std::string& name) const { return *now.find_group(gbk(name)); }

    Text folder;
    ReplyLibrary now;
    ReplyLibrary base;
};

using Change = std::function<void(Copy&)>;

struct TwoCopies {
    std::string name;
    Change first;  // saved first
    Change second; // made from the same file, saved after
    std::string expected;
};

void PrintTo(const TwoCopies& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<TwoCopies> two_copies_cases()
{
    const auto add = [](const std::string& group, const std::string& title,
                        const std::string& text) {
        return [=](Copy& c) { c.now.add_reply(c.group(group), gbk(title), gbk(text)); };
    };
    return {
        {"both_add_to_one_group", add("售后", "快递", "顺丰"), add("售后", "发票", "可以开"),
         "[售后] 退款:已退款 换货:七天 快递:顺丰 发票:可以开"},
        {"both_add_the_same_reply", add("售后", "快递", "顺丰"), add("售后", "快递", "顺丰"),
         "[售后] 退款:已退款 换货:七天 快递:顺丰"},
        {"edit_of_a_builtin_and_a_hidden_one",
         [](Copy& c) { c.now.set_text(c.builtin(control::按钮9), gbk("改过")); },
         [](Copy& c) { c.now.set_hidden(c.builtin(control::按钮10), true); },
         "[祛痘产品话术] 按钮9=改过 按钮10(hidden) [售后] 退款:已退款 换货:七天"},
        {"one_deletes_the_other_adds", [](Copy& c) { c.now.remove_reply(c.own("退款")); },
         add("售后", "快递", "顺丰"), "[售后] 换货:七天 快递:顺丰"},
        {"one_adds_the_other_deletes", add("售后", "快递", "顺丰"),
         [](Copy& c) { c.now.remove_reply(c.own("退款")); }, "[售后] 换货:七天 快递:顺丰"},
        {"one_edits_the_other_deletes_the_same",
         [](Copy& c) { c.now.set_text(c.own("退款"), gbk("三天内退款")); },
         [](Copy& c) { c.now.remove_reply(c.own("退款")); }, "[售后] 退款:三天内退款 换货:七天"},
        {"one_edits_the_other_edits_another",
         [](Copy& c) { c.now.set_text(c.own("退款"), gbk("三天内退款")); },
         [](Copy& c) { c.now.set_title(c.own("换货"), gbk("换货须知")); },
         "[售后] 退款:三天内退款 换货须知:七天"},
        {"one_moves_the_other_adds",
         [](Copy& c) { c.now.move_reply(c.own("换货"), c.group("售后"), 0); },
         add("售后", "快递", "顺丰"), "[售后] 换货:七天 退款:已退款 快递:顺丰"},
        {"one_adds_the_other_moves", add("售后", "快递", "顺丰"),
         [](Copy& c) { c.now.move_reply(c.own("换货"), c.group("售后"), 0); },
         "[售后] 换货:七天 退款:已退款 快递:顺丰"},
        {"one_moves_a_button_into_an_own_group_the_other_adds",
         [](Copy& c) {
             c.now.set_text(c.builtin(control::按钮9), gbk("改过"));
             c.now.move_reply(c.builtin(control::按钮9), c.group("售后"), 1);
         },
         add("售后", "快递", "顺丰"), "[售后] 退款:已退款 按钮9=改过 换货:七天 快递:顺丰"},
        {"one_moves_to_a_new_group_the_other_adds",
         [](Copy& c) { c.now.move_reply(c.own("换货"), *c.now.add_group(gbk("退换")), 0); },
         add("售后", "快递", "顺丰"), "[售后] 退款:已退款 快递:顺丰 [退换] 换货:七天"},
        {"both_add_groups", [](Copy& c) { c.now.add_group(gbk("新品")); },
         [](Copy& c) {
             c.now.add_reply(*c.now.add_group(gbk("活动")), gbk("满减"), gbk("满百减十"));
         },
         "[售后] 退款:已退款 换货:七天 [活动] 满减:满百减十 [新品]"},
        {"one_deletes_a_group_the_other_adds_elsewhere",
         [](Copy& c) { c.now.remove_group(c.group("售后")); },
         add("祛痘产品话术", "早睡", "少熬夜"), "[祛痘产品话术] 早睡:少熬夜"},
        {"one_renames_a_group_the_other_adds_to_it",
         [](Copy& c) { c.now.rename_group(c.group("售后"), gbk("售后服务")); },
         add("售后", "快递", "顺丰"), "[售后] 快递:顺丰 [售后服务] 退款:已退款 换货:七天"},
    };
}

class TwoCopiesOfTheProgram : public ::testing::TestWithParam<TwoCopies> {};

} // namespace

TEST_P(TwoCopiesOfTheProgram, EachSaveKeepsWhatTheOtherSaved)
{
    TempDir folder;
    {
        ReplyLibrary start;
        const std::size_t after_sale = *start.add_group(gbk("售后"));
        start.add_reply(after_sale, gbk("退款"), gbk("已退款"));
        start.add_reply(after_sale, gbk("换货"), gbk("七天"));
        ASSERT_TRUE(save_library(folder.path(), start));
    }
    Copy first(folder.path());
    Copy second(folder.path());
    GetParam().first(first);
    ASSERT_TRUE(first.save());
    GetParam().second(second);
    ASSERT_TRUE(second.save());

    EXPECT_EQ(summary(load_library(folder.path()).library), GetParam().expected);
    EXPECT_EQ(summary(second.now), GetParam().expected) << "the saving copy shows it too";
}

INSTANTIATE_TEST_SUITE_P(Library, TwoCopiesOfTheProgram, ::testing::ValuesIn(two_copies_cases()),
                         [](const auto& info) { return info.param.name; });

TEST(TwoCopiesOfTheProgram, StampsOfUseFromBothStayAndTheSavingCopyKeepsItsIds)
{
    TempDir folder;
    {
        ReplyLibrary start;
        start.add_reply(*start.add_group(gbk("售后")), gbk("退款"), gbk("已退款"));
        ASSERT_TRUE(save_library(folder.path(), start));
    }
    Copy first(folder.path());
    Copy second(folder.path());
    first.now.mark_used(first.builtin(control::按钮9));
    ASSERT_TRUE(first.save());
    const ReplyId refund = second.own("退款");
    second.now.mark_used(refund);
    second.now.add_reply(second.group("售后"), gbk("快递"), gbk("顺丰"));
    ASSERT_TRUE(second.save());

    const ReplyLibrary saved = load_library(folder.path()).library;
    EXPECT_NE(saved.find_builtin(control::按钮9)->last_used, 0u);
    EXPECT_NE(saved.groups()[3].replies[0].last_used, 0u);
    ASSERT_NE(second.now.find(refund), nullptr);
    EXPECT_EQ(second.now.find(refund)->title, gbk("退款"));

    // The first copy, saving again without reading, loses nothing either.
    first.now.set_text(first.own("退款"), gbk("已退"));
    ASSERT_TRUE(first.save());
    EXPECT_EQ(summary(load_library(folder.path()).library), "[售后] 退款:已退 快递:顺丰");
}
