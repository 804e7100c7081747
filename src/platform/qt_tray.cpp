#include "platform/qt_tray.hpp"

#include <QFile>
#include <QMenu>
#include <QSystemTrayIcon>

#include "companion/autostart.hpp"
#include "companion/companion_texts.hpp"
#include "host/charset.hpp"
#include "host/host_services.hpp"
#include "platform/qt_desktop_text.hpp"
#include "platform/qt_warning_box.hpp"
#include "settings/settings.hpp"
#include "settings/settings_texts.hpp"

namespace {

constexpr std::string_view kOn = "1";

} // namespace

Tray::Tray(HostServices& host, QWidget& window, QString program_path, const Actions& actions)
    : host_(host), window_(window), program_path_(std::move(program_path)),
      menu_(std::make_unique<QMenu>())
{
    using namespace companion;
    QObject::connect(menu_->addAction(ui_text(kTrayShowWindow)), &QAction::triggered, this,
                     actions.show_window);
    QObject::connect(menu_->addAction(ui_text(kTrayLibrary)), &QAction::triggered, this,
                     actions.open_library);
    QObject::connect(menu_->addAction(ui_text(kTrayMaterial)), &QAction::triggered, this,
                     actions.open_material);
    menu_->addSeparator();
    starts_with_session_ = menu_->addAction(ui_text(kTrayStartWithSession));
    starts_with_session_->setCheckable(true);
    starts_with_session_->setChecked(companion::starts_with_session());
    QObject::connect(starts_with_session_, &QAction::toggled, this,
                     [this](bool starts) { set_starts_with_session(starts); });
    stays_on_close_ = menu_->addAction(ui_text(kTrayStayOnClose));
    stays_on_close_->setCheckable(true);
    stays_on_close_->setChecked(
        host_.ini_read(SettingsPath(host_), gbk(kTraySection), gbk(kStayOnCloseKey)) == kOn);
    QObject::connect(stays_on_close_, &QAction::toggled, this,
                     [this](bool stays) { set_stays_on_close(stays); });
    menu_->addSeparator();
    QObject::connect(menu_->addAction(ui_text(kTrayQuit)), &QAction::triggered, this, actions.quit);

    icon_ = new QSystemTrayIcon(window_.windowIcon(), this);
    icon_->setToolTip(window_.windowTitle());
    icon_->setContextMenu(menu_.get());
    // A click on the icon itself brings the window, as 显示窗口 does.
    QObject::connect(icon_, &QSystemTrayIcon::activated, this,
                     [show = actions.show_window](QSystemTrayIcon::ActivationReason reason) {
                         if (reason == QSystemTrayIcon::Trigger ||
                             reason == QSystemTrayIcon::DoubleClick)
                             show();
                     });
    icon_->show();
}

Tray::~Tray() = default;

void Tray::tell_picker_key(const QString& line)
{
    icon_->setToolTip(window_.windowTitle() + QLatin1Char('\n') + line);
    icon_->showMessage(window_.windowTitle(), line, QSystemTrayIcon::Information);
}

bool Tray::available()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool Tray::stays_on_close() const
{
    return stays_on_close_->isChecked() && available();
}

void Tray::set_starts_with_session(bool starts)
{
    if (companion::set_starts_with_session(starts, QFile::encodeName(program_path_).toStdString()))
        return;
    const QSignalBlocker unchanged(starts_with_session_);
    starts_with_session_->setChecked(!starts);
    // The tray's menu has closed by then: the window holds the box.
    show_warning_box(window_,
                     ui_text(companion::kAutostartFailed) +
                         QFile::decodeName(companion::autostart_entry_path().c_str()),
                     true);
}

void Tray::set_stays_on_close(bool stays)
{
    using namespace companion;
    const Text path = SettingsPath(host_);
    host_.ini_write_in_order(path,
                             {{gbk(kTraySection), gbk(kStayOnCloseKey), gbk(stays ? kOn : "0")}},
                             [this, path](bool written) {
                                 if (!written)
                                     show_warning_box(window_,
                                                      ui_text(settings::kNotSavedBefore) +
                                                          QFile::decodeName(path.c_str()) +
                                                          ui_text(settings::kNotSavedAfter),
                                                      true);
                             });
}
