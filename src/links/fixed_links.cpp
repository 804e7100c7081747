#include "links/fixed_links.hpp"

#include <array>

#include "places/maker_places.hpp"
#include "places/public_places.hpp"
#include "links/open_address.hpp"
#include "window/control_names.hpp"

namespace links {
namespace {

constexpr std::array<FixedLink, 11> kFixedLinks{{
    {control::百度搜索同行,
     LinkAction::Open,
     {places::PeerSearchScheme, places::BaiduSearchHost, places::PeerSearchQuery,
      places::QqZoneDomain}},
    {control::按钮5, LinkAction::Open, {maker::kOfficialJuniorCourse}},
    {control::按钮6, LinkAction::Open, {maker::kTalvanoJuniorCourse}},
    {control::按钮35, LinkAction::Navigate, {maker::kJuniorGroupInvite}},
    {control::按钮32, LinkAction::Show, CourseHomeworkNotice},
    {control::超级链接框15, LinkAction::Show, ForgottenPasswordNotice, TextAction::Reply},
    {control::按钮7, LinkAction::Show, VideoCourseNotice},
    {control::按钮22, LinkAction::Navigate, {maker::kIntermediateGroupInvite}},
    {control::按钮30,
     LinkAction::Show,
     ExerciseDownloadNotice,
     TextAction::NoticeThenCopy,
     {maker::kExerciseShare}},
    {control::按钮34, LinkAction::Navigate, {maker::kVipGroupInvite}},
    {control::按钮37,
     LinkAction::Open,
     {places::ForumScheme, maker::kForumHost, places::ForumPath}},
}};

} // namespace

std::span<const FixedLink> fixed_links()
{
    return kFixedLinks;
}

void run_fixed_link(HostServices& host, const FixedLink& link)
{
    switch (link.action) {
    case LinkAction::Open: open_address(host, join_pieces(link.target)); break;
    case LinkAction::Navigate:
        host.set_viewer_address(control::超文本浏览框1, join_pieces(link.target));
        break;
    case LinkAction::Show:
        show_text(host, link.shown, join_pieces(link.target), join_pieces(link.copied));
        break;
    }
}

} // namespace links
