#pragma once
#include "window/handler_registry.hpp"

// Binds the payment, shop, QR-code and fixed-link controls to their handlers.
void register_link_handlers(HandlerRegistry& registry);
