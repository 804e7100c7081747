#include "window/control_table.hpp"

#include <algorithm>

#include "places/maker_places.hpp"
#include "places/public_places.hpp"
#include "window/control_names.hpp"

namespace window {

namespace {

std::string cat(std::initializer_list<std::string_view> parts)
{
    std::string text;
    for (std::string_view part : parts)
        text += part;
    return text;
}

template <typename... Parts>
std::string cat(const Parts&... parts)
{
    return cat({std::string_view(parts)...});
}

std::string blanks(int count)
{
    return std::string(static_cast<std::size_t>(count), ' ');
}

// The notice shown in the big box until the first action writes into it.
std::string notice_text()
{
    return cat(
        "本工具只为方便微商用户、CPS联盟用户\r\n\r\n工具没有技术含量，杀毒软件可能报毒，但是程序绝对无毒，请大家放心使用。\r\n\r\n如果你有建议或者需求，可以联系QQ:",
        maker::kQqNumber,
        "改善此工具。\r\n\r\n更新日志：\r\n"
        "2015.4.7  增加日志快速复制助手，可以快速替换原来文本里面的广告等信息。增加ico图标\r\n"
        "2015.4.4  改变窗口大小。增加个小魔术链接。优化销售话术，改进程序代码。修改教程模块。增加咨询模块。删除短网址生成工具。增加关闭软件自动保存配置功能。\r\n"
        "2015.4.3  增加丰胸产品话术。优化网址输入框。修复微信电脑版下载链接。增加素材模块\r\n"
        "2015.4.2  增加祛痘产品话术。增加高佣金联盟课程。增加瘦身产品推广链接自动生成工具。\r\n"
        "2015.4.2  增加自动更新功能，减肥话术增加2种推单方法。\r\n"
        "2015.4.1  分类工具箱，网址导航使用问题代替按钮。取消支付宝链接生成窗口，减少弹窗。\r\n"
        "2015.3.28 更新视频课程\r\n"
        "2015.3.27 更新二维码生成，支付宝链接生成功能。增加瘦身话术功能\r\n"
        "2015.3.26 第一次制作");
}

ControlEntry c(ControlName name, Kind kind, ControlName parent, Place place, std::string caption,
               bool visible = true, Style style = {}, std::string address = {})
{
    return ControlEntry{std::string(name), kind,  std::string(parent), place, std::move(caption),
                        visible,           style, std::move(address)};
}

std::vector<ControlEntry> build_table()
{
    using K = Kind;
    const std::string notice = notice_text();
    // The journal frame's labels: the edit boxes lie over the blank run.
    const std::string replace_label = cat("把", blanks(27), "替换成");

    return {
        // One control a row, as in the window description.
        // clang-format off
        c(control::选择夹1, K::TabControl, {}, {1, 5, 399, 459}, ""),
        c(control::常用工具, K::TabPage, control::选择夹1, {}, "常用工具"),
        c(control::教程, K::TabPage, control::选择夹1, {}, "教程"),
        c(control::销售话术, K::TabPage, control::选择夹1, {}, "销售话术"),
        c(control::支付宝, K::TabPage, control::选择夹1, {}, "支付宝"),
        c(control::素材, K::TabPage, control::选择夹1, {}, "素材"),
        c(control::最新资讯, K::TabPage, control::选择夹1, {}, "最新资讯"),
        c(control::超文本浏览框1, K::HtmlViewer, {}, {400, 32, 343, 432}, "", false),
        c(control::编辑框0, K::MultiLineEdit, {}, {400, 32, 344, 504}, notice, true, {.font_px = 16}),
        c(control::标签0当前版, K::Label, {}, {534, 6, 194, 20}, "1.9", false, {.red = true}),
        c(control::分组框2, K::GroupBox, control::常用工具, {4, 27, 395, 64}, "微商软件"),
        c(control::编辑框1, K::MultiLineEdit, control::分组框2, {8, 20, 203, 36}, "http://"),
        c(control::按钮1, K::PushButton, control::分组框2, {219, 24, 72, 32}, "生成二维码"),
        c(control::按钮1生成短网址, K::PushButton, control::分组框2, {299, 24, 72, 32}, "短网址"),
        c(control::分组框1, K::GroupBox, control::常用工具, {1, 98, 390, 81}, "常用网址导航"),
        c(control::超级链接框6, K::Hyperlink, control::分组框1, {16, 24, 64, 16}, "微信电脑版", true, {}, std::string(maker::kWeChatDesktopShare)),
        c(control::超级链接框7, K::Hyperlink, control::分组框1, {96, 24, 64, 16}, "微信网页版", true, {}, std::string(places::WeChatWebClient)),
        c(control::超级链接框8, K::Hyperlink, control::分组框1, {170, 24, 64, 16}, "微信搜索", true, {}, std::string(places::WeChatArticleSearch)),
        c(control::超级链接框9, K::Hyperlink, control::分组框1, {16, 49, 64, 24}, "dovev", true, {}, std::string(maker::kDovevDownload)),
        c(control::超级链接框3, K::Hyperlink, control::分组框1, {214, 50, 168, 24}, cat("Talvano软件官网 ", maker::kWebSiteHost), true, {}, std::string(maker::kWebSite)),
        c(control::分组框3, K::GroupBox, control::常用工具, {7, 187, 384, 184}, "日志快速复制助手"),
        c(control::标签1, K::Label, control::分组框3, {8, 22, 216, 24}, replace_label),
        c(control::老数据1, K::LineEdit, control::分组框3, {24, 22, 152, 24}, "3"),
        c(control::新数据1, K::LineEdit, control::分组框3, {224, 22, 144, 24}, "c"),
        c(control::标签3, K::Label, control::分组框3, {8, 52, 216, 32}, replace_label),
        c(control::老数据2, K::LineEdit, control::分组框3, {22, 52, 154, 24}, ""),
        c(control::新数据2, K::LineEdit, control::分组框3, {224, 52, 144, 24}, ""),
        c(control::标签10, K::Label, control::分组框3, {8, 87, 224, 24}, replace_label),
        c(control::老数据3, K::LineEdit, control::分组框3, {24, 87, 152, 24}, ""),
        c(control::新数据3, K::LineEdit, control::分组框3, {224, 87, 144, 24}, ""),
        c(control::我的版权, K::MultiLineEdit, control::分组框3, {16, 120, 160, 56}, ""),
        c(control::按钮36, K::PushButton, control::分组框3, {184, 128, 56, 32}, "保存日志配置"),
        c(control::替换, K::PushButton, control::分组框3, {252, 131, 36, 32}, "替换"),
        c(control::复制, K::PushButton, control::分组框3, {292, 131, 36, 32}, "复制"),
        c(control::粘贴, K::PushButton, control::分组框3, {332, 128, 44, 35}, "粘贴"),
        c(control::分组框VIP, K::GroupBox, control::常用工具, {7, 395, 344, 56}, "Talvano团队终身VIP"),
        c(control::按钮34, K::PushButton, control::分组框VIP, {8, 24, 40, 24}, "VIP群"),
        c(control::按钮37, K::PushButton, control::分组框VIP, {64, 24, 56, 24}, "团队论坛"),
        c(control::超级链接框1, K::Hyperlink, control::分组框VIP, {136, 24, 48, 24}, "在线查毒", true, {}, std::string(places::VirusScanSite)),
        c(control::分组框公开课, K::GroupBox, control::教程, {7, 27, 383, 102}, "公开课"),
        c(control::分组框初级, K::GroupBox, control::教程, {7, 139, 384, 136}, "初级课程"),
        c(control::按钮5, K::PushButton, control::分组框初级, {6, 18, 104, 36}, "1.官方初级群课程"),
        c(control::按钮6, K::PushButton, control::分组框初级, {114, 16, 107, 36}, "Talvano：初级群课程"),
        c(control::超级链接框12, K::Hyperlink, control::分组框初级, {227, 21, 85, 24}, "高佣金联盟注册", true, {}, std::string(maker::kAffiliateSignUp)),
        c(control::超级链接框15, K::Hyperlink, control::分组框初级, {317, 21, 59, 24}, "忘记密码？"),
        c(control::按钮35, K::PushButton, control::分组框初级, {280, 56, 80, 32}, "打开初级群"),
        c(control::超级链接框16, K::Hyperlink, control::分组框初级, {16, 64, 72, 24}, "联盟后台简介", true, {}, std::string(maker::kBackOfficeArticle)),
        c(control::超级链接框5, K::Hyperlink, control::分组框初级, {94, 64, 88, 24}, "个人微信号设置", true, {}, std::string(maker::kWeChatAccountArticle)),
        c(control::超级链接框11, K::Hyperlink, control::分组框初级, {190, 59, 80, 32}, "如何发朋友圈", true, {}, std::string(maker::kMomentsArticle)),
        c(control::百度搜索同行, K::PushButton, control::分组框初级, {16, 96, 96, 24}, "搜索同行空间"),
        c(control::按钮32, K::PushButton, control::分组框初级, {272, 104, 104, 32}, "如何观看引流课程"),
        c(control::分组框中级, K::GroupBox, control::教程, {7, 283, 384, 88}, "中级课程"),
        c(control::按钮7, K::PushButton, control::分组框中级, {16, 16, 120, 24}, "视频引流（简单版）"),
        c(control::按钮22, K::PushButton, control::分组框中级, {320, 48, 56, 32}, "中级群"),
        c(control::分组框4, K::GroupBox, control::销售话术, {7, 30, 120, 373}, "瘦身减肥产品话术"),
        c(control::按钮3减肥话术, K::PushButton, control::销售话术, {15, 59, 104, 28}, "使用必读", true, {.font_px = 12, .bold = true}),
        c(control::按钮3导航, K::PushButton, control::销售话术, {15, 91, 104, 40}, "0.话术流程设计"),
        c(control::按钮3你好, K::PushButton, control::销售话术, {15, 147, 48, 32}, "1你好"),
        c(control::按钮3原因, K::PushButton, control::销售话术, {71, 147, 48, 32}, "2原因"),
        c(control::按钮3多久1, K::PushButton, control::销售话术, {15, 195, 48, 24}, "3多久1"),
        c(control::按钮3多久2, K::PushButton, control::销售话术, {71, 195, 48, 24}, "3多久2"),
        c(control::按钮3脂肪, K::PushButton, control::销售话术, {15, 227, 48, 24}, "4脂肪"),
        c(control::按钮3减肥, K::PushButton, control::销售话术, {71, 227, 48, 24}, "5减肥"),
        c(control::按钮2推单1, K::PushButton, control::销售话术, {15, 259, 48, 24}, "推单1"),
        c(control::按钮2, K::PushButton, control::销售话术, {71, 259, 48, 24}, "推单2"),
        c(control::按钮4, K::PushButton, control::销售话术, {15, 286, 104, 24}, "成分？有副作用？"),
        c(control::按钮3购买, K::PushButton, control::销售话术, {15, 318, 104, 32}, "购买、货到付款"),
        c(control::按钮3减少拒收, K::PushButton, control::销售话术, {63, 358, 56, 32}, "减少拒收"),
        c(control::按钮3电话, K::PushButton, control::销售话术, {15, 366, 40, 24}, "电话"),
        c(control::按钮话术库, K::PushButton, control::销售话术, {357, 36, 36, 60}, "话术库"),
        c(control::分组框5, K::GroupBox, control::销售话术, {129, 28, 120, 375}, "祛痘产品话术"),
        c(control::按钮8祛痘流程, K::PushButton, control::分组框5, {14, 27, 96, 32}, "0.话术流程设计"),
        c(control::按钮9, K::PushButton, control::分组框5, {8, 71, 48, 32}, "1.你好"),
        c(control::按钮10, K::PushButton, control::分组框5, {64, 71, 48, 32}, "2.多长"),
        c(control::按钮11, K::PushButton, control::分组框5, {8, 119, 48, 24}, "3.面部"),
        c(control::按钮12, K::PushButton, control::分组框5, {64, 119, 48, 24}, "4.作息"),
        c(control::按钮13, K::PushButton, control::分组框5, {8, 167, 48, 24}, "5.反复"),
        c(control::按钮14, K::PushButton, control::分组框5, {64, 167, 48, 24}, "6.毒素"),
        c(control::按钮15, K::PushButton, control::分组框5, {8, 207, 48, 24}, "建议1"),
        c(control::按钮16, K::PushButton, control::分组框5, {65, 207, 48, 24}, "建议2"),
        c(control::按钮17, K::PushButton, control::分组框5, {16, 247, 40, 24}, "周期"),
        c(control::按钮18, K::PushButton, control::分组框5, {72, 247, 32, 24}, "价格"),
        c(control::标签5, K::Label, control::分组框5, {16, 287, 80, 72}, "其他可以借用瘦身的话术。\r\n建议1：是比较温和的推单\r\n建议2：是直接推单方式", true, {.word_wrap = true}),
        c(control::分组框6, K::GroupBox, control::销售话术, {250, 29, 104, 374}, "丰胸产品话术"),
        c(control::按钮8, K::PushButton, control::分组框6, {16, 30, 80, 24}, "话术流程设计"),
        c(control::按钮23, K::PushButton, control::分组框6, {4, 70, 48, 32}, "多大？"),
        c(control::按钮24, K::PushButton, control::分组框6, {62, 72, 40, 32}, "先天"),
        c(control::按钮25, K::PushButton, control::分组框6, {8, 118, 40, 24}, "松弛"),
        c(control::按钮26, K::PushButton, control::分组框6, {56, 118, 40, 24}, "扩张"),
        c(control::按钮27, K::PushButton, control::分组框6, {8, 158, 80, 32}, "推单498套装"),
        c(control::按钮28, K::PushButton, control::分组框6, {8, 198, 88, 32}, "价格498-898"),
        c(control::按钮29, K::PushButton, control::分组框6, {16, 246, 40, 24}, "效果"),
        c(control::标签8, K::Label, control::分组框6, {8, 278, 88, 88}, "下次改版更新详细的话术，另外如果大家出单了，可以到出单群下载出单版软件。预计在4.6号上传。", true, {.word_wrap = true}),
        c(control::标签6, K::Label, control::销售话术, {7, 419, 56, 24}, "优惠代码："),
        c(control::优惠代码, K::LineEdit, control::销售话术, {71, 419, 48, 24}, ""),
        c(control::按钮19, K::PushButton, control::销售话术, {127, 418, 48, 24}, "瘦身贴"),
        c(control::按钮20, K::PushButton, control::销售话术, {182, 419, 48, 24}, "祛痘霜"),
        c(control::按钮21, K::PushButton, control::销售话术, {236, 418, 48, 24}, "zid"),
        c(control::标签7, K::Label, control::销售话术, {287, 419, 72, 24}, "自动复制网址"),
        c(control::分组框8, K::GroupBox, control::支付宝, {15, 26, 376, 185}, "收款链接生成"),
        c(control::标签2, K::Label, control::分组框8, {16, 23, 304, 30}, cat("支付宝账户：", blanks(21), "金额：", blanks(8), "元")),
        c(control::邮箱, K::LineEdit, control::分组框8, {84, 23, 128, 30}, std::string(maker::kEmail)),
        c(control::金额, K::LineEdit, control::分组框8, {248, 23, 40, 30}, "1"),
        c(control::标签9, K::Label, control::分组框8, {26, 58, 64, 30}, "收款说明："),
        c(control::说明, K::LineEdit, control::分组框8, {85, 59, 128, 30}, cat("QQ:", maker::kQqNumber)),
        c(control::按钮31生成收款地址, K::PushButton, control::分组框8, {232, 59, 80, 30}, "生成收款地址"),
        c(control::链接, K::MultiLineEdit, control::分组框8, {19, 93, 216, 49}, ""),
        c(control::按钮31, K::PushButton, control::分组框8, {243, 97, 72, 40}, "缩短网址"),
        c(control::标签4, K::Label, control::分组框8, {16, 146, 328, 32}, "生成支付宝收款链接，打开直接向你付款", true, {.font_px = 12, .bold = true, .red = true}),
        c(control::按钮3, K::PushButton, control::分组框8, {304, 145, 64, 32}, "保存配置"),
        c(control::分组框中级群素材, K::GroupBox, control::素材, {7, 27, 168, 184}, "中级群素材"),
        c(control::按钮30, K::PushButton, control::分组框中级群素材, {8, 24, 72, 24}, "Lisora减肥操"),
        c(control::按钮素材库, K::PushButton, control::素材, {183, 33, 88, 24}, "素材库…"),
        c(control::超文本浏览框2, K::HtmlViewer, control::最新资讯, {5, 49, 386, 400}, "", true, {}, std::string(maker::kNewsPage)),
        c(control::超级链接框2, K::Hyperlink, control::最新资讯, {15, 27, 80, 24}, "软件使用教程", true, {}, std::string(maker::kTutorialVideo)),
        // clang-format on
    };
}

} // namespace

const std::vector<ControlEntry>& control_table()
{
    static const std::vector<ControlEntry> table = build_table();
    return table;
}

const ControlEntry* find_control(std::string_view name)
{
    const auto& table = control_table();
    auto it = std::find_if(table.begin(), table.end(),
                           [&](const ControlEntry& entry) { return entry.name == name; });
    return it == table.end() ? nullptr : &*it;
}

bool reacts_to_press(const ControlEntry& entry)
{
    return entry.kind == Kind::Hyperlink || entry.name == control::标签4;
}

bool reaches_bottom_edge(const ControlEntry& entry)
{
    return entry.name == control::编辑框0 || entry.name == control::超文本浏览框1;
}

int covered_right_end(const ControlEntry& label)
{
    const auto& table = control_table();
    const auto self = std::find_if(table.begin(), table.end(),
                                   [&](const ControlEntry& entry) { return &entry == &label; });
    if (self == table.end())
        return 0;
    const Place& own = label.place;
    int covered = 0;
    for (auto front = std::next(self); front != table.end(); ++front) {
        const Place& over = front->place;
        const bool same_rows = over.top < own.top + own.height && own.top < over.top + over.height;
        if (front->parent == label.parent && same_rows && over.left > own.left &&
            over.left < own.left + own.width && over.left + over.width >= own.left + own.width)
            covered = std::max(covered, own.left + own.width - over.left);
    }
    return covered;
}

Place client_place(const ControlEntry& entry)
{
    Place place = entry.place;
    for (const ControlEntry* parent = find_control(entry.parent); parent;
         parent = find_control(parent->parent)) {
        if (parent->kind == Kind::TabPage)
            continue; // page children are measured from the tab control's corner
        place.left += parent->place.left;
        place.top += parent->place.top;
    }
    return place;
}

std::string_view page_of(const ControlEntry& entry)
{
    for (const ControlEntry* parent = find_control(entry.parent); parent;
         parent = find_control(parent->parent))
        if (parent->kind == Kind::TabPage)
            return parent->name;
    return {};
}

std::string window_caption()
{
    return cat("Talvano微商工具箱 1.9    永久免费  ", maker::kWebSiteHost);
}

} // namespace window
