#pragma once
// The reply buttons of the sales page, registered beside their table.
#include <functional>

#include "host/host_services.hpp"
#include "window/handler_registry.hpp"

// What a press of a reply button does, told which button it was.
using ReplyPress = std::function<void(HostServices& host, ControlName button)>;

// Registers every button of the reply tables, each pressing `press` with its
// own name.
void register_reply_buttons(HandlerRegistry& registry, const ReplyPress& press);
