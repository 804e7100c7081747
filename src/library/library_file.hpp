#pragma once
// The text format of the library file and of reply packs: the settings
// file's INI format (GBK, CR LF), one section per group, named as the group.
// A built-in reply is keyed by its button's name; the seller's own replies by
// number:
//
//   [瘦身减肥产品话术]
//   按钮3你好=edited text
//   按钮4.复制=the edited clipboard text of the two-text button
//   按钮3导航.隐藏=1
//   按钮3减肥.使用=12
//   按钮9.导入=1
//   标题1=title
//   内容1=\=first line\r\nsecond line
//   使用1=13
//   导入1=1
//   顺序=1,按钮3减肥,按钮3你好
//
// 顺序 is written only for a group whose order is not the first one (its own
// buttons in the page's order, then the own replies by number): its replies
// in order, a button by name, an own reply by number. A button listed in the
// order of another group than its own has been moved there.
//
// Values are read as the settings file's are (blanks around them and one pair
// of enclosing quotes dropped) and line breaks are escaped as in its footer;
// a value those rules would change is written in quotes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/host_services.hpp"
#include "library/reply_library.hpp"

namespace library {

struct StoredBuiltin {
    ControlName control;
    std::optional<Text> text;
    std::optional<Text> copied;
    bool hidden = false;
    std::uint64_t last_used = 0;
    bool imported = false;
};

struct StoredReply {
    Text title;
    Text text;
    std::uint64_t last_used = 0;
    std::uint64_t number = 0; // as numbered in the file
    bool imported = false;
};

struct StoredGroup {
    Text name;
    std::vector<StoredBuiltin> builtins;
    std::vector<StoredReply> replies; // in the order of their numbers
    // The 顺序 entries: a button's reply or an own reply's number; empty when
    // the group keeps the first order.
    struct OrderEntry {
        ControlName control; // empty for an own reply
        std::uint64_t number = 0;
    };
    std::vector<OrderEntry> order;
};

struct StoredFile {
    // In the order of their first sections; sections of one name are merged.
    std::vector<StoredGroup> groups;
    // The first line that was not understood (1-based), 0 when there is none.
    // Everything else of the file is read all the same.
    std::size_t first_bad_line = 0;
};

StoredFile parse_stored_file(std::string_view data);

// Plain decimal digits, all of them, as a number; nothing for anything else.
std::optional<std::uint64_t> number_of(std::string_view digits);

// A value as the settings file's are read: the blanks around it and one pair
// of enclosing quotes dropped, its line breaks unescaped.
Text read_value(std::string_view stored);
// The value as it is written, so that read_value gives it back.
Text stored_value(const Text& value);

enum class StoredContent {
    Library,  // everything: also hidden built-ins, when each reply was last used
              // and which came from a pack
    Pack,     // the texts alone: edited built-ins and own replies
    TeamPack, // a pack's texts and which built-ins are hidden, so that the
              // team is shown the group as the upline sees it
};

// The chosen groups, in the library's order. The library file leaves out
// built-in groups with nothing to store.
std::string stored_file_text(const ReplyLibrary& library, std::span<const std::size_t> groups,
                             StoredContent content);

} // namespace library
