#pragma once
// What a box's text may hold to stand as it is where an address puts it.
// A text that does not fit is refused, never passed on: a line break would
// reach the browser and the clipboard inside the address, and "#", "?", "/"
// or "@" would move the address to another host or another parameter.
#include "host/text.hpp"

namespace links {

// A host name label: 1 to 63 ASCII letters, digits and "-", not beginning or
// ending with "-".
bool fits_host_label(const Text& text);

// The value of a query parameter: ASCII letters, digits and the marks that
// neither end the value nor the query nor change its meaning
// ("-._~!$'()*,;:@/?"). Empty fits: the parameter is then left empty.
bool fits_query_value(const Text& text);

} // namespace links
