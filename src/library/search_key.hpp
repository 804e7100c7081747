#pragma once
// The search key of a text with a title: the title and the text folded
// (Latin letters in one case, full-width letters and digits as half-width
// ones) and, after them, their initials: each Chinese character as the first
// letter of its pinyin, Latin letters and digits as they are. So "VAD", "vad"
// and "ｖａｄ" find "vad祛痘套装", and "jf" finds "减肥". Replies and the
// material library's posts are found through it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/text.hpp"

namespace library {

std::string make_search_key(const Text& title, const Text& text);

// The query's blank-separated words, folded as the keys are.
std::vector<std::string> query_words(const Text& query);

// How well the key matches every word, lower is better: a word found in the
// title before one found only in the text, at the start of a word before
// inside one, as typed before as initials of the same place. Nothing when a
// word is not found.
std::optional<std::size_t> search_rank(std::string_view key, const std::vector<std::string>& words);

} // namespace library
