#include "app/feature_handlers.hpp"

#include "journal/journal.hpp"
#include "library/library_button.hpp"
#include "links/link_handlers.hpp"
#include "replies/reply_buttons.hpp"

void register_feature_handlers(HandlerRegistry& registry, library::LibraryService& library,
                               const material::WindowOpener& material_window)
{
    // A reply button shows its reply as the seller's library has it.
    register_reply_buttons(registry, [&library](HostServices& host, ControlName button) {
        library.press_button(host, button);
    });
    register_library_button(registry, library);
    register_material_button(registry, material_window);
    register_link_handlers(registry);
    register_journal_handlers(registry);
}
