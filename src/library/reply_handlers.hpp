#pragma once
#include "library/library_service.hpp"
#include "window/handler_registry.hpp"

// Binds the reply buttons of the sales page to their replies as the seller's
// library has them.
void register_reply_handlers(HandlerRegistry& registry, library::LibraryService& library);
// Binds the 话术库 button of the sales page to the library window.
void register_library_button(HandlerRegistry& registry, library::LibraryService& library);
