#pragma once
// The web view module: Qt WebEngine behind the WebViewModule interface. It is
// built as a plugin of its own so that the program loads the engine only
// when a viewer first shows a page.
#include <QtPlugin>

#include "platform/qt_web_view_module.hpp"

class WebEngineModule : public QObject, public WebViewModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ToolboxWebViewModule_iid)
    Q_INTERFACES(WebViewModule)

public:
    QWidget* make_view(QWidget* parent, OpenExternally open_externally) override;
    void load(QWidget* view, const QUrl& address) override;
};
