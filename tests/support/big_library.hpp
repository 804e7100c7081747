#pragma once
// Libraries and packs of many replies, as a seller with a large stock of
// them keeps: own groups of a thousand replies each, Chinese titles and texts
// that differ from reply to reply, in the library file's format (GBK, CR LF).
// A library of 100,000 replies of two lines is about 6 MB, a pack of 340,000
// of one line about 14 MB: under the bound of a stored file.
#include <cstddef>
#include <string>

namespace big_library {

inline constexpr std::size_t kRepliesPerGroup = 1000;

// The library file 话术.ini; every tenth reply has been used.
std::string library_file(std::size_t replies);

// A whole pack (its first and last lines) of the same titles in the same
// groups with other texts, so that importing it over the library replaces
// every reply it holds.
std::string pack_file(std::size_t replies);

// The group and title of reply `n` (0-based), GBK.
std::string group_name(std::size_t n);
std::string title(std::size_t n);

} // namespace big_library
