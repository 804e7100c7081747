#include "platform/qt_picker_paste.hpp"

#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <memory>
#include <utility>

#include "platform/qt_picker_window.hpp"

namespace {

void paste_or_say(PickerWindow& picker, const std::function<bool()>& paste)
{
    if (!paste())
        picker.show_copied_note();
}

} // namespace

void paste_after_each_pick(PickerWindow& picker, std::function<bool()> paste)
{
    QObject::connect(&picker, &PickerWindow::picked, &picker, [&picker, paste = std::move(paste)] {
        const QWindow* own = picker.windowHandle();
        if (QGuiApplication::focusWindow() != own) {
            paste_or_say(picker, paste);
            return;
        }
        // One wait per pick: it ends with the keyboard's return or the bound.
        auto* wait = new QObject(&picker);
        auto settled = std::make_shared<bool>(false);
        QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, wait,
                         [&picker, paste, own, wait, settled](QWindow* now) {
                             if (now == own || *settled)
                                 return;
                             *settled = true;
                             paste_or_say(picker, paste);
                             wait->deleteLater();
                         });
        QTimer::singleShot(kFocusBackMs, wait, [&picker, wait, settled] {
            if (*settled)
                return;
            *settled = true;
            picker.show_copied_note();
            wait->deleteLater();
        });
    });
}
