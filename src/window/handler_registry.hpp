#pragma once
// Handlers are found by control name. Each subsystem adds its own.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "host/host_services.hpp"

using Handler = std::function<void(HostServices&)>;

class HandlerRegistry {
public:
    // A second handler for the same control replaces the first.
    void add(std::string_view control, Handler handler);
    // Null when the control has no handler.
    const Handler* find(std::string_view control) const;
    std::size_t size() const { return handlers_.size(); }

private:
    std::map<std::string, Handler, std::less<>> handlers_;
};
