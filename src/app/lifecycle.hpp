#pragma once
// The handlers of the main window's own events, and the update offer that
// comes once the release page has answered.
#include <chrono>
#include <optional>

#include "host/host_services.hpp"
#include "update/update_check.hpp"

// How long after the program's start the window waits for the release page:
// an answer by then is offered before the window shows, a later one beside it.
inline constexpr std::chrono::milliseconds kUpdateAnswerWait{1000};

// news: the release page's answer when it came in time, nothing when it is
// still out. Offers the update first (Yes ends the program before any setting
// is read), then fills the eleven boxes from the settings file.
void OnWindowCreated(HostServices& host, const std::optional<ReleaseNews>& news = std::nullopt);

// Writes the promotion code back to the settings file and waits until every
// save asked for is done.
void OnWindowDestroying(HostServices& host);

// The release page answered after the window was shown: the offer now; Yes
// saves what closing saves before the program ends.
void offer_late_update(HostServices& host, const ReleaseNews& news);
