#pragma once
// What a second start tells the running instance over its local socket: one
// line, the request and the desktop's activation token (which lets a Wayland
// compositor hand the focus to the window it brings up), and one line back
// once it is done. The running instance reads lines from any process of the
// user, so a line it does not understand is refused and changes nothing.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "companion/command_line.hpp"

namespace companion {

struct InstanceMessage {
    StartRequest request = StartRequest::Window; // Window, Pick or Hidden
    std::string activation_token;                // empty when the desktop gave none
};

// Longer lines are refused without being read further.
inline constexpr std::size_t kMaxMessageBytes = 512;
inline constexpr std::string_view kDoneAnswer = "ok\n";

// The line for a request (Window, Pick or Hidden), ending in "\n". A token that could
// not travel whole in the line is left out.
std::string message_line(const InstanceMessage& message);

// The line without its "\n"; nothing for anything but a request of
// message_line.
std::optional<InstanceMessage> read_message_line(std::string_view line);

// The name of the lock or socket file of the session on `display` (the
// display's name made safe for a file name), with the suffix.
std::string instance_file_name(std::string_view display, std::string_view suffix);

} // namespace companion
