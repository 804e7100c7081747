#pragma once
// Each subsystem binds its handlers to the controls it serves.
#include "window/handler_registry.hpp"

void register_reply_handlers(HandlerRegistry& registry);
void register_link_handlers(HandlerRegistry& registry);
void register_journal_handlers(HandlerRegistry& registry);
