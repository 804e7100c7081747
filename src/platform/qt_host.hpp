#pragma once
// HostServices for the running program: the controls of the main window, the
// X clipboard, the desktop's open command and a Qt message box. The settings
// file, the network and character sets come from HostServices itself.
#include "host/host_services.hpp"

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
    void open_url(const Text& address) override;
    int message_box(const Text& text, int buttons, const Text& caption) override;
    void sleep_ms(int milliseconds) override;
    [[noreturn]] void exit_program(int code) override;

    Text program_directory() override;

private:
    MainWindow& window_;
    Text directory_;
};
