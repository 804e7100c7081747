#include "companion/instance_messages.hpp"

#include <algorithm>
#include <array>

#include "places/maker_places.hpp"

namespace companion {
namespace {

constexpr char kSeparator = ' ';

struct RequestWord {
    StartRequest request;
    std::string_view word;
};
constexpr std::array<RequestWord, 3> kRequestWords{{
    {StartRequest::Window, "show"},
    {StartRequest::Pick, "pick"},
    {StartRequest::Hidden, "stay"},
}};

// Activation tokens are short printable words; anything else is not one.
bool is_token(std::string_view token)
{
    return token.size() < kMaxMessageBytes / 2 &&
           std::ranges::all_of(token, [](char c) { return c > ' ' && c < 0x7F; });
}

} // namespace

std::string message_line(const InstanceMessage& message)
{
    const auto* named = std::ranges::find(kRequestWords, message.request, &RequestWord::request);
    std::string line(named == kRequestWords.end() ? kRequestWords.front().word : named->word);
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
    const auto* named = std::ranges::find(kRequestWords, word, &RequestWord::word);
    if (named == kRequestWords.end())
        return std::nullopt;
    InstanceMessage message;
    message.request = named->request;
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
