#include "material/material_button.hpp"

#include "window/control_names.hpp"

void register_material_button(HandlerRegistry& registry, const material::WindowOpener& opener)
{
    registry.add(control::按钮素材库, [&opener](HostServices&) { opener.open(); });
}
