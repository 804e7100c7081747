#pragma once
// The main window, built from the window description: a fixed-size top-level
// window with the tab control on the left and the big text box on the right.
// It knows no handler: pressing a push button, label or hyperlink is
// reported by the control's name, and closing by a signal of its own.
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <string_view>

class TabControl;
class HtmlViewer;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    // Builds every control, still invisible.
    MainWindow();
    ~MainWindow() override;

    // Shows the window centred on the screen with the first page in front.
    void show_centred();

    // The widget of a control (or tab page) by name; null for an unknown name.
    QWidget* control(std::string_view name) const;
    HtmlViewer* viewer(std::string_view name) const;
    TabControl* tab_control() const { return tabs_; }
    // Brings the page holding the control to the front; false when the
    // control does not lie on a tab page.
    bool select_page_of(std::string_view name);
    // Asked when the seller closes the window (its close box, the window
    // manager): true hides it and the program runs on (in the tray). Closing
    // by the program itself (退出, logout) always closes.
    void set_close_hides(std::function<bool()> hides) { close_hides_ = std::move(hides); }

signals:
    // A push button, label or hyperlink was pressed.
    void control_activated(const std::string& name);
    // The window is about to be destroyed; emitted once.
    void closing();
    // The seller closed the window and it was hidden instead (set_close_hides).
    void hidden_by_close();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void connect_events(QWidget* widget, const std::string& name);
    void order_tab_chain();
    void add_page_keys();
    void add_menu_key();
    // Brings the page `step` tabs on to the front, round the row of tabs.
    void turn_page(int step);
    // Client size for the described outer size with this frame around it.
    void fit_outer_size(const QMarginsF& frame);
    // Controls that reach the bottom edge end where the client area ends.
    void fit_to_bottom_edge();
    // Once the window manager's frame is known: fits to it and centres.
    void fit_to_frame();
    void centre();

    std::function<bool()> close_hides_;
    bool destroyed_ = false;
    bool fitted_to_frame_ = false;
    TabControl* tabs_ = nullptr;
    std::map<std::string, QWidget*, std::less<>> controls_;
};
