#include "links/fixed_links.hpp"

#include <array>

#include "app/maker_places.hpp"
#include "links/places.hpp"
#include "replies/show_reply.hpp"

namespace links {
namespace {

constexpr ControlName kViewer = "超文本浏览框1";

constexpr std::array<FixedLink, 11> kFixedLinks{{
    {"百度搜索同行", LinkAction::Open,
     {PeerSearchScheme, BaiduSearchHost, PeerSearchQuery, QqZoneDomain}, {}},
    {"按钮5", LinkAction::Open, {maker::kOfficialJuniorCourse}, {}},
    {"按钮6", LinkAction::Open, {maker::kTalvanoJuniorCourse}, {}},
    {"按钮35", LinkAction::Navigate, {maker::kJuniorGroupInvite}, {}},
    {"按钮32", LinkAction::Notice, CourseHomeworkNotice, {}},
    {"超级链接框15", LinkAction::Reply, ForgottenPasswordNotice, {}},
    {"按钮7", LinkAction::Notice, VideoCourseNotice, {}},
    {"按钮22", LinkAction::Navigate, {maker::kIntermediateGroupInvite}, {}},
    {"按钮30", LinkAction::NoticeAndCopy, ExerciseDownloadNotice, {maker::kExerciseShare}},
    {"按钮34", LinkAction::Navigate, {maker::kVipGroupInvite}, {}},
    {"按钮37", LinkAction::Open, {ForumScheme, maker::kForumHost, ForumPath}, {}},
}};

}  // namespace

std::span<const FixedLink> fixed_links()
{
    return kFixedLinks;
}

void run_fixed_link(HostServices& host, const FixedLink& link)
{
    switch (link.action) {
    case LinkAction::Open:
        host.open_url(join_pieces(link.target));
        break;
    case LinkAction::Navigate:
        host.set_viewer_address(kViewer, join_pieces(link.target));
        break;
    case LinkAction::Notice:
        ShowNotice(host, join_pieces(link.target));
        break;
    case LinkAction::NoticeAndCopy:
        ShowNotice(host, join_pieces(link.target));
        host.set_clipboard_text(join_pieces(link.copied));
        break;
    case LinkAction::Reply:
        ShowReply(host, join_pieces(link.target));
        break;
    }
}

}  // namespace links
