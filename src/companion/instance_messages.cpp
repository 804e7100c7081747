#include "companion/instance_messages.hpp"

#include <algorithm>

#include "places/maker_places.hpp"

namespace companion {
namespace {

constexpr std::string_view kWindowWord = "show";
constexpr std::string_view kPickWord = "pick";
constexpr char kSeparator = ' ';

// Activation tokens are short printable words; anything else is not one.
bool is_token(std::string_view token)
{
    return token.size() < kMaxMessageBytes / 2 &&
           std::ranges::all_of(token, [](char c) { return c > ' ' && c < 0x7F; });
}

} // namespace

std::string message_line(const InstanceMessage& message)
{
    std::string line(message.request == StartRequest::Pick ? kPickWord : kWindowWord);
    if (!message.activation_token.empty() && is_token(message.activation_token)) {
        line += kSeparator;
        line += message.activation_token;
    }
    line += '\n';
    return line;
}

std::optional<InstanceMessage> read_message_line(std::string_view line)
{
    const std::size_t space = line.find(kSeparator);
    const std::string_view word = line.substr(0, space);
    InstanceMessage message;
    if (word == kPickWord)
        message.request = StartRequest::Pick;
    else if (word != kWindowWord)
        return std::nullopt;
    if (space != std::string_view::npos) {
        const std::string_view token = line.substr(space + 1);
        if (token.empty() || !is_token(token))
            return std::nullopt;
        message.activation_token = token;
    }
    return message;
}

std::string instance_file_name(std::string_view display, std::string_view suffix)
{
    std::string name(maker::kProgramId);
    name += '-';
    for (char c : display) {
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '.' || c == '-';
        name += safe ? c : '_';
    }
    name += suffix;
    return name;
}

} // namespace companion
