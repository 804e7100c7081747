#include "window/handler_registry.hpp"

void HandlerRegistry::add(std::string_view control, Handler handler)
{
    handlers_.insert_or_assign(std::string(control), std::move(handler));
}

const Handler* HandlerRegistry::find(std::string_view control) const
{
    auto it = handlers_.find(control);
    return it == handlers_.end() ? nullptr : &it->second;
}
