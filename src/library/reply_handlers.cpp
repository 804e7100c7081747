#include "library/reply_handlers.hpp"

#include "replies/reply_texts.hpp"
#include "window/control_names.hpp"

void register_reply_handlers(HandlerRegistry& registry, library::LibraryService& library)
{
    for (std::span<const ReplyEntry> set : reply_sets())
        for (const ReplyEntry& entry : set)
            registry.add(entry.control, [&library, control = entry.control](HostServices& host) {
                library.press_button(host, control);
            });
}

void register_library_button(HandlerRegistry& registry, library::LibraryService& library)
{
    registry.add(control::按钮话术库, [&library](HostServices&) { library.open_window(); });
}
