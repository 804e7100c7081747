#include "support/recording_host.hpp"

#include "host/charset.hpp"
#include "host/qr_matrix.hpp"
#include "window/control_table.hpp"

RecordingHost::Control& RecordingHost::control(ControlName name)
{
    auto it = controls.find(name);
    if (it == controls.end()) {
        // A misspelt name would otherwise pass silently as a control of its own.
        if (!window::find_control(name))
            throw std::invalid_argument("no control named " + std::string(name));
        it = controls.emplace(std::string(name), Control{}).first;
    }
    return it->second;
}

Text RecordingHost::get_content(ControlName name)
{
    calls.push_back("get_content " + std::string(name));
    return control(name).content;
}

void RecordingHost::set_content(ControlName name, const Text& text)
{
    calls.push_back("set_content " + std::string(name));
    control(name).content = text;
}

void RecordingHost::set_visible(ControlName name, bool visible)
{
    calls.push_back(std::string(visible ? "show " : "hide ") + std::string(name));
    control(name).visible = visible;
}

void RecordingHost::set_viewer_address(ControlName viewer, const Text& address)
{
    calls.push_back("navigate " + std::string(viewer));
    control(viewer).viewer_address = address;
    control(viewer).viewer_qr_text.clear(); // the page takes the code's place
}

bool RecordingHost::show_qr_code(ControlName viewer, const Text& text)
{
    calls.push_back("qr " + std::string(viewer));
    if (!encode_qr(to_desktop(text)))
        return false;
    control(viewer).viewer_qr_text = text;
    return true;
}

bool RecordingHost::set_clipboard_text(const Text& text)
{
    calls.push_back("set_clipboard_text");
    if (!clipboard_available)
        return false;
    clipboard = text;
    ++clipboard_writes;
    return true;
}

Text RecordingHost::get_clipboard_text()
{
    calls.push_back("get_clipboard_text");
    return clipboard_available ? clipboard : Text{};
}

bool RecordingHost::open_url(const Text& address)
{
    calls.push_back("open_url");
    opened.push_back(address);
    return open_works;
}

MessageAnswer RecordingHost::message_box(const Text& text, MessageButtons buttons,
                                         const Text& caption)
{
    calls.push_back("message_box");
    message_boxes.push_back({text, buttons, caption});
    return message_box_answer;
}

void RecordingHost::exit_program(int code)
{
    calls.push_back("exit_program");
    throw ProgramExit{code};
}

Text RecordingHost::program_directory()
{
    return directory_;
}

void RecordingHost::write_in_order(const std::function<void()>& write,
                                   const std::function<void()>& done)
{
    if (!hold_writes) {
        HostServices::write_in_order(write, done);
        return;
    }
    held_.push_back({write, done});
}

void RecordingHost::run_held_write()
{
    if (held_.empty())
        throw std::logic_error("no write is held");
    HeldWrite next = std::move(held_.front());
    held_.pop_front();
    next.write();
    written_.push_back(std::move(next.done));
}

void RecordingHost::tell_written()
{
    while (!written_.empty()) {
        const std::function<void()> done = std::move(written_.front());
        written_.pop_front();
        done();
    }
}
