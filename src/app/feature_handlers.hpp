#pragma once
#include "library/library_service.hpp"
#include "material/material_button.hpp"
#include "window/handler_registry.hpp"

// Every handler of every feature, registered by control name; the reply
// buttons press through the program's one reply library, the 素材库… button
// opens the window the opener is given.
void register_feature_handlers(HandlerRegistry& registry, library::LibraryService& library,
                               const material::WindowOpener& material_window);
