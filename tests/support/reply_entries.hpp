#pragma once
// The sales page's reply buttons as their tables give them, for tests that
// check what a press shows against the built-in texts.
#include <string_view>

#include "replies/reply_texts.hpp"

// The button's entry in the reply tables; a test fails (std::logic_error)
// on a name that is no reply button.
const ReplyEntry& reply_entry(std::string_view control);
