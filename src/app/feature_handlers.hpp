#pragma once
#include "library/library_service.hpp"
#include "window/handler_registry.hpp"

// Every handler of every feature, registered by control name; the reply
// buttons press through the program's one reply library.
void register_feature_handlers(HandlerRegistry& registry, library::LibraryService& library);
