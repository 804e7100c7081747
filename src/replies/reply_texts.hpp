#pragma once
// The canned chat replies of the sales page: one table per product line, one
// entry per button. Texts are UTF-8 here (CR LF line breaks) and become GBK
// through gbk() when a button is pressed.
#include <array>
#include <span>
#include <string_view>

#include "output/big_box.hpp"

struct ReplyEntry {
    std::string_view control; // the button, as named in the window
    TextAction action;
    std::string_view text;
    std::string_view copied = {}; // TextAction::NoticeThenCopy only
};

std::span<const ReplyEntry> slimming_replies();    // 14 buttons
std::span<const ReplyEntry> acne_replies();        // 11 buttons
std::span<const ReplyEntry> breast_care_replies(); // 8 buttons
std::array<std::span<const ReplyEntry>, 3> reply_sets();
