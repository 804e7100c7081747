#pragma once
// The update check: the latest version is read from the release page's title
// and, when it is known and differs from the program's own, the download is
// offered. Reading the page touches nothing but its arguments, so it runs on
// the fetching thread; the offer runs on the UI thread.
#include <functional>

#include "host/host_services.hpp"
#include "host/text.hpp"

// What the release page said.
struct ReleaseNews {
    Text page;           // the page fetched, which is also the page opened for the download
    Text page_text;      // the whole page in GB18030
    Text latest_version; // found between the title's markers, untrimmed
};

// Reads the answer of the release page at `page` (UTF-8 bytes, empty when
// none came). A function of its arguments alone.
ReleaseNews read_release_page(const Text& page, const Bytes& body);

// Offers the download when the news names a version that differs from the
// program's own. Yes runs before_leaving, opens the page and ends the program;
// No, or no offer, returns.
void offer_update(HostServices& host, const ReleaseNews& news,
                  const std::function<void()>& before_leaving = {});

// The part of text between the first occurrence of before and the next
// occurrence of after. Empty when before or after does not occur, or after
// follows before at once.
Text text_between(const Text& text, const Text& before, const Text& after);
