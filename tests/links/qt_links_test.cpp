// The link tools in the real window on the X display: settings on disk, the
// X clipboard seen by another client, the open command on PATH, and the QR
// code drawn on this machine, read back by a real decoder from the screen,
// the clipboard and a saved file.
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QImage>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "host/charset.hpp"
#include "platform/qt_html_viewer.hpp"
#include "platform/qt_main_window.hpp"
#include "platform/qt_qr_code_view.hpp"
#include "support/qt_app_fixture.hpp"
#include "window/control_names.hpp"

namespace {

using Links = AppFixture;

const std::string kPaymentPrefix = "https://shenghuo.alipay.com/send/payment/fill.htm?optEmail=";

// The bytes of the QR code in PNG bytes, as zbarimg reads them; empty when
// no code is found.
std::string decode_qr_png(const QByteArray& png)
{
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"),
                                           QStringLiteral("-Sbinary"), QStringLiteral("-")});
    zbar.write(png);
    zbar.closeWriteChannel();
    zbar.waitForFinished(10000);
    const QByteArray out = zbar.readAllStandardOutput();
    return std::string(out.constData(), static_cast<std::size_t>(out.size()));
}

std::string decode_qr(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return decode_qr_png(png);
}

// Blanks, "&", "#", "+", "=", "%", Chinese and a line break must all survive.
const std::string kTypedLine = "付款 a b&c#d+e=f%20 说明";
const Text kTypedText = gbk(kTypedLine + "\r\n第二行");

// Starts the program and shows the QR code of `typed` as 生成二维码 does.
QrCodeView* show_code_of(Links& test, const Text& typed)
{
    test.start();
    test.set_content(control::编辑框1, typed);
    test.click(control::按钮1);
    return test.window().viewer(control::超文本浏览框1)->code_view();
}

// Runs `action` on the menu, dialog or box that the next step opens, once it is up.
void when_modal_opens(const std::function<void(QWidget*)>& action)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        QWidget* up = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                        : QApplication::activeModalWidget();
        if (!up || !up->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        action(up);
    });
    timer->start();
}

} // namespace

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

// A code that is no host name label (here one written to run commands) is
// refused in the big box: nothing runs, opens or is copied.
TEST_F(Links, APromotionCodeThatIsNoHostNameLabelIsRefused)
{
    const std::string tag = std::to_string(getpid());
    const std::string first = "/tmp/pwned-" + tag;
    const std::string second = "/tmp/pwned2-" + tag;
    const std::string third = "/tmp/pwned3-" + tag;
    const std::string code =
        "a;touch " + first + ";$(touch " + second + ") 'q\" `touch " + third + "` | & -x";
    start();
    set_x_clipboard("kept");
    set_content(control::优惠代码, code);
    click(control::按钮19);
    EXPECT_EQ(
        desktop_form(content(control::编辑框0)),
        "优惠代码只能由英文字母、数字和“-”组成（最多63个，不能以“-”开头或结尾），请改好后再点。");
    EXPECT_TRUE(opened_urls().empty());
    EXPECT_EQ(read_x_clipboard(), "kept");
    for (const std::string& file : {first, second, third})
        EXPECT_FALSE(std::filesystem::exists(file)) << file;
}

// The open command says it failed: the seller reads so in the big box.
TEST_F(Links, AFailingOpenCommandIsToldInTheBox)
{
    make_open_command_fail();
    start();
    set_content(control::优惠代码, "abc");
    click(control::按钮19);
    EXPECT_EQ(opened_urls(), std::vector<std::string>{"http://abc.slim-shop.example/"});
    EXPECT_EQ(desktop_form(content(control::编辑框0)),
              "网址没有打开：这台电脑上没有打开网址的程序（xdg-open），或者它出错了，"
              "请检查默认浏览器的设置。");
    EXPECT_TRUE(wait_for_x_clipboard("http://abc.slim-shop.example/"))
        << "the address is still copied, to be pasted into a browser by hand";
}

TEST_F(Links, QrCodeOfTheTypedTextIsDrawnAtOnceWithoutTheWebEngine)
{
    start();
    set_content(control::编辑框1, "");
    type_text(control::编辑框1, kTypedLine);
    ASSERT_EQ(content(control::编辑框1), gbk(kTypedLine));
    click(control::按钮1);
    EXPECT_TRUE(is_seen(control::超文本浏览框1));
    EXPECT_FALSE(is_seen(control::编辑框0));

    HtmlViewer* viewer = window().viewer(control::超文本浏览框1);
    ASSERT_NE(viewer->code_view(), nullptr);
    EXPECT_TRUE(viewer->code_view()->isVisible());
    // Read from what is on screen, right after the click: nothing was waited for.
    EXPECT_EQ(decode_qr(viewer->grab().toImage()), kTypedLine);
    // Nothing was fetched: the web engine was not even started.
    EXPECT_EQ(viewer->page_view(), nullptr);
    EXPECT_TRUE(viewer->requested_address().isEmpty());

    click(control::按钮3你好);
    EXPECT_TRUE(is_seen(control::编辑框0));
    EXPECT_TRUE(is_shown_flag(control::超文本浏览框1));
}

TEST_F(Links, QrCodeIsCrispWholePixelsPerModule)
{
    start();
    set_content(control::编辑框1, "http://");
    click(control::按钮1);
    const QImage shown = window()
                             .viewer(control::超文本浏览框1)
                             ->grab()
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    // Only black and white: no smoothing anywhere.
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb pixel = shown.pixel(x, y);
            ASSERT_TRUE(pixel == qRgb(0, 0, 0) || pixel == qRgb(255, 255, 255)) << x << "," << y;
        }
}

TEST_F(Links, ATooLongTextShowsTheNoticeInsteadOfACode)
{
    start();
    set_content(control::编辑框1, Text(3000, 'x'));
    click(control::按钮1);
    EXPECT_TRUE(is_seen(control::编辑框0));
    EXPECT_FALSE(is_shown_flag(control::超文本浏览框1));
    EXPECT_EQ(content(control::编辑框0),
              gbk("亲，文字太长了，生成不了二维码。\r\n\r\n二维码最多能放下约2900个英文字母或数字，"
                  "或约980个汉字。请删减文字后再点“生成二维码”。"));
}

TEST_F(Links, TheShownCodeIsCopiedAsAPngImageByItsMenuAndByCtrlC)
{
    QrCodeView* code = show_code_of(*this, kTypedText);
    ASSERT_NE(code, nullptr);

    // Right-click, then 复制图片 in the menu that opens.
    QStringList captions;
    when_modal_opens([&captions](QWidget* up) {
        auto* menu = qobject_cast<QMenu*>(up);
        if (!menu)
            return;
        for (QAction* action : menu->actions())
            captions << action->text();
        menu->actions().constFirst()->trigger();
        menu->close();
    });
    QContextMenuEvent right_click(QContextMenuEvent::Mouse, code->rect().center(),
                                  code->mapToGlobal(code->rect().center()));
    QApplication::sendEvent(code, &right_click);
    EXPECT_EQ(captions, (QStringList{QStringLiteral("复制图片"), QStringLiteral("另存为…")}));
    std::string png = read_x_clipboard("image/png");
    EXPECT_EQ(decode_qr_png(QByteArray::fromStdString(png)), to_desktop(kTypedText));

    // Another client takes the clipboard; a click and Ctrl+C copy the code again.
    set_x_clipboard("other");
    QTest::mouseClick(code, Qt::LeftButton);
    ASSERT_TRUE(code->hasFocus());
    QTest::keyClick(code, Qt::Key_C, Qt::ControlModifier);
    process_events(50);
    png = read_x_clipboard("image/png");
    EXPECT_EQ(decode_qr_png(QByteArray::fromStdString(png)), to_desktop(kTypedText));
}

TEST_F(Links, TheShownCodeIsSavedAsAPngFileWhereTheUserSays)
{
    QrCodeView* code = show_code_of(*this, kTypedText);
    ASSERT_NE(code, nullptr);

    const std::string path = folder().file("收款码"); // the dialog adds ".png"
    when_modal_opens([&path](QWidget* up) {
        auto* dialog = qobject_cast<QFileDialog*>(up);
        if (!dialog)
            return;
        dialog->selectFile(QString::fromStdString(path));
        static_cast<QDialog*>(dialog)->accept(); // as its Save button does
    });
    code->save_image_as();
    QFile saved(QString::fromStdString(path + ".png"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(decode_qr_png(saved.readAll()), to_desktop(kTypedText));

    // A place that cannot be written: nothing is written, and no crash.
    EXPECT_FALSE(
        save_png(code->image(), QString::fromStdString(folder().file("no-such-folder/x.png"))));
    EXPECT_FALSE(std::filesystem::exists(folder().file("no-such-folder")));
}

TEST_F(Links, GroupPagesTakeThePlaceOfTheShownCode)
{
    start();
    set_content(control::编辑框1, "x");
    click(control::按钮1);
    click(control::按钮22);
    HtmlViewer* viewer = window().viewer(control::超文本浏览框1);
    EXPECT_FALSE(viewer->code_view()->isVisible());
    EXPECT_FALSE(viewer->requested_address().isEmpty());
    EXPECT_TRUE(is_seen(control::超文本浏览框1));
}
