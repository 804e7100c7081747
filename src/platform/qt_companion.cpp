#include "platform/qt_companion.hpp"

#include <QApplication>
#include <cstdio>
#include <optional>

#include "companion/companion_texts.hpp"
#include "companion/hotkey.hpp"
#include "host/charset.hpp"
#include "platform/qt_desktop_text.hpp"
#include "platform/qt_main_window.hpp"
#include "platform/qt_picker_window.hpp"
#include "platform/qt_program.hpp"
#include "platform/qt_reply_library.hpp"
#include "platform/qt_session_instance.hpp"
#include "platform/qt_tray.hpp"
#include "platform/qt_warning_box.hpp"
#include "platform/qt_x11_keys.hpp"
#include "settings/settings.hpp"

namespace {

// The token the desktop gave this start to hand the focus on with: Wayland's
// activation token, or X's startup notification id.
std::string activation_token()
{
    const QByteArray wayland = qgetenv("XDG_ACTIVATION_TOKEN");
    return (wayland.isEmpty() ? qgetenv("DESKTOP_STARTUP_ID") : wayland).toStdString();
}

void hand_token_to_qt(const std::string& token)
{
    // Qt's Wayland binding activates a window with the token it finds here.
    if (!token.empty() && QGuiApplication::platformName() == QLatin1String("wayland"))
        qputenv("XDG_ACTIVATION_TOKEN", QByteArray::fromStdString(token));
}

void bring_to_front(MainWindow& window, const std::string& token)
{
    hand_token_to_qt(token);
    if (!window.isVisible())
        window.show_centred();
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.raise();
    window.activateWindow();
}

// The picker's key as 配置.ini has it ([话术选择框] 快捷键; Ctrl+Alt+K when
// unset), grabbed on X. A key that cannot be had is said plainly.
void grab_picker_key(X11Keys& keys, HostServices& host, QWidget& window)
{
    using namespace companion;
    Text written = host.ini_read(SettingsPath(host), gbk(kPickerSection), gbk(kHotkeyKey));
    if (written.empty())
        written = kDefaultHotkey;
    const std::optional<Hotkey> hotkey = read_hotkey(written);
    const X11Keys::Grab grab = hotkey ? keys.grab(*hotkey) : X11Keys::Grab::NoSuchKey;
    if (grab == X11Keys::Grab::Done)
        return;
    const QString shown =
        hotkey ? QString::fromStdString(hotkey_text(*hotkey)) : to_desktop_text(written);
    // The program runs on while it shows, and --pick still opens the picker.
    show_warning_box(
        window,
        ui_text(kHotkeyTakenBefore) + shown +
            ui_text(grab == X11Keys::Grab::Taken ? kHotkeyTakenAfter : kHotkeyUnknownAfter),
        false);
}

} // namespace

std::unique_ptr<Tray> make_tray(Program& program)
{
    if (!Tray::available())
        return nullptr;
    MainWindow& window = program.window();
    auto tray =
        std::make_unique<Tray>(program.host(), window, QCoreApplication::applicationFilePath(),
                               Tray::Actions{[&window] { bring_to_front(window, {}); },
                                             [&program] { program.reply_library().open_library(); },
                                             [&program] { program.end(); }});
    window.set_close_hides([stays = tray.get()] { return stays->stays_on_close(); });
    // Hidden in the tray, the program keeps what closing would have saved.
    QObject::connect(&window, &MainWindow::hidden_by_close, &window,
                     [&program] { program.save_before_session_ends(); });
    return tray;
}

int run_companion(const Text& program_directory, companion::StartRequest request)
{
    SessionInstance session;
    switch (session.claim({request, activation_token()})) {
    case SessionInstance::Claim::Forwarded: return 0;
    case SessionInstance::Claim::NoAnswer:
        std::fprintf(stderr, "%s\n", companion::kNoAnswerMessage.data());
        return 1;
    case SessionInstance::Claim::First: break;
    }
    // The window may be hidden while the program runs on; closing the
    // window ends the program, as it always has, unless the seller chose to
    // keep it in the tray.
    QApplication::setQuitOnLastWindowClosed(false);
    // Started for the picker or at log-in, the program runs hidden.
    const bool pick = request == companion::StartRequest::Pick;
    const bool hidden = pick || request == companion::StartRequest::Hidden;
    std::unique_ptr<PickerWindow> picker;
    std::unique_ptr<Tray> tray;
    const std::unique_ptr<X11Keys> keys = X11Keys::make();
    return run_program(program_directory, !hidden, [&](Program& program) {
        QObject::connect(&program.window(), &MainWindow::closing, qApp, &QCoreApplication::quit,
                         Qt::QueuedConnection);
        tray = make_tray(program);
        picker = std::make_unique<PickerWindow>(program.host(), program.library());
        // Pasted into the window with the focus, the chat, where something
        // may type for the program; else the seller pastes it.
        QObject::connect(picker.get(), &PickerWindow::picked, picker.get(), [&] {
            if (!keys || !keys->paste())
                picker->show_copied_note();
        });
        if (keys) {
            QObject::connect(keys.get(), &X11Keys::pressed, picker.get(), [&] { picker->open(); });
            grab_picker_key(*keys, program.host(), program.window());
        }
        QObject::connect(&session, &SessionInstance::requested, &program.window(),
                         [&](const companion::InstanceMessage& message) {
                             if (message.request == companion::StartRequest::Hidden)
                                 return; // already running: nothing to start
                             if (message.request != companion::StartRequest::Pick) {
                                 bring_to_front(program.window(), message.activation_token);
                                 return;
                             }
                             hand_token_to_qt(message.activation_token);
                             picker->open();
                         });
        if (pick)
            picker->open();
    });
}
