#pragma once
// The controls of the journal copy assistant: the three phrase pairs, the
// footer box, the shared large box it rewrites, and its four buttons.
#include <array>

#include "host/host_services.hpp"

namespace journal {

// The large box at the right of the window, shared with replies and notices.
inline constexpr ControlName kTextBox = "编辑框0";
inline constexpr ControlName kFooterBox = "我的版权";

struct PhrasePair {
    ControlName old_box;
    ControlName new_box;
};

// Applied in this order; a later pair works on the output of the earlier ones.
inline constexpr std::array<PhrasePair, 3> kPhrasePairs{{
    {"老数据1", "新数据1"},
    {"老数据2", "新数据2"},
    {"老数据3", "新数据3"},
}};

// At most this many occurrences of each phrase are replaced per press; a
// further press replaces the next ones.
inline constexpr int kReplacementsPerPress = 200;

inline constexpr ControlName kReplaceButton = "替换";
inline constexpr ControlName kCopyButton = "复制";
inline constexpr ControlName kPasteButton = "粘贴";
inline constexpr ControlName kSaveButton = "按钮36";

}  // namespace journal
