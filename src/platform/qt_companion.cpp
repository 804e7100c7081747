#include "platform/qt_companion.hpp"

#include <QApplication>
#include <cstdio>

#include "companion/companion_texts.hpp"
#include "platform/qt_main_window.hpp"
#include "platform/qt_picker_window.hpp"
#include "platform/qt_program.hpp"
#include "platform/qt_session_instance.hpp"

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

} // namespace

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
    // window still ends the program, as it always has.
    QApplication::setQuitOnLastWindowClosed(false);
    // Started for the picker, the program runs hidden.
    const bool pick = request == companion::StartRequest::Pick;
    std::unique_ptr<PickerWindow> picker;
    return run_program(program_directory, !pick, [&](Program& program) {
        QObject::connect(&program.window(), &MainWindow::closing, qApp, &QCoreApplication::quit,
                         Qt::QueuedConnection);
        picker = std::make_unique<PickerWindow>(program.host(), program.library());
        QObject::connect(picker.get(), &PickerWindow::picked, picker.get(),
                         [&picker] { picker->show_copied_note(); });
        QObject::connect(&session, &SessionInstance::requested, &program.window(),
                         [&](const companion::InstanceMessage& message) {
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
