#pragma once
// The web engine is costly to load and to start, and most sessions never need
// it, so it lives in a module of its own (libtoolbox_webview.so in the
// program's folder) that is loaded the first time a viewer shows a page.
// The program itself links nothing of it.
#include <QObject>
#include <QUrl>
#include <QWidget>
#include <functional>

// What the module offers: web views that run silently (no script dialogs,
// no console output). A link that asks for a window of its own is handed to
// `open_externally` when it leads to an http: or https: address; no other
// scheme (mailto:, file:, smb:, ...) ever leaves the view.
class WebViewModule {
public:
    using OpenExternally = std::function<void(const QUrl& address)>;

    virtual ~WebViewModule() = default;
    // A new view, child of parent, still empty.
    virtual QWidget* make_view(QWidget* parent, OpenExternally open_externally) = 0;
    // The view (made by make_view) starts loading the address.
    virtual void load(QWidget* view, const QUrl& address) = 0;
};

#define ToolboxWebViewModule_iid "example.talvano.toolbox.WebViewModule/1"
Q_DECLARE_INTERFACE(WebViewModule, ToolboxWebViewModule_iid)

// The file name of the module, looked for in the program's folder.
inline constexpr char kWebViewModuleFile[] = "libtoolbox_webview.so";

// The module, loaded on the first call; null when it cannot be loaded (then
// the viewers stay empty). Needs a QApplication.
WebViewModule* web_view_module();
