#pragma once
// The client area of the program's window: its outer 750 x 500 less the frame
// of a classic desktop (3 px at the sides and bottom, 26 px of caption bar).
// Every yardstick window has this size.
inline constexpr int kClientWidth = 744;
inline constexpr int kClientHeight = 471;
