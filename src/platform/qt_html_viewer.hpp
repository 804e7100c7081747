#pragma once
// The HTML viewer of the window description. It holds its place with no web
// engine behind it: the engine (a module of its own) is loaded the first
// time the viewer has a page to show, and a QR code is drawn without it.
#include <QUrl>
#include <QWidget>

#include "host/qr_matrix.hpp"

class QrCodeView;

class HtmlViewer : public QWidget {
    Q_OBJECT
public:
    explicit HtmlViewer(QWidget* parent);

    // The page to load when the viewer is first seen, unless it has been
    // given a page or a code before.
    void set_start_address(const QUrl& address);
    // Starts loading the address; the page takes the place of a shown code.
    void navigate(const QUrl& address);
    // Shows the code in place of the page.
    void show_code(QrMatrix matrix);

    // The last address asked for; empty before the first navigation.
    QUrl requested_address() const { return requested_; }
    // The web view; null before the first page, or when the web engine's
    // module cannot be loaded (the viewer then stays empty).
    QWidget* page_view() const { return page_; }
    // The code's view; null before the first code.
    QrCodeView* code_view() const { return code_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Makes the web view the first time; null when the module is missing.
    QWidget* ensure_page();

    QWidget* page_ = nullptr;
    QrCodeView* code_ = nullptr;
    QUrl requested_;
    QUrl start_;
    bool used_ = false; // a page or a code was asked for
};
