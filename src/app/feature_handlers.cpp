#include "app/feature_handlers.hpp"

#include "journal/journal.hpp"
#include "links/link_handlers.hpp"
#include "library/reply_handlers.hpp"

void register_feature_handlers(HandlerRegistry& registry, library::LibraryService& library)
{
    register_reply_handlers(registry, library);
    register_library_button(registry, library);
    register_link_handlers(registry);
    register_journal_handlers(registry);
}
