#pragma once
// The controls of the journal copy assistant: the three phrase pairs, the
// footer box, the shared large box it rewrites, and its four buttons.
#include <array>

#include "host/host_services.hpp"
#include "window/control_names.hpp"

namespace journal {

struct PhrasePair {
    ControlName old_box;
    ControlName new_box;
};

// Applied in this order; a later pair works on the output of the earlier ones.
inline constexpr std::array<PhrasePair, 3> kPhrasePairs{{
    {control::老数据1, control::新数据1},
    {control::老数据2, control::新数据2},
    {control::老数据3, control::新数据3},
}};

// At most this many occurrences of each phrase are replaced per press; a
// further press replaces the next ones.
inline constexpr int kReplacementsPerPress = 200;

} // namespace journal
