#pragma once
// The tray icon of the program that keeps running beside the chat (the
// desktop's StatusNotifierItem host, or the X tray, through Qt) and its menu:
// 显示窗口, 话术库, 素材库, 开机时启动, 关闭窗口时留在托盘 and 退出. Where the desktop
// shows no tray there is none, and closing the window ends the program as
// it always has.
#include <QObject>
#include <functional>
#include <memory>

class HostServices;
class QAction;
class QMenu;
class QSystemTrayIcon;
class QWidget;

class Tray : public QObject {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> show_window;
        std::function<void()> open_library;
        std::function<void()> open_material;
        std::function<void()> quit;
    };
    // `window` owns the boxes the tray shows; `program_path` is what the
    // autostart entry starts.
    Tray(HostServices& host, QWidget& window, QString program_path, const Actions& actions);
    ~Tray() override;
    Tray(const Tray&) = delete;
    Tray& operator=(const Tray&) = delete;

    // Whether the desktop shows a tray now.
    static bool available();
    // Whether closing the window hides it and leaves the program in the tray
    // (配置.ini [托盘] 关闭窗口时留在托盘=1).
    bool stays_on_close() const;

    // Tells the seller which key opens the picker, in the tray's own
    // message, and keeps it in the icon's tooltip.
    void tell_picker_key(const QString& line);

    QMenu& menu() { return *menu_; }

private:
    void set_starts_with_session(bool starts);
    void set_stays_on_close(bool stays);

    HostServices& host_;
    QWidget& window_;
    QString program_path_;
    std::unique_ptr<QMenu> menu_;
    QSystemTrayIcon* icon_ = nullptr;
    QAction* starts_with_session_ = nullptr;
    QAction* stays_on_close_ = nullptr;
};
