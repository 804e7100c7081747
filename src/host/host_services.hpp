#pragma once
// The one interface through which handlers reach anything outside their own
// code: the window's controls, the clipboard, the desktop and the settings
// file. Handlers are plain functions taking a HostServices&; the
// Qt binding serves the running program, a recording fake serves the tests.
//
// No operation raises or reports an error: a failure gives an empty text, an
// empty Bytes or false, and the handler carries on.
#include <functional>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "host/ini_file.hpp"
#include "host/text.hpp"

// Controls are named as in the window description (UTF-8 names in the source).
using ControlName = std::string_view;

// What the settings keep between handler runs of one copy of the program.
struct SettingsMemory {
    // By section and key: the value as this copy last read or wrote it, so
    // that a save writes back only the keys changed here.
    std::map<std::pair<Text, Text>, Text> seen;
    // The seller has been told that the file cannot be read.
    bool told_unreadable = false;
};

// The buttons a message box offers, and the one the seller pressed (an OK
// box answers Ok). YesNoDefaultNo makes No the default button, for questions
// whose Yes loses the seller's work.
enum class MessageButtons { Ok, YesNo, YesNoDefaultNo };
enum class MessageAnswer { Ok, Yes, No };

class HostServices {
public:
    virtual ~HostServices() = default;

    // Control properties. Content is the text of an edit box or the caption of
    // a label (CR LF line breaks), read the same while the control is hidden.
    virtual Text get_content(ControlName control) = 0;
    virtual void set_content(ControlName control, const Text& text) = 0;
    virtual void set_visible(ControlName control, bool visible) = 0;
    // The HTML viewer starts loading the address, visible or not; returns at once.
    virtual void set_viewer_address(ControlName viewer, const Text& address) = 0;
    // The HTML viewer shows the QR code of the text (its UTF-8 form), drawn on
    // this machine, in place of its page; its visibility is left as it was.
    // False, and the viewer unchanged, when the text is too long for a QR code.
    virtual bool show_qr_code(ControlName viewer, const Text& text) = 0;

    // Clipboard, desktop and process.
    virtual bool set_clipboard_text(const Text& text) = 0;
    virtual Text get_clipboard_text() = 0;
    // Hands the address to the desktop's open action as one argument; false
    // when the desktop has no open action or it failed.
    virtual bool open_url(const Text& address) = 0;
    virtual MessageAnswer message_box(const Text& text, MessageButtons buttons,
                                      const Text& caption) = 0;
    // Ends the program at once with the exit code; does not return.
    [[noreturn]] virtual void exit_program(int code) = 0;

    // Settings storage. The program directory is file-system bytes with no
    // separator at its end.
    virtual Text program_directory() = 0;
    virtual Text ini_read(const Text& file, const Text& section, const Text& key);
    virtual bool ini_write(const Text& file, const Text& section, const Text& key,
                           const Text& value);
    // Stores the entries as one update (ini_write_all), after every update
    // asked for before it; `done` gets the outcome later, on the calling
    // thread. Here at once; the running program writes in the background.
    virtual void ini_write_in_order(const Text& file, const std::vector<IniEntry>& entries,
                                    const std::function<void(bool written)>& done);
    // Runs `write` (a save of another file of the settings folder) after
    // every update and write asked for before it, and then `done` on the
    // calling thread. Here both at once; the running program writes in the
    // background.
    virtual void write_in_order(const std::function<void()>& write,
                                const std::function<void()>& done);
    // Returns once every update and write asked for is done and its `done`
    // has run.
    virtual void finish_ini_writes();
    SettingsMemory& settings_memory() { return settings_memory_; }

    // Character sets.
    virtual Bytes convert_encoding(const Bytes& input, const Text& from, const Text& to);

private:
    SettingsMemory settings_memory_;
};
