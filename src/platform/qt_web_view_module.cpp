#include "platform/qt_web_view_module.hpp"

#include <QCoreApplication>
#include <QPluginLoader>

WebViewModule* web_view_module()
{
    static WebViewModule* const module = [] {
        QPluginLoader loader(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                             QLatin1String(kWebViewModuleFile));
        return qobject_cast<WebViewModule*>(loader.instance());
    }();
    return module;
}
