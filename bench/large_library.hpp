#pragma once
// A library as a seller who keeps many replies of her own has it: `replies`
// own replies of 200 characters each in 20 groups of her own, after the
// built-in ones, every third one used. The texts are the characters of the
// built-in replies (UTF-8) in random order, with a Latin word or a number now
// and then, so searching them finds what searching real replies finds.
#include "library/reply_library.hpp"

inline constexpr int kLargeLibraryCharacters = 200; // in each reply
inline constexpr int kLargeLibraryGroups = 20;      // of her own, the library's last

library::ReplyLibrary large_library(int replies);
