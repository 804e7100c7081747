#include "support/reply_entries.hpp"

#include <stdexcept>
#include <string>

const ReplyEntry& reply_entry(std::string_view control)
{
    for (std::span<const ReplyEntry> set : reply_sets())
        for (const ReplyEntry& entry : set)
            if (entry.control == control)
                return entry;
    throw std::logic_error("no reply button " + std::string(control));
}
