#pragma once
#include "window/handler_registry.hpp"

// Binds the reply buttons of the sales page to their texts.
void register_reply_handlers(HandlerRegistry& registry);
