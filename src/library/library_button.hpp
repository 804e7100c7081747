#pragma once
#include "library/library_service.hpp"
#include "window/handler_registry.hpp"

// Binds the 话术库 button of the sales page to the library window.
void register_library_button(HandlerRegistry& registry, library::LibraryService& library);
