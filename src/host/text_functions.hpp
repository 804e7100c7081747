#pragma once
// The byte-exact text functions that handlers build and take texts apart with.
// Pure functions of their arguments.
#include <initializer_list>
#include <optional>
#include <string_view>

#include "host/text.hpp"

int text_len(const Text& text);
Text join_texts(std::initializer_list<Text> parts);
// -1, 0 or 1, by unsigned bytes, no case folding.
int compare_texts(const Text& a, const Text& b);
// Without leading and trailing half-width (0x20) and full-width (A1 A1) blanks.
Text trim_both(const Text& text);
// 1-based byte position of what at or after start (character starts only), or -1.
int find_text(const Text& text, const Text& what, std::optional<int> start, bool ignore_case);
Text mid_text(const Text& text, int start, int length);
// count -1 means no limit.
Text replace_substring(const Text& text, const Text& what, const Text& replacement, int start,
                       int count, bool ignore_case);
Text to_text(const Bytes& bytes);
Bytes to_bytes(const Text& text);
// The longest start of text of at most max_bytes that ends between two
// characters, so that a cut never leaves half of a double-byte character.
std::string_view whole_characters_within(std::string_view text, std::size_t max_bytes);
