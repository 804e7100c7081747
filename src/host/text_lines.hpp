#pragma once
// A text cut into lines where a reader of the file would cut it.
#include <cstddef>
#include <string_view>
#include <vector>

struct TextLine {
    std::size_t begin; // the line's content is [begin, end)
    std::size_t end;
    std::size_t next; // its line break is [end, next); none when next == end

    std::string_view in(std::string_view text) const { return text.substr(begin, end - begin); }
    bool ended() const { return next != end; }
};

// Lines end at CR LF, LF or CR; the last line may have no break. An empty
// text has no line.
std::vector<TextLine> split_lines(std::string_view text);
