#pragma once
// A HostServices for handler tests: controls are plain records, the clipboard
// is a string, and every platform call is recorded. The settings file, the
// network and character sets are the real ones (from HostServices), with the
// program directory pointing at a folder the test chooses.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/host_services.hpp"

// Thrown by exit_program so that a test sees the program end.
struct ProgramExit {
    int code;
};

struct MessageBoxCall {
    Text text;
    MessageButtons buttons;
    Text caption;
};

class RecordingHost : public HostServices {
public:
    explicit RecordingHost(Text program_directory = {}) : directory_(std::move(program_directory))
    {
    }

    struct Control {
        Text content;
        bool visible = true;
        Text viewer_address;
        Text viewer_qr_text; // the text whose QR code the viewer shows
    };
    // Controls of the window spring into being when first touched, visible,
    // empty; a name the window does not have throws std::invalid_argument.
    std::map<std::string, Control, std::less<>> controls;
    Text clipboard;
    bool clipboard_available = true; // false: set/get behave as if another program holds it
    int clipboard_writes = 0;
    std::vector<Text> opened; // open_url, in order
    bool open_works = true;   // false: the desktop cannot open addresses
    std::vector<MessageBoxCall> message_boxes;
    MessageAnswer message_box_answer = MessageAnswer::No;
    std::vector<std::string> calls; // every platform call by name, in order

    Text get_content(ControlName control) override;
    void set_content(ControlName control, const Text& text) override;
    void set_visible(ControlName control, bool visible) override;
    void set_viewer_address(ControlName viewer, const Text& address) override;
    // The real encoder decides whether the text fits.
    bool show_qr_code(ControlName viewer, const Text& text) override;
    bool set_clipboard_text(const Text& text) override;
    Text get_clipboard_text() override;
    bool open_url(const Text& address) override;
    MessageAnswer message_box(const Text& text, MessageButtons buttons,
                              const Text& caption) override;
    [[noreturn]] void exit_program(int code) override;
    Text program_directory() override;

    Control& control(ControlName name);

private:
    Text directory_;
};
