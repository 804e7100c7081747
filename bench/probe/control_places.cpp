#include "probe/control_places.hpp"

#include <stdexcept>
#include <string>

#include "window/control_table.hpp"

using window::ControlEntry;
using window::Kind;

namespace {

const ControlEntry& entry(std::string_view name)
{
    const ControlEntry* found = window::find_control(name);
    if (!found)
        throw std::runtime_error("no control named " + std::string(name));
    return *found;
}

} // namespace

Point control_centre(std::string_view name)
{
    const ControlEntry& control = entry(name);
    Point centre{control.place.width / 2, control.place.height / 2};
    for (const ControlEntry* e = &control; e; e = window::find_control(e->parent)) {
        centre.x += e->place.left;
        centre.y += e->place.top;
    }
    return centre;
}

int page_index(std::string_view name)
{
    const ControlEntry* page = &entry(name);
    while (page && page->kind != Kind::TabPage)
        page = window::find_control(page->parent);
    if (!page)
        return -1;
    int index = 0;
    for (const ControlEntry& e : window::control_table()) {
        if (&e == page)
            return index;
        index += e.kind == Kind::TabPage ? 1 : 0;
    }
    return -1;
}

std::string_view first_page_line_edit()
{
    for (const ControlEntry& e : window::control_table())
        if (e.kind == Kind::LineEdit && page_index(e.name) == 0)
            return e.name;
    throw std::runtime_error("the first page has no one-line edit box");
}
