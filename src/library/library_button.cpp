#include "library/library_button.hpp"

#include "window/control_names.hpp"

void register_library_button(HandlerRegistry& registry, library::LibraryService& library)
{
    registry.add(control::按钮话术库, [&library](HostServices&) { library.open_window(); });
}
