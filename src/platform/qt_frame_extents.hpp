#pragma once
// The frame an X window manager draws around a top-level window, in device
// pixels, as the window manager announces it (_NET_FRAME_EXTENTS). Qt gives
// the frame in its own scaled units, rounded to whole ones, which is too
// coarse to fit a window to an outer size at a scale other than 1.
#include <QMargins>
#include <QWindow>
#include <optional>

// Empty off X11, or while the window manager has not announced the frame.
std::optional<QMargins> x11_frame_extents(WId window);
