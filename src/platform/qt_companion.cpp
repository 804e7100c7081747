#include "platform/qt_companion.hpp"

#include <QApplication>
#include <QDBusConnection>
#include <cstdio>
#include <optional>
#include <utility>

#include "companion/bound_key_note.hpp"
#include "companion/companion_texts.hpp"
#include "companion/hotkey.hpp"
#include "host/charset.hpp"
#include "host/freed_memory.hpp"
#include "platform/qt_desktop_text.hpp"
#include "platform/qt_first_paint.hpp"
#include "platform/qt_global_shortcuts_portal.hpp"
#include "platform/qt_main_window.hpp"
#include "platform/qt_material_window.hpp"
#include "platform/qt_picker_paste.hpp"
#include "platform/qt_picker_window.hpp"
#include "platform/qt_program.hpp"
#include "platform/qt_remote_desktop_portal.hpp"
#include "platform/qt_reply_library.hpp"
#include "platform/qt_session_instance.hpp"
#include "platform/qt_team_fetching.hpp"
#include "platform/qt_tray.hpp"
#include "platform/qt_warning_box.hpp"
#include "platform/qt_x11_focus_return.hpp"
#include "platform/qt_x11_keys.hpp"
#include "settings/settings.hpp"

namespace {

// How long the desktop's portals may take over each answer, a dialog in
// which the seller decides included; the program never waits for them.
constexpr int kPortalPatienceMs = 120000;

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
// unset).
Text written_picker_key(HostServices& host)
{
    using namespace companion;
    const Text written = host.ini_read(SettingsPath(host), gbk(kPickerSection), gbk(kHotkeyKey));
    return written.empty() ? Text(kDefaultHotkey) : written;
}

// Says plainly that the picker's key cannot be had: taken by another
// program, or not a key. The program runs on while it shows, and --pick
// still opens the picker.
void say_key_unusable(QWidget& window, const Text& written, bool taken)
{
    using namespace companion;
    const std::optional<Hotkey> hotkey = read_hotkey(written);
    const QString shown =
        hotkey ? QString::fromStdString(hotkey_text(*hotkey)) : to_desktop_text(written);
    show_warning_box(window,
                     ui_text(kHotkeyTakenBefore) + shown +
                         ui_text(taken ? kHotkeyTakenAfter : kHotkeyUnknownAfter),
                     false);
}

// The picker's key grabbed on X.
void grab_picker_key(X11Keys& keys, HostServices& host, QWidget& window)
{
    const Text written = written_picker_key(host);
    const std::optional<companion::Hotkey> hotkey = companion::read_hotkey(written);
    const X11Keys::Grab grab = hotkey ? keys.grab(*hotkey) : X11Keys::Grab::NoSuchKey;
    if (grab != X11Keys::Grab::Done)
        say_key_unusable(window, written, grab == X11Keys::Grab::Taken);
}

// The picker's key bound by the desktop's portal on Wayland, the seller's key
// offered as the preferred one; a key that is not one is said, and the
// desktop is left to choose.
std::unique_ptr<GlobalShortcutsPortal> bind_picker_key(HostServices& host, QWidget& window)
{
    const Text written = written_picker_key(host);
    const std::optional<companion::Hotkey> hotkey = companion::read_hotkey(written);
    if (!hotkey)
        say_key_unusable(window, written, false);
    return std::make_unique<GlobalShortcutsPortal>(
        QDBusConnection::sessionBus(),
        hotkey ? QString::fromStdString(companion::portal_trigger(*hotkey)) : QString(),
        kPortalPatienceMs);
}

// Hidden, the program may wait in the tray for hours: what reading the
// library, making the picker ready and a pick freed goes back to the system
// once the picker rests, and so does what the window freed when it is hidden
// by its close box, and what a team's fetch freed (a new pack, its posts'
// photos) once the round is taken. While the window shows, the heap keeps
// what it freed for the window's next press (the journal's large buffers).
void give_back_memory_while_hidden(MainWindow& window, PickerWindow& picker,
                                   TeamFetching& team_fetching)
{
    const auto give_back = [&window] {
        if (!window.isVisible())
            give_back_freed_memory();
    };
    // Queued: after whatever else the same turn of the event loop frees.
    for (const auto signal : {&PickerWindow::resting, &PickerWindow::dismissed})
        QObject::connect(&picker, signal, &picker, give_back, Qt::QueuedConnection);
    QObject::connect(&window, &MainWindow::hidden_by_close, &picker, give_back,
                     Qt::QueuedConnection);
    QObject::connect(&team_fetching, &TeamFetching::told_changed, &picker, give_back,
                     Qt::QueuedConnection);
}

// What the seller must learn of the key the desktop bound: nothing when it
// is the one offered.
std::optional<QString> bound_key_note(HostServices& host, const GlobalShortcutsPortal& shortcuts)
{
    const std::optional<Text> note =
        companion::bound_key_note(companion::read_hotkey(written_picker_key(host)),
                                  from_desktop_text(shortcuts.trigger_described()));
    return note ? std::optional(to_desktop_text(*note)) : std::nullopt;
}

} // namespace

std::unique_ptr<Tray> make_tray(Program& program)
{
    if (!Tray::available())
        return nullptr;
    MainWindow& window = program.window();
    auto tray = std::make_unique<Tray>(
        program.host(), window, QCoreApplication::applicationFilePath(),
        Tray::Actions{[&window] { bring_to_front(window, {}); },
                      [&program] { program.reply_library().open_library(); },
                      [&program] { program.material_window().open_material(); },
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
    const std::unique_ptr<X11FocusReturn> focus = X11FocusReturn::make();
    const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    std::unique_ptr<GlobalShortcutsPortal> shortcuts;
    std::unique_ptr<RemoteDesktopPortal> typist;
    bool started = false;
    std::optional<QString> bound_key_line;
    return run_program(program_directory, !hidden, [&](Program& program) {
        QObject::connect(&program.window(), &MainWindow::closing, qApp, &QCoreApplication::quit,
                         Qt::QueuedConnection);
        picker = std::make_unique<PickerWindow>(program.host(), program.library());
        give_back_memory_while_hidden(program.window(), *picker, program.team_fetching());
        // Which key the desktop bound for the picker, told once the program
        // is on screen: in the tray, which keeps it in its tooltip, or else in
        // a box that waits for nobody.
        const auto tell_bound_key = [&] {
            if (!started || !bound_key_line)
                return;
            const QString line = *std::exchange(bound_key_line, std::nullopt);
            if (tray)
                tray->tell_picker_key(line);
            else
                show_warning_box(program.window(), line, false);
        };
        // Whether the desktop shows a tray may be a question on the session
        // bus, and the picker made ready for its first key takes a few
        // milliseconds: both wait until the window is on screen.
        const auto after_start = [&, tell_bound_key] {
            tray = make_tray(program);
            picker->prepare();
            started = true;
            tell_bound_key();
        };
        if (hidden)
            after_start();
        else
            after_first_paint(program.window(), after_start);
        // On X the window the reply goes to is the one active as the
        // picker is asked for; `time` is the key's X time, 0 for a request.
        const auto open_picker = [&](std::uint32_t time) {
            if (focus)
                focus->note(time);
            picker->open();
        };
        if (keys && focus) {
            // Typed only once the chat is active again and has the keyboard:
            // the focus may have fallen elsewhere as the picker closed. A
            // chat closed meanwhile gets nothing, nor whatever took its place.
            QObject::connect(picker.get(), &PickerWindow::picked, picker.get(), [&] {
                focus->give_back(kFocusBackMs, [&](bool back) {
                    if (!back || !keys->paste())
                        picker->show_copied_note();
                });
            });
            QObject::connect(keys.get(), &X11Keys::pressed, picker.get(), open_picker);
            grab_picker_key(*keys, program.host(), program.window());
        } else {
            // Elsewhere the desktop types for the program where its portal
            // lets it, once the chat has the keyboard back; else the seller
            // pastes.
            if (wayland) {
                typist = std::make_unique<RemoteDesktopPortal>(
                    program.host(), QDBusConnection::sessionBus(), kPortalPatienceMs);
                shortcuts = bind_picker_key(program.host(), program.window());
                QObject::connect(shortcuts.get(), &GlobalShortcutsPortal::state_changed,
                                 picker.get(),
                                 [&, tell_bound_key](GlobalShortcutsPortal::State state) {
                                     if (state != GlobalShortcutsPortal::State::Bound)
                                         return;
                                     bound_key_line = bound_key_note(program.host(), *shortcuts);
                                     tell_bound_key();
                                 });
                QObject::connect(shortcuts.get(), &GlobalShortcutsPortal::activated, picker.get(),
                                 [&](const QString& token) {
                                     hand_token_to_qt(token.toStdString());
                                     picker->open();
                                 });
            }
            paste_after_each_pick(*picker, [&] { return typist && typist->paste(); });
        }
        QObject::connect(&session, &SessionInstance::requested, &program.window(),
                         [&, open_picker](const companion::InstanceMessage& message) {
                             if (message.request == companion::StartRequest::Hidden)
                                 return; // already running: nothing to start
                             if (message.request != companion::StartRequest::Pick) {
                                 bring_to_front(program.window(), message.activation_token);
                                 return;
                             }
                             hand_token_to_qt(message.activation_token);
                             open_picker(0);
                         });
        if (pick)
            open_picker(0);
    });
}
