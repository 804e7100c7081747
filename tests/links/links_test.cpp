// The link tools driven through the registry, as the window drives them,
// against the recording host (and a real settings file in a temp folder).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "links/link_handlers.hpp"
#include "links/address_parts.hpp"
#include "places/maker_places.hpp"
#include "host/charset.hpp"
#include "links/fixed_links.hpp"
#include "links/payment.hpp"
#include "places/public_places.hpp"
#include "links/qr_code.hpp"
#include "support/recording_host.hpp"
#include "support/temp_dir.hpp"
#include "window/control_names.hpp"
#include "window/control_table.hpp"

namespace {

const HandlerRegistry& registry()
{
    static const HandlerRegistry instance = [] {
        HandlerRegistry r;
        register_link_handlers(r);
        return r;
    }();
    return instance;
}

void press(HostServices& host, std::string_view control)
{
    const Handler* handler = registry().find(control);
    ASSERT_NE(handler, nullptr) << control;
    (*handler)(host);
}

std::string s(std::string_view v)
{
    return std::string(v);
}

// The calls of a host that name the control.
std::vector<std::string> calls_on(const RecordingHost& host, std::string_view control)
{
    std::vector<std::string> out;
    for (const std::string& call : host.calls)
        if (call.size() > control.size() &&
            call.compare(call.size() - control.size(), control.size(), control) == 0 &&
            call[call.size() - control.size() - 1] == ' ')
            out.push_back(call);
    return out;
}

} // namespace

// ---------------------------------------------------------------- registry

TEST(LinkHandlers, EveryLinkControlIsRegisteredAndNoPlainHyperlink)
{
    ControlName controls[] = {control::按钮31生成收款地址,
                              control::标签4,
                              control::按钮31,
                              control::按钮3,
                              control::按钮19,
                              control::按钮20,
                              control::按钮21,
                              control::按钮1,
                              control::按钮1生成短网址,
                              control::百度搜索同行,
                              control::按钮5,
                              control::按钮6,
                              control::按钮35,
                              control::按钮32,
                              control::超级链接框15,
                              control::按钮7,
                              control::按钮22,
                              control::按钮30,
                              control::按钮34,
                              control::按钮37};
    for (ControlName name : controls)
        EXPECT_NE(registry().find(name), nullptr) << name;
    EXPECT_EQ(registry().size(), std::size(controls));
    // Hyperlinks open their own address; only 超级链接框15 has a handler.
    for (const window::ControlEntry& entry : window::control_table()) {
        if (entry.kind == window::Kind::Hyperlink && entry.name != control::超级链接框15) {
            EXPECT_EQ(registry().find(entry.name), nullptr) << entry.name;
        }
    }
}

// ---------------------------------------------------------------- payment

struct EncodeCase {
    Text text;
    std::string encoded;
};

TEST(PercentEncodeBytes, EscapesEveryByteAsTwoUpperCaseDigits)
{
    const EncodeCase cases[] = {
        {"", ""},
        {"abc", "%61%62%63"},
        {"a:1", "%61%3A%31"},
        {gbk("说明"), "%CB%B5%C3%F7"},
        {" ", "%20"},
        {"\t", "%09"},
        {"+&%", "%2B%26%25"},
        {"\r\n", "%0D%0A"},
        {"\x01\x7F\x80\xFF", "%01%7F%80%FF"},
    };
    for (const EncodeCase& c : cases)
        EXPECT_EQ(links::PercentEncodeBytes(c.text), c.encoded) << c.encoded;
}

TEST(PercentEncodeBytes, AllByteValuesDecodeBackAndTripleTheLength)
{
    Text all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    const Text encoded = links::PercentEncodeBytes(all);
    ASSERT_EQ(encoded.size(), all.size() * 3);
    for (std::size_t i = 0; i < all.size(); ++i) {
        ASSERT_EQ(encoded[i * 3], '%');
        const std::string digits = encoded.substr(i * 3 + 1, 2);
        EXPECT_EQ(digits.find_first_not_of("0123456789ABCDEF"), std::string::npos) << digits;
        EXPECT_EQ(std::stoi(digits, nullptr, 16), static_cast<unsigned char>(all[i]));
    }
}

struct PaymentCase {
    ControlName name;
    Text account, amount, note;
    std::string address;
};

const std::string kPaymentPrefix = "https://shenghuo.alipay.com/send/payment/fill.htm?optEmail=";

std::vector<PaymentCase> payment_cases()
{
    return {
        {"all empty", "", "", "", kPaymentPrefix + "&payAmount=&title="},
        {"ascii", "a@b.cn", "1.50", "abc",
         kPaymentPrefix + "a@b.cn&payAmount=1.50&title=%61%62%63"},
        {"blanks kept", " a b ", " 1 ", " ", kPaymentPrefix + " a b &payAmount= 1 &title=%20"},
        {"gbk note", "x", "2", gbk("说明"), kPaymentPrefix + "x&payAmount=2&title=%CB%B5%C3%F7"},
        {"ampersand and percent in note", "x", "2", "a&b%c",
         kPaymentPrefix + "x&payAmount=2&title=%61%26%62%25%63"},
        {"tab in note", "", "", "a\tb", kPaymentPrefix + "&payAmount=&title=%61%09%62"},
        {"account and amount unescaped", "a&b=c", gbk("十"), "",
         kPaymentPrefix + "a&b=c&payAmount=" + gbk("十") + "&title="},
    };
}

void fill_payment(RecordingHost& host, const PaymentCase& c)
{
    host.control(control::邮箱).content = c.account;
    host.control(control::金额).content = c.amount;
    host.control(control::说明).content = c.note;
}

TEST(PaymentAddress, IsBuiltFromTheThreeInputs)
{
    for (const PaymentCase& c : payment_cases()) {
        RecordingHost host;
        fill_payment(host, c);
        EXPECT_EQ(links::BuildPaymentAddress(host), c.address) << c.name;
    }
}

// An account or an amount that cannot stand in the address as typed.
bool refused_in_address(const PaymentCase& c)
{
    return !links::fits_query_value(c.account) || !links::fits_query_value(c.amount);
}

TEST(PaymentGenerate, FillsTheBoxCopiesItAndChangesTheLabel)
{
    const Text caption = gbk("已经复制了链接, 点击这里打开网址，你也可以缩短后使用");
    for (const PaymentCase& c : payment_cases()) {
        if (refused_in_address(c))
            continue;
        RecordingHost host;
        fill_payment(host, c);
        host.control(control::标签4).content = gbk("生成支付宝收款链接，打开直接向你付款");
        host.control(control::链接).content = "old";
        host.clipboard = "old";
        press(host, control::按钮31生成收款地址);
        EXPECT_EQ(host.control(control::链接).content, c.address) << c.name;
        EXPECT_EQ(host.clipboard, c.address) << c.name;
        EXPECT_EQ(host.control(control::标签4).content, caption) << c.name;
        EXPECT_TRUE(host.opened.empty()) << c.name;
    }
}

// A box that keeps only its first 20 bytes, as a box with a length limit would.
class ShortBoxHost : public RecordingHost {
public:
    void set_content(ControlName control, const Text& text) override
    {
        RecordingHost::set_content(control, control == control::链接 ? text.substr(0, 20) : text);
    }
};

TEST(PaymentGenerate, CopiesWhatTheBoxHoldsAndSurvivesABusyClipboard)
{
    ShortBoxHost host;
    host.control(control::邮箱).content = "a@b.cn";
    press(host, control::按钮31生成收款地址);
    EXPECT_EQ(host.clipboard, "https://shenghuo.ali");

    RecordingHost busy;
    busy.clipboard_available = false;
    busy.clipboard = "kept";
    press(busy, control::按钮31生成收款地址);
    press(busy, control::按钮31生成收款地址);
    EXPECT_EQ(busy.clipboard, "kept");
    EXPECT_EQ(busy.control(control::链接).content, kPaymentPrefix + "&payAmount=&title=");
    EXPECT_EQ(busy.control(control::标签4).content,
              gbk("已经复制了链接, 点击这里打开网址，你也可以缩短后使用"));
}

TEST(PaymentOpen, OpensTheCurrentInputsNotTheBox)
{
    RecordingHost host;
    host.control(control::邮箱).content = "a@b.cn";
    host.control(control::金额).content = "1";
    const Text first_caption = gbk("生成支付宝收款链接，打开直接向你付款");
    host.control(control::标签4).content = first_caption;

    // Before any generate: opens, changes no control, copies nothing.
    press(host, control::标签4);
    ASSERT_EQ(host.opened.size(), 1u);
    EXPECT_EQ(host.opened[0], kPaymentPrefix + "a@b.cn&payAmount=1&title=");
    EXPECT_EQ(host.control(control::标签4).content, first_caption);
    EXPECT_EQ(host.clipboard_writes, 0);
    EXPECT_EQ(std::count_if(host.calls.begin(), host.calls.end(),
                            [](const std::string& c) { return c.rfind("set_content", 0) == 0; }),
              0);

    // After generate, a new amount and a shortened address typed into 链接.
    press(host, control::按钮31生成收款地址);
    const Text generated = host.control(control::链接).content;
    host.control(control::金额).content = "9";
    host.control(control::链接).content = "http://dwz.cn/abc";
    press(host, control::标签4);
    ASSERT_EQ(host.opened.size(), 2u);
    EXPECT_EQ(host.opened[1], kPaymentPrefix + "a@b.cn&payAmount=9&title=");
    EXPECT_EQ(host.clipboard, generated);
}

TEST(PaymentShorten, OpensTheShorteningPageOnly)
{
    RecordingHost host;
    host.clipboard = "kept";
    press(host, control::按钮31);
    EXPECT_EQ(host.opened, std::vector<Text>{"http://dwz.cn"});
    EXPECT_EQ(host.clipboard, "kept");
}

TEST(PaymentSave, WritesTheThreeKeysInOrderEmptyOnesIncluded)
{
    TempDir dir;
    RecordingHost host(dir.path());
    host.control(control::邮箱).content = "a@b.cn";
    host.control(control::金额).content = "";
    host.control(control::说明).content = gbk("QQ:1 说明");
    host.control(control::优惠代码).content = "code";
    press(host, control::按钮3);
    EXPECT_EQ(dir.read_file("配置.ini"),
              gbk("[配置]\r\n邮箱=a@b.cn\r\n金额=\r\n说明=QQ:1 说明\r\n"));

    // A second save replaces the values in place and keeps other keys.
    host.control(control::金额).content = "3";
    host.ini_write(dir.file("配置.ini"), gbk("配置"), gbk("优惠代码"), "x");
    press(host, control::按钮3);
    EXPECT_EQ(dir.read_file("配置.ini"),
              gbk("[配置]\r\n邮箱=a@b.cn\r\n金额=3\r\n说明=QQ:1 说明\r\n优惠代码=x\r\n"));
}

struct RefusedPaymentCase {
    Text account, amount;
    std::string notice; // UTF-8
};

TEST(PaymentRefusal, InputsThatWouldBreakTheAddressAreRefusedWithANotice)
{
    const std::string account_notice =
        "支付宝账户里有网址里放不下的字符（空格、换行、汉字或 & = + # % 等），请改好后再点。";
    const std::string amount_notice =
        "金额里有网址里放不下的字符（空格、换行、汉字或 & = + # % 等），请改好后再点。";
    const RefusedPaymentCase cases[] = {
        {"a@b.cn&payAmount=1000", "1", account_notice},
        {"a@b.cn#", "1", account_notice},
        {"a@b.cn\r\nHost: evil.example", "1", account_notice},
        {" a@b.cn", "1", account_notice},
        {"a+b@c.cn", "1", account_notice},
        {"a%40b.cn", "1", account_notice},
        {gbk("账户"), "1", account_notice},
        {"a@b.cn", "1&title=x", amount_notice},
        {"a@b.cn", "1=2", amount_notice},
        {"a@b.cn", gbk("十"), amount_notice},
        {"a@b.cn", "1\t", amount_notice},
        {"a@b.cn", "1 ", amount_notice},
        {"a b", "c d", account_notice},
    };
    for (const RefusedPaymentCase& c : cases) {
        for (ControlName button : {control::按钮31生成收款地址, control::标签4}) {
            RecordingHost host;
            host.control(control::邮箱).content = c.account;
            host.control(control::金额).content = c.amount;
            host.control(control::链接).content = "old";
            host.control(control::标签4).content = "label";
            host.clipboard = "kept";
            press(host, button);
            EXPECT_EQ(host.control(control::编辑框0).content, gbk(c.notice))
                << c.account << c.amount;
            EXPECT_TRUE(host.opened.empty()) << c.account << c.amount;
            EXPECT_EQ(host.clipboard_writes, 0) << c.account << c.amount;
            EXPECT_EQ(host.control(control::链接).content, "old");
            EXPECT_EQ(host.control(control::标签4).content, "label");
        }
    }
}

struct FitCase {
    Text text;
    bool host_label, query_value;
};

TEST(AddressParts, OnlyWhatStandsAsItIsFits)
{
    const FitCase cases[] = {
        {"abc", true, true},
        {"A-9z", true, true},
        {"a@b.cn", false, true},
        {"1.50", false, true},
        {"a_b~c!$'()*,;:/?", false, true},
        {"", false, true},
        {"-ab", false, true},
        {"ab-", false, true},
        {std::string(63, 'a'), true, true},
        {std::string(64, 'a'), false, true},
        {"ab\r\nHost: x", false, false},
        {"ab#x", false, false},
        {"ab&x", false, false},
        {"ab=x", false, false},
        {"ab+x", false, false},
        {"ab%41", false, false},
        {"a b", false, false},
        {"a\tb", false, false},
        {"a\x7F", false, false},
        {"evil.example/x?", false, true},
        {"me@evil.example/", false, true},
        {gbk("码"), false, false},
        {Text("a\0b", 3), false, false},
    };
    for (const FitCase& c : cases) {
        EXPECT_EQ(links::fits_host_label(c.text), c.host_label) << c.text;
        EXPECT_EQ(links::fits_query_value(c.text), c.query_value) << c.text;
    }
}

// ---------------------------------------------------------------- shops

struct ShopCase {
    ControlName button;
    Text code;
    std::string address;
};

// A case without an address: the code is refused.
TEST(ShopButtons, OpenTheShopOfTheCodeThenCopyIt)
{
    std::vector<ShopCase> cases = {
        {control::按钮19, "abc", "http://abc.slim-shop.example/"},
        {control::按钮20, "abc", "http://abc.vad-shop.example/"},
        {control::按钮21, "abc", "http://abc.zid-shop.example/"},
        {control::按钮20, "Ab-12", "http://Ab-12.vad-shop.example/"},
    };
    // Codes that cannot be the first label of a host name, tried on every shop.
    const Text refused_codes[] = {
        "",
        " A b ",
        gbk("码"),
        "a;$(touch x)'\"",
        "ab\r\nHost: evil.example",
        "ab\n",
        "evil.example#",
        "evil.example?",
        "evil.example/x?",
        "me@evil.example/",
        "evil.example:80/",
        "-ab",
    };
    for (const Text& code : refused_codes)
        for (ControlName shop : {control::按钮19, control::按钮20, control::按钮21})
            cases.push_back({shop, code, ""});
    const Text refused = gbk(
        "优惠代码只能由英文字母、数字和“-”组成（最多63个，不能以“-”开头或结尾），请改好后再点。");
    for (const ShopCase& c : cases) {
        RecordingHost host;
        host.control(control::优惠代码).content = c.code;
        host.control(control::编辑框0).content = "box";
        host.clipboard = "kept";
        press(host, c.button);
        EXPECT_EQ(host.control(control::优惠代码).content, c.code);
        if (c.address.empty()) {
            EXPECT_TRUE(host.opened.empty()) << c.button << c.code;
            EXPECT_EQ(host.clipboard, "kept") << c.button << c.code;
            EXPECT_EQ(host.control(control::编辑框0).content, refused) << c.button << c.code;
            continue;
        }
        EXPECT_EQ(host.control(control::编辑框0).content, "box");
        EXPECT_EQ(host.opened, std::vector<Text>{c.address}) << c.button << c.code;
        EXPECT_EQ(host.clipboard, c.address) << c.button << c.code;
        const auto open = std::find(host.calls.begin(), host.calls.end(), "open_url");
        const auto copy = std::find(host.calls.begin(), host.calls.end(), "set_clipboard_text");
        EXPECT_LT(open, copy) << "the browser is asked before the clipboard is set";
    }
}

TEST(ShopButtons, TwoPressesLeaveTheSecondAddress)
{
    RecordingHost host;
    host.control(control::优惠代码).content = "k";
    press(host, control::按钮19);
    press(host, control::按钮21);
    EXPECT_EQ(host.clipboard, "http://k.zid-shop.example/");
    EXPECT_EQ(host.opened.size(), 2u);
}

// ---------------------------------------------------------------- QR code

struct QrCase {
    std::string name;
    Text text;
};

// The GBK text of one character, `count` times.
Text repeated(std::string_view utf8, int count)
{
    Text text;
    for (int i = 0; i < count; ++i)
        text += gbk(utf8);
    return text;
}

TEST(QrCode, ShowsTheCodeOfTheTypedTextInPlaceOfTheBoxAtOnce)
{
    const QrCase cases[] = {
        {"initial content", "http://"},
        {"empty", ""},
        {"blank, ampersand, hash, plus", "a b&c#d+e=f"},
        {"line break", "x\r\ny"},
        {"chinese", gbk("说明 付款100元")},
        {"longest latin that fits", Text(2953, 'x')},
        {"longest chinese that fits", repeated("码", 984)}, // 2,952 bytes of UTF-8
    };
    for (const QrCase& c : cases) {
        RecordingHost host;
        host.control(control::编辑框1).content = c.text;
        host.control(control::编辑框0).content = "box";
        host.control(control::超文本浏览框1).visible = false;
        host.clipboard = "kept";
        press(host, control::按钮1);
        EXPECT_EQ(host.calls, (std::vector<std::string>{"get_content 编辑框1", "qr 超文本浏览框1",
                                                        "show 超文本浏览框1", "hide 编辑框0"}))
            << c.name;
        EXPECT_EQ(host.control(control::超文本浏览框1).viewer_qr_text, c.text) << c.name;
        // Nothing is fetched, nothing else changes (the calls above are all).
        EXPECT_TRUE(host.control(control::超文本浏览框1).viewer_address.empty()) << c.name;
        EXPECT_EQ(host.clipboard, "kept") << c.name;
        EXPECT_EQ(host.control(control::编辑框0).content, "box") << c.name;
        EXPECT_EQ(host.control(control::编辑框1).content, c.text) << c.name;
    }
}

TEST(QrCode, ASecondPressShowsTheSecondText)
{
    RecordingHost host;
    host.control(control::编辑框1).content = "first";
    press(host, control::按钮1);
    host.control(control::编辑框1).content = "second";
    press(host, control::按钮1);
    EXPECT_EQ(host.control(control::超文本浏览框1).viewer_qr_text, "second");
    EXPECT_FALSE(host.control(control::编辑框0).visible);
    EXPECT_TRUE(host.control(control::超文本浏览框1).visible);
}

TEST(QrCode, ATextTooLongForACodeGetsANoticeAndLeavesTheViewerAlone)
{
    const std::string notice_utf8 =
        "亲，文字太长了，生成不了二维码。\r\n\r\n二维码最多能放下约2900个英文字母或数字，"
        "或约980个汉字。请删减文字后再点“生成二维码”。";
    // 2,954 bytes; 2,955 bytes of UTF-8; 5 MiB.
    for (const Text& text : {Text(2954, 'x'), repeated("码", 985), Text(5 << 20, 'y')}) {
        // Once with the viewer hidden, once showing an earlier code.
        for (const bool earlier_code : {false, true}) {
            RecordingHost host;
            host.clipboard = "kept";
            host.control(control::超文本浏览框1).visible = false;
            if (earlier_code) {
                host.control(control::编辑框1).content = "earlier";
                press(host, control::按钮1);
            }
            host.control(control::编辑框1).content = text;
            host.calls.clear();
            press(host, control::按钮1);
            EXPECT_TRUE(host.control(control::编辑框0).visible);
            EXPECT_EQ(host.control(control::编辑框0).content, gbk(notice_utf8));
            EXPECT_EQ(host.control(control::超文本浏览框1).visible, earlier_code);
            EXPECT_EQ(host.control(control::超文本浏览框1).viewer_qr_text,
                      earlier_code ? "earlier" : "");
            EXPECT_EQ(calls_on(host, control::超文本浏览框1),
                      std::vector<std::string>{"qr 超文本浏览框1"});
            EXPECT_EQ(host.clipboard, "kept");
            EXPECT_EQ(host.control(control::编辑框1).content, text);
        }
    }
}

TEST(ShortAddressNotice, ShowsTheNoticeAndCopiesThePageOnly)
{
    const Text notice =
        gbk("亲，二维码生成地址已经，复制到您的剪贴板？打开浏览器粘贴\r\n\r\nhttp://dwz.cn\r\n\r\n"
            "亲，很抱歉，这个版本我们把生成二维码工具删除了。");
    RecordingHost host;
    host.control(control::编辑框1).content = "x";
    press(host, control::按钮1); // the viewer is shown and the box hidden
    for (int i = 0; i < 2; ++i) {
        host.calls.clear();
        press(host, control::按钮1生成短网址);
        EXPECT_TRUE(host.control(control::编辑框0).visible);
        EXPECT_EQ(host.control(control::编辑框0).content, notice);
        EXPECT_EQ(host.clipboard, "http://dwz.cn");
        EXPECT_TRUE(host.control(control::超文本浏览框1).visible);
        EXPECT_TRUE(calls_on(host, control::超文本浏览框1).empty());
        EXPECT_TRUE(calls_on(host, control::编辑框1).empty());
        EXPECT_TRUE(host.opened.empty());
    }
}

// ---------------------------------------------------------------- fixed links

struct FixedCase {
    ControlName control;
    std::string opened;     // address given to the browser, if any
    std::string navigated;  // address loaded into the viewer, if any
    std::string shown_utf8; // text shown in 编辑框0, if any
    std::string copied;     // clipboard afterwards, GBK ("kept" when untouched)
};

std::vector<FixedCase> fixed_cases()
{
    const std::string password_text =
        "联盟针对90天以上未登录用户，会锁定账户，锁定账户不会丢失任何资料。\r\n如果大家的账户被锁定，"
        "或者忘记密码，请提供你在联盟的账户名、手机号、身份信息、支付信息等证据，发给QQ:" +
        s(maker::kContactQqNumber) + "  审核通过后，会给大家处理。";
    return {
        {control::百度搜索同行, "http://www.baidu.com/s?word=site%3Aqzone.qq.com", "", "", "kept"},
        {control::按钮5, s(maker::kOfficialJuniorCourse), "", "", "kept"},
        {control::按钮6, s(maker::kTalvanoJuniorCourse), "", "", "kept"},
        {control::按钮37, "http://" + s(maker::kForumHost) + "/forum.php", "", "", "kept"},
        {control::按钮35, "", s(maker::kJuniorGroupInvite), "", "kept"},
        {control::按钮22, "", s(maker::kIntermediateGroupInvite), "", "kept"},
        {control::按钮34, "", s(maker::kVipGroupInvite), "", "kept"},
        {control::按钮32, "", "",
         "建议大家先观看初级群的课程。\r\n\r\n如果你认真操作了，请联系初级群的管理员审核作业。\r\n"
         "作业格式：\r\n\r\nQQ空间地址：\r\n优惠代码：\r\n主要做的产品：\r\n\r\n"
         "审核通过的会邀请大家加入中级群，有专门的中级群版工具箱供大家使用。",
         "kept"},
        {control::按钮7, "", "",
         "这个一个精简版的课程，适合有一定基础的朋友观看。\r\n\r\n下载链接: " +
             s(maker::kVideoCourseShare) + " 密码: " + s(maker::kVideoCourseCode),
         "kept"},
        {control::按钮30, "", "",
         "下载链接: " + s(maker::kExerciseShare) + " 密码: " + s(maker::kExerciseCode) +
             "\r\n\r\nps：已自动复制下载链接",
         s(maker::kExerciseShare)},
        {control::超级链接框15, "", "", password_text, gbk(password_text)},
    };
}

TEST(FixedLinks, EachControlDoesItsOneThing)
{
    const std::vector<FixedCase> cases = fixed_cases();
    ASSERT_EQ(cases.size(), links::fixed_links().size());
    for (const FixedCase& c : cases) {
        RecordingHost host;
        host.clipboard = "kept";
        host.control(control::编辑框0).content = "box";
        host.control(control::超文本浏览框1).visible = false;
        press(host, c.control);

        EXPECT_EQ(host.opened, c.opened.empty() ? std::vector<Text>{} : std::vector<Text>{c.opened})
            << c.control;
        EXPECT_EQ(host.control(control::超文本浏览框1).viewer_address, c.navigated) << c.control;
        EXPECT_EQ(host.control(control::编辑框0).content,
                  c.shown_utf8.empty() ? "box" : gbk(c.shown_utf8))
            << c.control;
        EXPECT_EQ(host.clipboard, c.copied) << c.control;
        // Nothing shows or hides the viewer, and the box is only ever made visible.
        EXPECT_FALSE(host.control(control::超文本浏览框1).visible) << c.control;
        EXPECT_TRUE(host.control(control::编辑框0).visible) << c.control;
        EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "hide 编辑框0"), 0);
        // The inputs of the other tools are neither read nor written.
        for (ControlName other : {control::编辑框1, control::链接, control::优惠代码, control::邮箱,
                                  control::金额, control::说明})
            EXPECT_TRUE(calls_on(host, other).empty()) << c.control << " touched " << other;
    }
}

TEST(FixedLinks, GroupPagesReplaceTheQrImageInTheVisibleViewer)
{
    RecordingHost host;
    host.control(control::编辑框1).content = "x";
    press(host, control::按钮1);
    press(host, control::按钮22);
    EXPECT_EQ(host.control(control::超文本浏览框1).viewer_address,
              s(maker::kIntermediateGroupInvite));
    EXPECT_TRUE(host.control(control::超文本浏览框1).viewer_qr_text.empty());
    EXPECT_TRUE(host.control(control::超文本浏览框1).visible);
    EXPECT_FALSE(host.control(control::编辑框0).visible);
}

TEST(FixedLinks, NoticeMakesTheHiddenBoxVisibleAgain)
{
    RecordingHost host;
    host.control(control::编辑框1).content = "x";
    press(host, control::按钮1);
    press(host, control::按钮32);
    EXPECT_TRUE(host.control(control::编辑框0).visible);
    EXPECT_TRUE(host.control(control::超文本浏览框1).visible);
}

// ---------------------------------------------------------------- places and texts

TEST(Hyperlinks, ElevenDistinctWebAddressesAndAnEmptyOne)
{
    const auto address = [](ControlName name) { return window::find_control(name)->address; };
    std::set<std::string> addresses;
    for (const window::ControlEntry& entry : window::control_table()) {
        if (entry.kind != window::Kind::Hyperlink)
            continue;
        if (entry.name == control::超级链接框15) {
            EXPECT_TRUE(entry.address.empty());
            continue;
        }
        EXPECT_TRUE(entry.address.starts_with("http://") || entry.address.starts_with("https://"))
            << entry.address;
        addresses.insert(entry.address);
    }
    EXPECT_EQ(addresses.size(), 11u);
    EXPECT_EQ(address(control::超级链接框7), "https://wx.qq.com/");
    EXPECT_EQ(address(control::超级链接框3), maker::kWebSite);
    EXPECT_TRUE(address(control::超级链接框2).ends_with(".mp4"));
    EXPECT_TRUE(address(control::按钮5).empty());
}

TEST(LinkTexts, EveryTextIsExactGbkWithCrLfOnly)
{
    std::vector<links::Pieces> texts = {links::ShortAddressNotice, {links::PaymentCopiedCaption}};
    for (const links::FixedLink& link : links::fixed_links())
        texts.push_back(link.target);
    for (const links::Pieces& pieces : texts) {
        std::string utf8;
        for (std::string_view piece : pieces)
            utf8 += piece;
        const Text text = links::join_pieces(pieces);
        // A character without a GBK form would come back as '?'.
        EXPECT_EQ(to_desktop(text), utf8);
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << utf8;
            }
        }
    }
}

// ---------------------------------------------------------------- opening

TEST(Opening, AnAddressTheDesktopCannotOpenIsToldInTheBox)
{
    const Text notice = gbk("网址没有打开：这台电脑上没有打开网址的程序（xdg-open），或者它出错了，"
                            "请检查默认浏览器的设置。");
    const ControlName openers[] = {control::按钮19, control::按钮20, control::按钮21,
                                   control::标签4,  control::按钮31, control::百度搜索同行,
                                   control::按钮5,  control::按钮6,  control::按钮37};
    for (const bool works : {true, false}) {
        for (ControlName opener : openers) {
            RecordingHost host;
            host.open_works = works;
            host.control(control::优惠代码).content = "abc";
            host.control(control::编辑框0).content = "box";
            host.control(control::编辑框0).visible = false;
            press(host, opener);
            ASSERT_EQ(host.opened.size(), 1u) << opener;
            EXPECT_EQ(host.control(control::编辑框0).content, works ? Text("box") : notice)
                << opener;
            EXPECT_EQ(host.control(control::编辑框0).visible, !works) << opener;
        }
    }
}
