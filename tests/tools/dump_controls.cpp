// Prints the window's controls for scripts that drive the real window:
// one line each, "name|kind|page|left|top|width|height|accessible name|press|address",
// the place measured from the window's client area, "press" when pressing a
// label or hyperlink does something. Tab pages come in the order of their tabs.
#include <cstdio>

#include "window/accessible_names.hpp"
#include "window/control_table.hpp"

namespace {

const char* kind_name(window::Kind kind)
{
    switch (kind) {
    case window::Kind::TabControl: return "TabControl";
    case window::Kind::TabPage: return "TabPage";
    case window::Kind::GroupBox: return "GroupBox";
    case window::Kind::Label: return "Label";
    case window::Kind::PushButton: return "PushButton";
    case window::Kind::LineEdit: return "LineEdit";
    case window::Kind::MultiLineEdit: return "MultiLineEdit";
    case window::Kind::Hyperlink: return "Hyperlink";
    case window::Kind::HtmlViewer: return "HtmlViewer";
    }
    return "?";
}

} // namespace

int main()
{
    for (const window::ControlEntry& entry : window::control_table()) {
        const window::Place place = window::client_place(entry);
        const std::string page(window::page_of(entry));
        std::printf("%s|%s|%s|%d|%d|%d|%d|%s|%s|%s\n", entry.name.c_str(), kind_name(entry.kind),
                    page.c_str(), place.left, place.top, place.width, place.height,
                    window::accessible_name(entry).c_str(),
                    window::reacts_to_press(entry) ? "press" : "", entry.address.c_str());
    }
    return 0;
}
