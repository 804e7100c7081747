#pragma once
#include "window/handler_registry.hpp"

// Every handler of every feature, registered by control name.
void register_feature_handlers(HandlerRegistry& registry);
