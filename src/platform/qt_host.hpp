#pragma once
// HostServices for the running program: the controls of the main window, the
// X clipboard, the desktop's open command and a Qt message box. Settings are
// saved on a thread of their own, in order, and each outcome comes back to
// the window's thread; the rest of the settings file, the network and
// character sets come from HostServices itself.
#include "host/host_services.hpp"
#include "host/ordered_ini_writes.hpp"

class MainWindow;

class QtHost : public HostServices {
public:
    QtHost(MainWindow& window, Text program_directory);

    Text get_content(ControlName control) override;
    void set_content(ControlName control, const Text& text) override;
    void set_visible(ControlName control, bool visible) override;
    void set_viewer_address(ControlName viewer, const Text& address) override;
    bool show_qr_code(ControlName viewer, const Text& text) override;

    bool set_clipboard_text(const Text& text) override;
    Text get_clipboard_text() override;
    bool open_url(const Text& address) override;
    MessageAnswer message_box(const Text& text, MessageButtons buttons,
                              const Text& caption) override;
    [[noreturn]] void exit_program(int code) override;

    Text program_directory() override;
    void ini_write_in_order(const Text& file, const std::vector<IniEntry>& entries,
                            const std::function<void(bool written)>& done) override;
    void write_in_order(const std::function<void()>& write,
                        const std::function<void()>& done) override;
    void finish_ini_writes() override;

private:
    MainWindow& window_;
    Text directory_;
    OrderedIniWrites writes_; // goes first: every save asked for is done
};
