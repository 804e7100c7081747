#pragma once
// The main window, built from the window description: a fixed-size top-level
// window with the tab control on the left and the big text box on the right.
// Push buttons, labels and hyperlinks run the handler registered for their
// name; hyperlinks open their own address first.
#include <QWidget>
#include <map>
#include <string>
#include <string_view>

#include "window/handler_registry.hpp"

class TabControl;
class LazyWebView;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    // Builds every control, still invisible. Handlers run only once a host
    // is bound.
    explicit MainWindow(const HandlerRegistry& handlers);
    ~MainWindow() override;

    // The host through which handlers and hyperlinks reach the desktop.
    void bind(HostServices& host);
    // Runs once, when the window is about to be destroyed (closed).
    void set_destroying_handler(Handler handler);

    // Shows the window centred on the screen with the first page in front.
    void show_centred();

    // The widget of a control (or tab page) by name; null for an unknown name.
    QWidget* control(std::string_view name) const;
    LazyWebView* viewer(std::string_view name) const;
    TabControl* tab_control() const { return tabs_; }
    // Brings the page holding the control to the front; false when the
    // control does not lie on a tab page.
    bool select_page_of(std::string_view name);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void build();
    void connect_events(QWidget* widget, const std::string& name, const std::string& address);
    void run_handler(const std::string& name);
    void open_address(const std::string& address);
    void fit_outer_size(const QMargins& frame);
    void centre();
    void load_viewer_pages();

    const HandlerRegistry& handlers_;
    HostServices* host_ = nullptr;
    Handler destroying_;
    bool destroyed_ = false;
    bool fitted_to_frame_ = false;
    TabControl* tabs_ = nullptr;
    std::map<std::string, QWidget*, std::less<>> controls_;
};
