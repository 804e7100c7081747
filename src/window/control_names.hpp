#pragma once
// The name of every control of the main window, each written once. Names keep
// the form of the window description; code and tests say control::编辑框0.
// Beside each: what the seller sees of it (its caption, or the words a screen
// reader says for it, cut after 14 characters) and the tab page it lies on,
// so that 按钮3 (保存配置 · 支付宝) and 按钮3减肥话术 (使用必读 · 销售话术) are told
// apart here; the test ControlNames.CommentsSayWhatTheWindowShows checks them
// against the control table.
#include "host/host_services.hpp"

namespace control {

inline constexpr ControlName 选择夹1 = "选择夹1";                 // 功能
inline constexpr ControlName 常用工具 = "常用工具";               // 常用工具
inline constexpr ControlName 教程 = "教程";                       // 教程
inline constexpr ControlName 销售话术 = "销售话术";               // 销售话术
inline constexpr ControlName 支付宝 = "支付宝";                   // 支付宝
inline constexpr ControlName 素材 = "素材";                       // 素材
inline constexpr ControlName 最新资讯 = "最新资讯";               // 最新资讯
inline constexpr ControlName 超文本浏览框1 = "超文本浏览框1";     // 网页
inline constexpr ControlName 编辑框0 = "编辑框0";                 // 内容
inline constexpr ControlName 标签0当前版 = "标签0当前版";         // 1.9
inline constexpr ControlName 分组框2 = "分组框2";                 // 微商软件 · 常用工具
inline constexpr ControlName 编辑框1 = "编辑框1";                 // 网址 · 常用工具
inline constexpr ControlName 按钮1 = "按钮1";                     // 生成二维码 · 常用工具
inline constexpr ControlName 按钮1生成短网址 = "按钮1生成短网址"; // 短网址 · 常用工具
inline constexpr ControlName 分组框1 = "分组框1";         // 常用网址导航 · 常用工具
inline constexpr ControlName 超级链接框6 = "超级链接框6"; // 微信电脑版 · 常用工具
inline constexpr ControlName 超级链接框7 = "超级链接框7"; // 微信网页版 · 常用工具
inline constexpr ControlName 超级链接框8 = "超级链接框8"; // 微信搜索 · 常用工具
inline constexpr ControlName 超级链接框9 = "超级链接框9"; // dovev · 常用工具
inline constexpr ControlName 超级链接框3 = "超级链接框3"; // Talvano软件官网 tv… · 常用工具
inline constexpr ControlName 分组框3 = "分组框3";     // 日志快速复制助手 · 常用工具
inline constexpr ControlName 标签1 = "标签1";         // 把 替换成 · 常用工具
inline constexpr ControlName 老数据1 = "老数据1";     // 把 · 常用工具
inline constexpr ControlName 新数据1 = "新数据1";     // 替换成 · 常用工具
inline constexpr ControlName 标签3 = "标签3";         // 把 替换成 · 常用工具
inline constexpr ControlName 老数据2 = "老数据2";     // 把 · 常用工具
inline constexpr ControlName 新数据2 = "新数据2";     // 替换成 · 常用工具
inline constexpr ControlName 标签10 = "标签10";       // 把 替换成 · 常用工具
inline constexpr ControlName 老数据3 = "老数据3";     // 把 · 常用工具
inline constexpr ControlName 新数据3 = "新数据3";     // 替换成 · 常用工具
inline constexpr ControlName 我的版权 = "我的版权";   // 版权信息 · 常用工具
inline constexpr ControlName 按钮36 = "按钮36";       // 保存日志配置 · 常用工具
inline constexpr ControlName 替换 = "替换";           // 替换 · 常用工具
inline constexpr ControlName 复制 = "复制";           // 复制 · 常用工具
inline constexpr ControlName 粘贴 = "粘贴";           // 粘贴 · 常用工具
inline constexpr ControlName 分组框VIP = "分组框VIP"; // Talvano团队终身VIP · 常用工具
inline constexpr ControlName 按钮34 = "按钮34";       // VIP群 · 常用工具
inline constexpr ControlName 按钮37 = "按钮37";       // 团队论坛 · 常用工具
inline constexpr ControlName 超级链接框1 = "超级链接框1";   // 在线查毒 · 常用工具
inline constexpr ControlName 分组框公开课 = "分组框公开课"; // 公开课 · 教程
inline constexpr ControlName 分组框初级 = "分组框初级";     // 初级课程 · 教程
inline constexpr ControlName 按钮5 = "按钮5";               // 1.官方初级群课程 · 教程
inline constexpr ControlName 按钮6 = "按钮6";               // Talvano：初级群课程 · 教程
inline constexpr ControlName 超级链接框12 = "超级链接框12"; // 高佣金联盟注册 · 教程
inline constexpr ControlName 超级链接框15 = "超级链接框15"; // 忘记密码？ · 教程
inline constexpr ControlName 按钮35 = "按钮35";             // 打开初级群 · 教程
inline constexpr ControlName 超级链接框16 = "超级链接框16"; // 联盟后台简介 · 教程
inline constexpr ControlName 超级链接框5 = "超级链接框5";   // 个人微信号设置 · 教程
inline constexpr ControlName 超级链接框11 = "超级链接框11"; // 如何发朋友圈 · 教程
inline constexpr ControlName 百度搜索同行 = "百度搜索同行"; // 搜索同行空间 · 教程
inline constexpr ControlName 按钮32 = "按钮32";             // 如何观看引流课程 · 教程
inline constexpr ControlName 分组框中级 = "分组框中级";     // 中级课程 · 教程
inline constexpr ControlName 按钮7 = "按钮7";               // 视频引流（简单版） · 教程
inline constexpr ControlName 按钮22 = "按钮22";             // 中级群 · 教程
inline constexpr ControlName 分组框4 = "分组框4"; // 瘦身减肥产品话术 · 销售话术
inline constexpr ControlName 按钮3减肥话术 = "按钮3减肥话术"; // 使用必读 · 销售话术
inline constexpr ControlName 按钮3导航 = "按钮3导航";   // 0.话术流程设计 · 销售话术
inline constexpr ControlName 按钮3你好 = "按钮3你好";   // 1你好 · 销售话术
inline constexpr ControlName 按钮3原因 = "按钮3原因";   // 2原因 · 销售话术
inline constexpr ControlName 按钮3多久1 = "按钮3多久1"; // 3多久1 · 销售话术
inline constexpr ControlName 按钮3多久2 = "按钮3多久2"; // 3多久2 · 销售话术
inline constexpr ControlName 按钮3脂肪 = "按钮3脂肪";   // 4脂肪 · 销售话术
inline constexpr ControlName 按钮3减肥 = "按钮3减肥";   // 5减肥 · 销售话术
inline constexpr ControlName 按钮2推单1 = "按钮2推单1"; // 推单1 · 销售话术
inline constexpr ControlName 按钮2 = "按钮2";           // 推单2 · 销售话术
inline constexpr ControlName 按钮4 = "按钮4";           // 成分？有副作用？ · 销售话术
inline constexpr ControlName 按钮3购买 = "按钮3购买";   // 购买、货到付款 · 销售话术
inline constexpr ControlName 按钮3减少拒收 = "按钮3减少拒收"; // 减少拒收 · 销售话术
inline constexpr ControlName 按钮3电话 = "按钮3电话";         // 电话 · 销售话术
// Not of the window description: opens the reply library.
inline constexpr ControlName 按钮话术库 = "按钮话术库";       // 话术库 · 销售话术
inline constexpr ControlName 分组框5 = "分组框5";             // 祛痘产品话术 · 销售话术
inline constexpr ControlName 按钮8祛痘流程 = "按钮8祛痘流程"; // 0.话术流程设计 · 销售话术
inline constexpr ControlName 按钮9 = "按钮9";                 // 1.你好 · 销售话术
inline constexpr ControlName 按钮10 = "按钮10";               // 2.多长 · 销售话术
inline constexpr ControlName 按钮11 = "按钮11";               // 3.面部 · 销售话术
inline constexpr ControlName 按钮12 = "按钮12";               // 4.作息 · 销售话术
inline constexpr ControlName 按钮13 = "按钮13";               // 5.反复 · 销售话术
inline constexpr ControlName 按钮14 = "按钮14";               // 6.毒素 · 销售话术
inline constexpr ControlName 按钮15 = "按钮15";               // 建议1 · 销售话术
inline constexpr ControlName 按钮16 = "按钮16";               // 建议2 · 销售话术
inline constexpr ControlName 按钮17 = "按钮17";               // 周期 · 销售话术
inline constexpr ControlName 按钮18 = "按钮18";               // 价格 · 销售话术
inline constexpr ControlName 标签5 = "标签5"; // 其他可以借用瘦身的话术。 建… · 销售话术
inline constexpr ControlName 分组框6 = "分组框6"; // 丰胸产品话术 · 销售话术
inline constexpr ControlName 按钮8 = "按钮8";     // 话术流程设计 · 销售话术
inline constexpr ControlName 按钮23 = "按钮23";   // 多大？ · 销售话术
inline constexpr ControlName 按钮24 = "按钮24";   // 先天 · 销售话术
inline constexpr ControlName 按钮25 = "按钮25";   // 松弛 · 销售话术
inline constexpr ControlName 按钮26 = "按钮26";   // 扩张 · 销售话术
inline constexpr ControlName 按钮27 = "按钮27";   // 推单498套装 · 销售话术
inline constexpr ControlName 按钮28 = "按钮28";   // 价格498-898 · 销售话术
inline constexpr ControlName 按钮29 = "按钮29";   // 效果 · 销售话术
inline constexpr ControlName 标签8 = "标签8"; // 下次改版更新详细的话术，另外… · 销售话术
inline constexpr ControlName 标签6 = "标签6";       // 优惠代码： · 销售话术
inline constexpr ControlName 优惠代码 = "优惠代码"; // 优惠代码： · 销售话术
inline constexpr ControlName 按钮19 = "按钮19";     // 瘦身贴 · 销售话术
inline constexpr ControlName 按钮20 = "按钮20";     // 祛痘霜 · 销售话术
inline constexpr ControlName 按钮21 = "按钮21";     // zid · 销售话术
inline constexpr ControlName 标签7 = "标签7";       // 自动复制网址 · 销售话术
inline constexpr ControlName 分组框8 = "分组框8";   // 收款链接生成 · 支付宝
inline constexpr ControlName 标签2 = "标签2";       // 支付宝账户： 金额： 元 · 支付宝
inline constexpr ControlName 邮箱 = "邮箱";         // 支付宝账户： · 支付宝
inline constexpr ControlName 金额 = "金额";         // 金额： · 支付宝
inline constexpr ControlName 标签9 = "标签9";       // 收款说明： · 支付宝
inline constexpr ControlName 说明 = "说明";         // 收款说明： · 支付宝
inline constexpr ControlName 按钮31生成收款地址 = "按钮31生成收款地址"; // 生成收款地址 · 支付宝
inline constexpr ControlName 链接 = "链接";                             // 收款链接 · 支付宝
inline constexpr ControlName 按钮31 = "按钮31";                         // 缩短网址 · 支付宝
inline constexpr ControlName 标签4 = "标签4"; // 生成支付宝收款链接，打开直接… · 支付宝
inline constexpr ControlName 按钮3 = "按钮3";                       // 保存配置 · 支付宝
inline constexpr ControlName 分组框中级群素材 = "分组框中级群素材"; // 中级群素材 · 素材
inline constexpr ControlName 按钮30 = "按钮30";                     // Lisora减肥操 · 素材
// Not of the window description: opens the material library.
inline constexpr ControlName 按钮素材库 = "按钮素材库";       // 素材库… · 素材
inline constexpr ControlName 超文本浏览框2 = "超文本浏览框2"; // 最新资讯 · 最新资讯
inline constexpr ControlName 超级链接框2 = "超级链接框2";     // 软件使用教程 · 最新资讯

// The publish dialog of the reply library window (发布到团队…), not of the
// window description.
namespace publish {
inline constexpr std::string_view kDialog = "团队发布";
inline constexpr std::string_view kGroups = "发布分组";
inline constexpr std::string_view kTeam = "团队名称";
inline constexpr std::string_view kToWebDav = "发布到WebDAV";
inline constexpr std::string_view kToFile = "写出话术包文件";
inline constexpr std::string_view kAddress = "WebDAV地址";
inline constexpr std::string_view kUser = "WebDAV用户";
inline constexpr std::string_view kPassword = "应用密码";
inline constexpr std::string_view kGo = "发布";
inline constexpr std::string_view kOutcome = "发布结果";
} // namespace publish

// The subscribe dialog of the reply library window (订阅团队话术…), not of
// the window description.
namespace subscribe {
inline constexpr std::string_view kDialog = "团队订阅";
inline constexpr std::string_view kTeams = "已订阅团队";
inline constexpr std::string_view kRefresh = "立即更新";
inline constexpr std::string_view kUnsubscribe = "取消订阅";
inline constexpr std::string_view kAddress = "团队话术包地址";
inline constexpr std::string_view kUser = "用户名";
inline constexpr std::string_view kPassword = "密码";
inline constexpr std::string_view kFingerprint = "密钥指纹";
inline constexpr std::string_view kGo = "订阅";
inline constexpr std::string_view kOutcome = "订阅结果";
} // namespace subscribe

} // namespace control
