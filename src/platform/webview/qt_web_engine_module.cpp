#include "platform/webview/qt_web_engine_module.hpp"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

// Sets the OpenGL context that every context of the application shares.
// Exported by QtGui but declared only in its private headers.
Q_DECL_IMPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace {

bool is_web_address(const QUrl& address)
{
    return address.scheme() == QLatin1String("http") || address.scheme() == QLatin1String("https");
}

// Catches the address of a link that asked for a window of its own, hands it
// on when it is a web address, and goes.
class NewWindowCatcher : public QWebEnginePage {
public:
    NewWindowCatcher(QObject* parent, WebViewModule::OpenExternally open_externally)
        : QWebEnginePage(parent), open_externally_(std::move(open_externally))
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& address, NavigationType, bool) override
    {
        if (is_web_address(address) && open_externally_)
            open_externally_(address);
        deleteLater();
        return false;
    }

private:
    WebViewModule::OpenExternally open_externally_;
};

// The viewer works silently: no script dialogs, no console chatter. Only web
// pages are shown; nothing is ever handed to the desktop from here but the
// web addresses of new-window links.
class SilentPage : public QWebEnginePage {
public:
    SilentPage(QObject* parent, WebViewModule::OpenExternally open_externally)
        : QWebEnginePage(parent), open_externally_(std::move(open_externally))
    {
        // Otherwise a click on mailto:, smb: or a custom scheme goes to the
        // desktop's open command.
        settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    }

protected:
    bool acceptNavigationRequest(const QUrl& address, NavigationType, bool main_frame) override
    {
        // Frames inside a page load what the page asks for; the page itself
        // is always a web page.
        return !main_frame || is_web_address(address);
    }
    QWebEnginePage* createWindow(WebWindowType) override
    {
        return new NewWindowCatcher(this, open_externally_);
    }
    void javaScriptAlert(const QUrl&, const QString&) override {}
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override
    {
        return false;
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override
    {
    }

private:
    WebViewModule::OpenExternally open_externally_;
};

} // namespace

QWidget* WebEngineModule::make_view(QWidget* parent, OpenExternally open_externally)
{
    // The program sets up no OpenGL before a view is needed: the context the
    // engine's views share is made here, before the first view.
    if (!QOpenGLContext::globalShareContext()) {
        auto* shared = new QOpenGLContext(QCoreApplication::instance());
        shared->create();
        qt_gl_set_global_share_context(shared);
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    }
    auto* view = new QWebEngineView(parent);
    view->setPage(new SilentPage(view, std::move(open_externally)));
    return view;
}

void WebEngineModule::load(QWidget* view, const QUrl& address)
{
    if (auto* web_view = qobject_cast<QWebEngineView*>(view))
        web_view->setUrl(address);
}
