#include "platform/qt_html_viewer.hpp"

#include "host/detached_launch.hpp"
#include "platform/qt_qr_code_view.hpp"
#include "platform/qt_web_view_module.hpp"

HtmlViewer::HtmlViewer(QWidget* parent) : QWidget(parent)
{
}

void HtmlViewer::set_start_address(const QUrl& address)
{
    start_ = address;
}

QWidget* HtmlViewer::ensure_page()
{
    if (page_)
        return page_;
    WebViewModule* module = web_view_module();
    if (!module)
        return nullptr;
    page_ = module->make_view(this, [](const QUrl& address) {
        open_with_desktop(address.toString(QUrl::FullyEncoded).toStdString());
    });
    page_->setGeometry(rect());
    return page_;
}

void HtmlViewer::navigate(const QUrl& address)
{
    used_ = true;
    requested_ = address;
    if (code_)
        code_->hide();
    if (QWidget* page = ensure_page()) {
        web_view_module()->load(page, address);
        page->show();
    }
}

void HtmlViewer::show_code(QrMatrix matrix)
{
    used_ = true;
    if (!code_) {
        code_ = new QrCodeView(this);
        code_->setGeometry(rect());
    }
    code_->set_code(std::move(matrix));
    if (page_)
        page_->hide();
    code_->show();
}

void HtmlViewer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!used_ && !start_.isEmpty())
        navigate(start_);
}

void HtmlViewer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (QWidget* part : {page_, static_cast<QWidget*>(code_)})
        if (part)
            part->setGeometry(rect());
}
