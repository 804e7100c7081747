#pragma once
// A HostServices for handler tests: controls are plain records, the clipboard
// is a string, and every platform call is recorded. The settings file, the
// network and character sets are the real ones (from HostServices), with the
// program directory pointing at a folder the test chooses.
#include <deque>
#include <functional>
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

    // Writes asked for in order are done at once, unless held: then each
    // waits, as on the program's writing thread, until the test runs it
    // (run_held_write), and its outcome until the test tells it
    // (tell_written), so that a test can change things in between.
    bool hold_writes = false;
    void write_in_order(const std::function<void()>& write,
                        const std::function<void()>& done) override;
    std::size_t held_writes() const { return held_.size(); }
    // The first held write done; its outcome waits.
    void run_held_write();
    // The outcomes of the writes run so far, in their order.
    void tell_written();

    Control& control(ControlName name);

private:
    struct HeldWrite {
        std::function<void()> write;
        std::function<void()> done;
    };
    Text directory_;
    std::deque<HeldWrite> held_;
    std::deque<std::function<void()>> written_;
};
