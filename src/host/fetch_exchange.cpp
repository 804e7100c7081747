#include "host/fetch_exchange.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace {

constexpr std::array<std::pair<FetchFailure, std::string_view>, 7> kFailureNames{{
    {FetchFailure::None, "none"},
    {FetchFailure::NoAnswer, "no-answer"},
    {FetchFailure::TooSlow, "too-slow"},
    {FetchFailure::TooLarge, "too-large"},
    {FetchFailure::OtherScheme, "other-scheme"},
    {FetchFailure::BrokenOff, "broken-off"},
    {FetchFailure::BadAddress, "bad-address"},
}};

bool fits_on_a_line(std::string_view value)
{
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

void append_line(Bytes& out, std::string_view name, std::string_view value)
{
    out.insert(out.end(), name.begin(), name.end());
    out.push_back('=');
    out.insert(out.end(), value.begin(), value.end());
    out.push_back('\n');
}

// The "name=value" lines up to an empty line or the end; the position after
// them in `end`. nullopt when a line has no '=' or a name comes twice.
std::optional<std::vector<std::pair<std::string_view, std::string_view>>>
read_lines(std::string_view data, std::size_t& end)
{
    std::vector<std::pair<std::string_view, std::string_view>> lines;
    std::size_t at = 0;
    while (at < data.size()) {
        const std::size_t line_end = data.find('\n', at);
        if (line_end == std::string_view::npos)
            return std::nullopt;
        const std::string_view line = data.substr(at, line_end - at);
        at = line_end + 1;
        if (line.empty())
            break;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            return std::nullopt;
        const std::string_view name = line.substr(0, equals);
        if (std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.first == name; }))
            return std::nullopt;
        lines.emplace_back(name, line.substr(equals + 1));
    }
    end = at;
    return lines;
}

Text value_of(const std::vector<std::pair<std::string_view, std::string_view>>& lines,
              std::string_view name)
{
    for (const auto& [line_name, value] : lines)
        if (line_name == name)
            return Text(value);
    return {};
}

std::string_view as_view(const Bytes& data)
{
    return {reinterpret_cast<const char*>(data.data()), data.size()};
}

} // namespace

std::optional<Bytes> encode_fetch_request(const FetchRequest& request)
{
    const std::pair<std::string_view, const Text&> fields[] = {
        {"address", request.address},
        {"etag", request.etag},
        {"last-modified", request.last_modified},
        {"user", request.user},
        {"password", request.password},
    };
    Bytes out;
    for (const auto& [name, value] : fields) {
        if (!fits_on_a_line(value))
            return std::nullopt;
        append_line(out, name, value);
    }
    append_line(out, "large", request.large ? "1" : "");
    if (out.size() > kMaxFetchRequestBytes)
        return std::nullopt;
    return out;
}

std::optional<FetchRequest> decode_fetch_request(const Bytes& data)
{
    std::size_t end = 0;
    const auto lines = read_lines(as_view(data), end);
    if (!lines || data.size() > kMaxFetchRequestBytes)
        return std::nullopt;
    FetchRequest request;
    request.address = value_of(*lines, "address");
    request.etag = value_of(*lines, "etag");
    request.last_modified = value_of(*lines, "last-modified");
    request.user = value_of(*lines, "user");
    request.password = value_of(*lines, "password");
    request.large = value_of(*lines, "large") == "1";
    return request;
}

Bytes encode_fetch_answer(const FetchAnswer& answer)
{
    Bytes out;
    const auto named = std::find_if(kFailureNames.begin(), kFailureNames.end(),
                                    [&](const auto& n) { return n.first == answer.failure; });
    append_line(out, "failure", named->second);
    append_line(out, "status", std::to_string(answer.status));
    const std::pair<std::string_view, const Text&> headers[] = {
        {"etag", answer.etag},
        {"last-modified", answer.last_modified},
        {"retry-after", answer.retry_after},
    };
    for (const auto& [name, value] : headers)
        append_line(out, name, fits_on_a_line(value) ? std::string_view(value) : "");
    out.push_back('\n');
    out.insert(out.end(), answer.body.begin(), answer.body.end());
    return out;
}

std::optional<FetchAnswer> decode_fetch_answer(const Bytes& data)
{
    std::size_t end = 0;
    const std::string_view view = as_view(data);
    const auto lines = read_lines(view, end);
    // Every head line holds '=': two line ends in a row are the empty line.
    if (!lines || end < 2 || view.substr(end - 2, 2) != "\n\n")
        return std::nullopt;
    FetchAnswer answer;
    const Text failure = value_of(*lines, "failure");
    const auto named = std::find_if(kFailureNames.begin(), kFailureNames.end(),
                                    [&](const auto& n) { return n.second == failure; });
    if (named == kFailureNames.end())
        return std::nullopt;
    answer.failure = named->first;
    const Text status = value_of(*lines, "status");
    const auto [rest, error] =
        std::from_chars(status.data(), status.data() + status.size(), answer.status);
    if (error != std::errc() || rest != status.data() + status.size())
        return std::nullopt;
    answer.etag = value_of(*lines, "etag");
    answer.last_modified = value_of(*lines, "last-modified");
    answer.retry_after = value_of(*lines, "retry-after");
    answer.body.assign(data.begin() + static_cast<std::ptrdiff_t>(end), data.end());
    return answer;
}
