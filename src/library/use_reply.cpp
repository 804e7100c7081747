#include "library/use_reply.hpp"

#include "library/placeholders.hpp"
#include "output/big_box.hpp"

namespace library {

void use_reply(HostServices& host, const Reply& reply, std::chrono::year_month_day today)
{
    const bool may_hold_placeholder =
        reply.text.find('{') != Text::npos || reply.copied.find('{') != Text::npos;
    const PlaceholderValues values =
        may_hold_placeholder ? placeholder_values(host, today) : PlaceholderValues{};
    show_text(host, reply.action, fill_placeholders(reply.text, values),
              fill_placeholders(reply.copied, values));
}

} // namespace library
