// The reply library's home, without a display: every change reaches the file
// at once and a fresh start reads it back; reply ids stay right across the
// look at the file that follows a save; a change that cannot be saved is
// kept and saved with the next one; a reply used comes first from then on;
// the questions of an import and how many replies a pack carries.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/charset.hpp"
#include "library/library_contents.hpp"
#include "library/library_service.hpp"
#include "library/library_store.hpp"
#include "library/reply_search.hpp"
#include "support/recording_host.hpp"
#include "support/temp_dir.hpp"
#include "window/control_names.hpp"

using namespace library;
using library_test::summary;

namespace {

class Service : public ::testing::Test {
protected:
    Service() { service.refresh(host); }

    std::size_t own_group()
    {
        service.add_group(host, gbk("售后"));
        return *service.library().find_group(gbk("售后"));
    }

    ReplyId add(std::size_t group, std::string_view title, std::string_view text)
    {
        const ChangeOutcome outcome = service.add_reply(host, group, {gbk(title), gbk(text), {}});
        EXPECT_TRUE(outcome.saved);
        return *outcome.reply;
    }

    ReplyId builtin(std::string_view control)
    {
        return service.library().find_builtin(control)->id;
    }

    // What another start of the program reads from the folder.
    std::string after_restart()
    {
        LibraryService fresh;
        return summary(fresh.refresh(host));
    }

    TempDir folder;
    RecordingHost host{folder.path()};
    LibraryService service;
};

struct ChangeCase {
    const char* name;
    std::function<void(LibraryService&, HostServices&, std::size_t own, ReplyId mine)> change;
    std::string summary;
};

void PrintTo(const ChangeCase& c, std::ostream* os)
{
    *os << c.name;
}

class EveryChange : public Service, public ::testing::WithParamInterface<ChangeCase> {};

} // namespace

TEST_P(EveryChange, ReachesTheFileAtOnce)
{
    const std::size_t own = own_group();
    const ReplyId mine = add(own, "退款", "已退款");
    GetParam().change(service, host, own, mine);
    EXPECT_EQ(summary(service.library()), GetParam().summary);
    EXPECT_EQ(after_restart(), GetParam().summary);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, EveryChange,
    ::testing::Values(
        ChangeCase{"edit_builtin",
                   [](LibraryService& s, HostServices& h, std::size_t, ReplyId) {
                       const ReplyId id = s.library().find_builtin(control::按钮9)->id;
                       s.edit(h, id, {{}, gbk("新的话"), {}});
                   },
                   "[祛痘产品话术] 按钮9=新的话 [售后] 退款:已退款"},
        ChangeCase{"edit_own",
                   [](LibraryService& s, HostServices& h, std::size_t, ReplyId mine) {
                       s.edit(h, mine, {gbk("退货"), gbk("已退货"), {}});
                   },
                   "[售后] 退货:已退货"},
        ChangeCase{"restore_edited",
                   [](LibraryService& s, HostServices& h, std::size_t, ReplyId) {
                       const ReplyId id = s.library().find_builtin(control::按钮9)->id;
                       s.edit(h, id, {{}, gbk("新的话"), {}});
                       s.restore(h, id);
                   },
                   "[售后] 退款:已退款"},
        ChangeCase{"hide_builtin",
                   [](LibraryService& s, HostServices& h, std::size_t, ReplyId) {
                       s.remove(h, s.library().find_builtin(control::按钮10)->id);
                   },
                   "[祛痘产品话术] 按钮10(hidden) [售后] 退款:已退款"},
        ChangeCase{"show_hidden",
                   [](LibraryService& s, HostServices& h, std::size_t, ReplyId) {
                       s.remove(h, s.library().find_builtin(control::按钮10)->id);
                       const std::vector<std::size_t> every{0, 1, 2};
                       s.show_hidden(h, every);
                   },
                   "[售后] 退款:已退款"},
        ChangeCase{"delete_own",
                   [](LibraryService& s, HostServices& h, std::size_t, ReplyId mine) {
                       s.remove(h, mine);
                   },
                   "[售后]"},
        ChangeCase{"move_to_group",
                   [](LibraryService& s, HostServices& h, std::size_t, ReplyId mine) {
                       s.move_to_group(h, mine, 1);
                   },
                   "[祛痘产品话术] 退款:已退款 [售后]"},
        ChangeCase{"rename_group",
                   [](LibraryService& s, HostServices& h, std::size_t own, ReplyId) {
                       s.rename_group(h, own, gbk("退换"));
                   },
                   "[退换] 退款:已退款"},
        ChangeCase{"remove_group",
                   [](LibraryService& s, HostServices& h, std::size_t own, ReplyId) {
                       s.remove_group(h, own);
                   },
                   ""},
        ChangeCase{"undo_deletions",
                   [](LibraryService& s, HostServices& h, std::size_t own, ReplyId mine) {
                       s.remove(h, s.library().find_builtin(control::按钮10)->id);
                       s.remove(h, mine);
                       s.remove_group(h, own);
                       s.refresh(h);
                       s.undo_deletion(h);
                       s.undo_deletion(h);
                   },
                   "[祛痘产品话术] 按钮10(hidden) [售后] 退款:已退款"},
        ChangeCase{
            "undo_deletions_in_their_places",
            [](LibraryService& s, HostServices& h, std::size_t own, ReplyId mine) {
                const ReplyId next = *s.add_reply(h, own, {gbk("快递"), gbk("已发货"), {}}).reply;
                s.remove(h, mine);
                s.remove(h, next);
                s.undo_deletion(h);
                s.undo_deletion(h);
            },
            "[售后] 退款:已退款 快递:已发货"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Service, RepliesKeepTheirIdsWhenTheFileJustSavedIsLookedAtAgain)
{
    const std::size_t own = own_group();
    const ReplyId first = add(own, "甲", "一");
    const ReplyId second = add(own, "乙", "二");
    // Read back in file order, the two would swap ids.
    ASSERT_TRUE(service.move_by(host, second, -1).saved);
    service.refresh(host);
    EXPECT_EQ(to_desktop(service.library().find(first)->title), "甲");
    service.edit(host, second, {gbk("乙"), gbk("改过"), {}});
    EXPECT_EQ(after_restart(), "[售后] 乙:改过 甲:一");
}

TEST_F(Service, AChangeThatCannotBeSavedIsKeptAndSavedWithTheNext)
{
    // A library file that cannot be read is never saved over.
    std::filesystem::create_directory(library_path(folder.path()));
    service.refresh(host);
    const ChangeOutcome edited = service.edit(host, builtin(control::按钮9), {{}, gbk("留着"), {}});
    EXPECT_FALSE(edited.saved);
    EXPECT_TRUE(std::filesystem::is_directory(library_path(folder.path())));
    service.press_button(host, control::按钮9);
    EXPECT_EQ(host.control(control::编辑框0).content, gbk("留着"));

    std::filesystem::remove(library_path(folder.path()));
    EXPECT_TRUE(service.remove(host, builtin(control::按钮10)).saved);
    EXPECT_EQ(after_restart(), "[祛痘产品话术] 按钮9=留着 按钮10(hidden)");
}

TEST_F(Service, AReplyUsedIsShownCopiedAndFirstAfterARestart)
{
    const ReplyId mine = add(own_group(), "问候", "亲，在的");
    host.clipboard = "before";
    EXPECT_TRUE(service.use(host, mine).saved);
    EXPECT_EQ(host.control(control::编辑框0).content, gbk("亲，在的"));
    EXPECT_EQ(host.clipboard, gbk("亲，在的"));

    LibraryService fresh;
    const ReplyLibrary& read = fresh.refresh(host);
    // First among the equal matches of a search: 亲 at the start of a text.
    const std::vector<ReplyId> listed = ReplySearch(read).filter(gbk("亲"));
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(to_desktop(read.find(listed.front())->title), "问候");
}

TEST_F(Service, AnImportAsksOnceMoreOnlyBeforeReplacingTheSellersEdits)
{
    service.edit(host, builtin(control::按钮10), {{}, gbk("我改的"), {}});
    struct Case {
        const char* pack;
        const char* refusal;
        const char* question;
        const char* edited_question;
    };
    const Case cases[] = {
        {"[售后]\r\n标题1=退款\r\n内容1=已退款\r\n", "",
         "将新增 1 条话术（新分组 1 个），替换 0 条话术。要导入吗？", ""},
        {"[祛痘产品话术]\r\n按钮10=包里的\r\n按钮11=也是包里的\r\n", "",
         "将新增 0 条话术（新分组 0 个），替换 2 条话术。要导入吗？",
         "其中 1 条是你修改过的话术，也替换吗？"},
        {"[祛痘产品话术]\r\n按钮10=我改的\r\n", "这个话术包中的话术，话术库里都已经有了。", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pack);
        const ImportProposal proposal =
            service.propose_import(folder.write_file("pack.ini", gbk(c.pack)));
        EXPECT_EQ(to_desktop(proposal.refusal), c.refusal);
        EXPECT_EQ(to_desktop(proposal.question), c.question);
        EXPECT_EQ(to_desktop(proposal.edited_question), c.edited_question);
    }

    const ImportProposal both = service.propose_import(folder.write_file(
        "pack.ini", gbk("[祛痘产品话术]\r\n按钮10=包里的\r\n按钮11=也是包里的\r\n")));
    EXPECT_TRUE(service.import(host, both.plan, false).saved);
    EXPECT_EQ(after_restart(), "[祛痘产品话术] 按钮10=我改的 按钮11=也是包里的");
}

TEST_F(Service, CloseAfterUseIsKeptInTheSettingsFile)
{
    EXPECT_FALSE(service.close_after_use(host));
    service.set_close_after_use(host, true);
    EXPECT_TRUE(LibraryService().close_after_use(host));
    EXPECT_NE(folder.read_file("配置.ini").find(gbk("[话术库]\r\n使用后关闭=1")),
              std::string::npos);
    service.set_close_after_use(host, false);
    EXPECT_FALSE(service.close_after_use(host));
}

TEST_F(Service, ExportAndImportCountTheRepliesTheyCarry)
{
    const std::size_t own = own_group();
    const ReplyId first = add(own, "甲", "一");
    const ReplyId second = add(own, "乙", "二");
    service.edit(host, builtin(control::按钮9), {{}, gbk("改过"), {}});
    const Text pack = folder.path() + "/pack.ini";
    const std::vector<std::size_t> every{0, 1, 2, own};
    EXPECT_EQ(service.export_pack(pack, every), 3u) << "two own replies and the edited built-in";
    EXPECT_EQ(service.export_pack(folder.path() + "/missing/pack.ini", every), std::nullopt);

    // Back into the library: 乙 was deleted meanwhile, 甲 edited by the seller.
    service.edit(host, first, {gbk("甲"), gbk("我改的"), {}});
    service.remove(host, second);
    const ImportProposal proposal = service.propose_import(pack);
    EXPECT_EQ(replies_imported(proposal.plan, false), 1u) << "乙 added, her 甲 kept";
    EXPECT_EQ(replies_imported(proposal.plan, true), 2u) << "and 甲 replaced";
}
