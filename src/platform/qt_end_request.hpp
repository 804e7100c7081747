#pragma once
// Requests to end the program that come from outside its window: SIGTERM
// (logout, shutdown, `kill`) and SIGHUP (its terminal gone). Each is turned
// into a call on the event loop's thread, where the program can save as
// closing does before it ends.
#include <functional>

class QObject;

// Calls `end` on the event loop's thread at each such signal, for as long as
// `owner` lives. One owner at a time.
void on_end_request(QObject& owner, const std::function<void()>& end);
