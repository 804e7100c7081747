// The link tools in the real window on the X display: settings on disk, the
// X clipboard seen by another client, the open command on PATH, and the QR
// viewer falling back to a locally drawn code when the service is out of reach.
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QWebEngineView>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "host/charset.hpp"
#include "links/qr_code.hpp"
#include "platform/qt_offline_qr.hpp"
#include "support/qt_app_fixture.hpp"
#include "platform/qt_controls.hpp"
#include "platform/qt_main_window.hpp"
#include "window/control_names.hpp"

namespace {

using Links = AppFixture;

const std::string kPaymentPrefix = "https://shenghuo.alipay.com/send/payment/fill.htm?optEmail=";

// The bytes of the QR code in the image, as zbarimg reads them; empty when
// no code is found.
std::string decode_qr(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    buffer.close();

    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"),
               {QStringLiteral("-q"), QStringLiteral("--raw"), QStringLiteral("-Sbinary"),
                QStringLiteral("-")});
    zbar.write(png);
    zbar.closeWriteChannel();
    zbar.waitForFinished(10000);
    const QByteArray out = zbar.readAllStandardOutput();
    return std::string(out.constData(), out.size());
}

}  // namespace

TEST_F(Links, SavedPaymentFieldsComeBackAfterRestart)
{
    start();
    set_content(control::邮箱, "");
    type_text(control::邮箱, "seller@mail.cn");
    set_content(control::金额, "");
    set_content(control::说明, gbk("QQ:1 说明"));
    click(control::按钮3);
    // Changed but not saved: lost at the restart.
    set_content(control::金额, "9");
    restart();
    EXPECT_EQ(content(control::邮箱), "seller@mail.cn");
    EXPECT_EQ(content(control::金额), "");
    EXPECT_EQ(content(control::说明), gbk("QQ:1 说明"));
}

TEST_F(Links, GenerateCopiesTheAddressAndTheLabelOpensTheCurrentOne)
{
    start();
    set_content(control::邮箱, "a@b.cn");
    set_content(control::金额, "1.50");
    set_content(control::说明, gbk("说明"));
    click(control::按钮31生成收款地址);
    const Text address = kPaymentPrefix + "a@b.cn&payAmount=1.50&title=%CB%B5%C3%F7";
    EXPECT_EQ(content(control::链接), address);
    EXPECT_TRUE(wait_for_x_clipboard(address));
    EXPECT_EQ(content(control::标签4), gbk("已经复制了链接, 点击这里打开网址，你也可以缩短后使用"));

    set_content(control::金额, "2");
    press(control::标签4);
    const auto opened = wait_for_opened_urls(1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], kPaymentPrefix + "a@b.cn&payAmount=2&title=%CB%B5%C3%F7");
}

TEST_F(Links, ShopButtonOpensThenCopiesTheShopAddress)
{
    start();
    set_content(control::优惠代码, "abc");
    click(control::按钮20);
    const auto opened = wait_for_opened_urls(1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "http://abc.vad-shop.example/");
    EXPECT_TRUE(wait_for_x_clipboard("http://abc.vad-shop.example/"));
}

TEST_F(Links, APromotionCodeNeverRunsAsACommand)
{
    const std::string tag = std::to_string(getpid());
    const std::string first = "/tmp/pwned-" + tag;
    const std::string second = "/tmp/pwned2-" + tag;
    const std::string third = "/tmp/pwned3-" + tag;
    const std::string code = "a;touch " + first + ";$(touch " + second + ") 'q\" `touch " +
                             third + "` | & -x";
    start();
    set_content(control::优惠代码, code);
    click(control::按钮19);
    const auto opened = wait_for_opened_urls(1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "http://" + code + ".slim-shop.example/");
    EXPECT_EQ(open_calls(), std::vector<int>{1});
    for (const std::string& file : {first, second, third})
        EXPECT_FALSE(std::filesystem::exists(file)) << file;
}

TEST_F(Links, QrViewerReplacesTheBoxUntilAReplyBringsItBack)
{
    start();
    set_content(control::编辑框1, "hello");
    click(control::按钮1);
    EXPECT_TRUE(is_seen(control::超文本浏览框1));
    EXPECT_FALSE(is_seen(control::编辑框0));
    EXPECT_EQ(window().viewer(control::超文本浏览框1)->requested_address().toString(QUrl::FullyEncoded),
              "http://qr.liantu.com/api.php?text=hello");

    click(control::按钮3你好);
    EXPECT_TRUE(is_seen(control::编辑框0));
    EXPECT_TRUE(is_shown_flag(control::超文本浏览框1));
}

TEST_F(Links, UnreachableQrServiceShowsALocallyDrawnCodeOfTheExactText)
{
    // Blanks, "&", "#", "+", a line break and Chinese must all survive.
    const Text text = gbk("a b&c#d+e=f%20 说明\r\n第二行");
    start();
    set_content(control::编辑框1, text);
    click(control::按钮1);
    LazyWebView* viewer = window().viewer(control::超文本浏览框1);
    ASSERT_NE(viewer, nullptr);
    ASSERT_NE(viewer->view(), nullptr);

    // The network is out of reach here: the load fails and the fallback page
    // is drawn. Poll the rendered viewer until a code can be read from it.
    const std::string expected = to_desktop(text);
    std::string decoded;
    QElapsedTimer timer;
    timer.start();
    while (decoded.empty() && timer.elapsed() < 60000) {
        process_events(300);
        decoded = decode_qr(viewer->view()->grab().toImage());
    }
    EXPECT_EQ(decoded, expected);
    EXPECT_TRUE(is_seen(control::超文本浏览框1));
}

TEST(OfflineQr, RequestAddressDecodesBackToTheTypedText)
{
    const Text texts[] = {"http://", "a b&c#d+e=f", "100%25", gbk("说明\r\n二"), "~._-", "?x=1&y=2"};
    for (const Text& text : texts) {
        // As the window hands the address to the viewer.
        const QUrl url = QUrl::fromUserInput(QString::fromStdString(links::QrRequestAddress(text)));
        const std::optional<QByteArray> decoded = links::qr_request_text(url);
        ASSERT_TRUE(decoded.has_value()) << to_desktop(text);
        EXPECT_EQ(decoded->toStdString(), to_desktop(text));
    }
    EXPECT_EQ(links::qr_request_text(QUrl("http://qr.liantu.com/api.php?text=")), QByteArray());
    for (const char* other : {"http://qun.talvano.example/join/vip", "http://qr.liantu.com/other.php?text=a",
                              "https://qr.liantu.com/api.php?text=a", "http://evil.example/api.php?text=a",
                              "http://qr.liantu.com/api.php?size=3"})
        EXPECT_FALSE(links::qr_request_text(QUrl(other)).has_value()) << other;
}

TEST(OfflineQr, DrawsCodesThatReadBackAndRefusesWhatDoesNotFit)
{
    const QByteArray text = QByteArray("line\r\n") + QByteArray(200, 'x') + "\xE8\xAF\xB4";
    const QImage image = links::draw_qr_code(text, 3);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(decode_qr(image), text.toStdString());

    EXPECT_TRUE(links::draw_qr_code(QByteArray(), 3).isNull());
    const QByteArray too_long(4000, 'x');
    EXPECT_TRUE(links::draw_qr_code(too_long, 3).isNull());
    EXPECT_FALSE(links::offline_qr_html(too_long).contains(QStringLiteral("<img")));
    EXPECT_TRUE(links::offline_qr_html("x").contains(QStringLiteral("data:image/png;base64,")));
}
