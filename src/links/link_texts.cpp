#include "links/link_texts.hpp"

#include <string>

#include "host/charset.hpp"

namespace links {

Text join_pieces(const Pieces& pieces)
{
    std::string utf8;
    for (std::string_view piece : pieces)
        utf8 += piece;
    return gbk(utf8);
}

} // namespace links
