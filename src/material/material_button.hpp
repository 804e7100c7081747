#pragma once
// The 素材库… button of the 素材 page: it opens the material library window,
// which the Qt binding makes and hands in once there is a window to open.
#include <functional>

#include "window/handler_registry.hpp"

namespace material {

class WindowOpener {
public:
    void set(std::function<void()> open) { open_ = std::move(open); }
    // Nothing before set: a window that cannot be made yet stays closed.
    void open() const
    {
        if (open_)
            open_();
    }

private:
    std::function<void()> open_;
};

} // namespace material

void register_material_button(HandlerRegistry& registry, const material::WindowOpener& opener);
