#pragma once
// The texts the link tools show, as UTF-8 (converted to GBK where used).
// A text that holds a place, a code or a contact number is kept as its pieces,
// joined in order with nothing between them.
#include <array>
#include <string_view>

#include "places/maker_places.hpp"
#include "host/text.hpp"
#include "places/public_places.hpp"

namespace links {

// Up to five pieces of a text or an address; unused pieces stay empty.
using Pieces = std::array<std::string_view, 5>;

// The pieces one after another, as a GBK text.
Text join_pieces(const Pieces& pieces);

// The caption of the payment label once an address has been generated.
inline constexpr std::string_view PaymentCopiedCaption =
    "已经复制了链接, 点击这里打开网址，你也可以缩短后使用";

// Points the seller to the URL-shortening page.
inline constexpr Pieces ShortAddressNotice{{
    "亲，二维码生成地址已经，复制到您的剪贴板？打开浏览器粘贴\r\n\r\n",
    places::ShortAddressPage,
    "\r\n\r\n亲，很抱歉，这个版本我们把生成二维码工具删除了。",
}};

// Shown when the desktop could not open an address.
inline constexpr Pieces OpenFailedNotice{{
    "网址没有打开：这台电脑上没有打开网址的程序（xdg-open），或者它出错了，请检查默认浏览器的设置。",
}};

// A promotion code that cannot be the first label of the shop's host name.
inline constexpr Pieces PromotionCodeRefusedNotice{{
    "优惠代码只能由英文字母、数字和“-”组成（最多63个，不能以“-”开头或结尾），请改好后再点。",
}};

// An account or an amount that cannot stand in the payment address as typed.
inline constexpr Pieces PaymentAccountRefusedNotice{{
    "支付宝账户里有网址里放不下的字符（空格、换行、汉字或 & = + # % 等），请改好后再点。",
}};
inline constexpr Pieces PaymentAmountRefusedNotice{{
    "金额里有网址里放不下的字符（空格、换行、汉字或 & = + # % 等），请改好后再点。",
}};

// The QR-code tool: a text too long for any QR code.
inline constexpr Pieces QrTextTooLongNotice{{
    "亲，文字太长了，生成不了二维码。\r\n\r\n二维码最多能放下约2900个英文字母或数字，或约980个汉字。请删减文字后再点“生成二维码”。",
}};

// The menu of a shown QR code, and the name offered when saving it.
inline constexpr std::string_view QrCopyImageCaption = "复制图片";
inline constexpr std::string_view QrSaveAsCaption = "另存为…";
inline constexpr std::string_view QrSaveFileName = "二维码.png";
inline constexpr std::string_view QrSaveFailedText =
    "二维码图片没有保存：这个位置不能写入文件，请换一个位置。";

// How to take the junior course and have the homework reviewed.
inline constexpr Pieces CourseHomeworkNotice{{
    "建议大家先观看初级群的课程。\r\n\r\n如果你认真操作了，请联系初级群的管理员审核作业。\r\n作业格式：\r\n\r\nQQ空间地址：\r\n优惠代码：\r\n主要做的产品：\r\n\r\n审核通过的会邀请大家加入中级群，有专门的中级群版工具箱供大家使用。",
}};

// Locked accounts and forgotten passwords: whom to write to.
inline constexpr Pieces ForgottenPasswordNotice{{
    "联盟针对90天以上未登录用户，会锁定账户，锁定账户不会丢失任何资料。\r\n如果大家的账户被锁定，或者忘记密码，请提供你在联盟的账户名、手机号、身份信息、支付信息等证据，发给QQ:",
    maker::kContactQqNumber,
    "  审核通过后，会给大家处理。",
}};

// The condensed video course: share link and access code.
inline constexpr Pieces VideoCourseNotice{{
    "这个一个精简版的课程，适合有一定基础的朋友观看。\r\n\r\n下载链接: ",
    maker::kVideoCourseShare,
    " 密码: ",
    maker::kVideoCourseCode,
}};

// The slimming exercises: share link, access code, and a word that the link
// was copied.
inline constexpr Pieces ExerciseDownloadNotice{{
    "下载链接: ",
    maker::kExerciseShare,
    " 密码: ",
    maker::kExerciseCode,
    "\r\n\r\nps：已自动复制下载链接",
}};

} // namespace links
