#pragma once
// The update check run at every start, before the window is shown: reads the
// latest version from the release page's title and, when it is known and
// differs from the program's own, offers the download.
#include "host/host_services.hpp"
#include "host/text.hpp"

// Checks the maker's release page. Returns, or ends the program when the user
// accepts the download.
void check_for_update(HostServices& host);

// The same against the page at release_page, which is also the page opened
// for the download. check_for_update uses it with the maker's page.
void check_for_update_at(HostServices& host, const Text& release_page);

// The part of text between the first occurrence of before and the next
// occurrence of after. Empty when before or after does not occur, or after
// follows before at once.
Text text_between(const Text& text, const Text& before, const Text& after);

