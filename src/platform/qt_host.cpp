#include "platform/qt_host.hpp"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "host/charset.hpp"
#include "host/detached_launch.hpp"
#include "platform/qt_desktop_text.hpp"
#include "host/qr_matrix.hpp"
#include "platform/qt_controls.hpp"
#include "platform/qt_html_viewer.hpp"
#include "platform/qt_main_window.hpp"

QtHost::QtHost(MainWindow& window, Text program_directory)
    : window_(window), directory_(std::move(program_directory))
{
}

Text QtHost::get_content(ControlName control)
{
    const QWidget* widget = window_.control(control);
    return widget ? from_desktop_text(control_text(widget)) : Text{};
}

void QtHost::set_content(ControlName control, const Text& text)
{
    if (QWidget* widget = window_.control(control))
        set_control_text(widget, to_desktop_text(text));
}

void QtHost::set_visible(ControlName control, bool visible)
{
    if (QWidget* widget = window_.control(control))
        widget->setVisible(visible);
}

void QtHost::set_viewer_address(ControlName viewer, const Text& address)
{
    // The address is GBK: a Chinese part goes out as UTF-8, percent-encoded.
    if (HtmlViewer* view = window_.viewer(viewer))
        view->navigate(QUrl::fromUserInput(QString::fromStdString(to_desktop(address))));
}

bool QtHost::show_qr_code(ControlName viewer, const Text& text)
{
    std::optional<QrMatrix> code = encode_qr(to_desktop(text));
    if (!code)
        return false;
    if (HtmlViewer* view = window_.viewer(viewer))
        view->show_code(std::move(*code));
    return true;
}

bool QtHost::set_clipboard_text(const Text& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    clipboard->setText(to_desktop_text(text), QClipboard::Clipboard);
    return true;
}

Text QtHost::get_clipboard_text()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
    if (!data || !data->hasText())
        return {};
    return from_desktop_text(data->text());
}

bool QtHost::open_url(const Text& address)
{
    if (address.empty())
        return false;
    // One argument, no shell: the address cannot be taken for a command.
    return open_with_desktop(to_desktop(address));
}

// The one button of an OK box, in the program's language.
constexpr const char* kOkCaption = "确定";

MessageAnswer QtHost::message_box(const Text& text, MessageButtons buttons, const Text& caption)
{
    const bool ok_only = buttons == MessageButtons::Ok;
    QMessageBox box(QMessageBox::NoIcon, to_desktop_text(caption), to_desktop_text(text),
                    ok_only ? QMessageBox::Ok : QMessageBox::Yes | QMessageBox::No, nullptr);
    box.setWindowModality(Qt::ApplicationModal);
    // The text comes partly from the network: never markup, links or pictures.
    box.setTextFormat(Qt::PlainText);
    if (ok_only) {
        box.button(QMessageBox::Ok)->setText(ui_text(kOkCaption));
        box.exec();
        return MessageAnswer::Ok;
    }
    box.setDefaultButton(buttons == MessageButtons::YesNoDefaultNo ? QMessageBox::No
                                                                   : QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

void QtHost::exit_program(int code)
{
    writes_.wait_until_done();
    std::fflush(nullptr);
    std::_Exit(code);
}

Text QtHost::program_directory()
{
    return directory_;
}

void QtHost::ini_write_in_order(const Text& file, const std::vector<IniEntry>& entries,
                                const std::function<void(bool written)>& done)
{
    writes_.write(file, entries, [window = &window_, done](bool written) {
        QMetaObject::invokeMethod(
            window, [done, written] { done(written); }, Qt::QueuedConnection);
    });
}

void QtHost::write_in_order(const std::function<void()>& write, const std::function<void()>& done)
{
    writes_.run([window = &window_, write, done] {
        write();
        QMetaObject::invokeMethod(window, done, Qt::QueuedConnection);
    });
}

void QtHost::finish_ini_writes()
{
    writes_.wait_until_done();
    // The outcomes are waiting in the window's queue: they are told now.
    QCoreApplication::sendPostedEvents(&window_, QEvent::MetaCall);
}
