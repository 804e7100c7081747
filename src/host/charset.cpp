#include "host/charset.hpp"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// iconv_open's failure value, as iconv.h defines it.
// NOLINTNEXTLINE(performance-no-int-to-ptr)
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// Opening a converter costs more than most conversions, and the constant
// texts are converted all the time, so each thread keeps the few it uses.
class ConverterCache {
public:
    ~ConverterCache()
    {
        for (auto& entry : entries_)
            iconv_close(entry.cd);
    }

    // A converter in its initial state, or kNoConverter for an unknown name.
    iconv_t get(const std::string& from, const std::string& to)
    {
        for (auto& entry : entries_) {
            if (entry.from == from && entry.to == to) {
                iconv(entry.cd, nullptr, nullptr, nullptr, nullptr);
                return entry.cd;
            }
        }
        iconv_t cd = iconv_open(to.c_str(), from.c_str());
        if (cd == kNoConverter)
            return kNoConverter;
        if (entries_.size() >= kMaxEntries) {
            iconv_close(entries_.front().cd);
            entries_.erase(entries_.begin());
        }
        entries_.push_back({from, to, cd});
        return cd;
    }

private:
    static constexpr std::size_t kMaxEntries = 8;
    struct Entry {
        std::string from;
        std::string to;
        iconv_t cd;
    };
    std::vector<Entry> entries_;
};

iconv_t converter(const std::string& from, const std::string& to)
{
    thread_local ConverterCache cache;
    return cache.get(from, to);
}

// iconv names in capitals; empty for a name iconv must not see (an empty
// name would mean the locale's own set).
std::string charset_name(std::string_view name)
{
    std::string out;
    if (name.empty() || name.find('\0') != std::string_view::npos)
        return out;
    out.reserve(name.size());
    for (char c : name)
        out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    return out;
}

// Feeds input through cd and appends the result to out, through a chunk
// buffer so that a stop after a few bytes costs only those bytes. Stops at the
// first byte that cannot be converted; returns how much input was used and
// the errno of the stop (0 when all was converted).
template <typename Out>
std::pair<std::size_t, int> feed(iconv_t cd, const char* input, std::size_t size, Out& out)
{
    char chunk[16384];
    char* in = const_cast<char*>(input);
    std::size_t in_left = size;
    auto append = [&](const char* end) {
        const auto* from = reinterpret_cast<const typename Out::value_type*>(chunk);
        out.insert(out.end(), from, from + (end - chunk));
    };
    while (true) {
        char* dest = chunk;
        std::size_t dest_left = sizeof chunk;
        const std::size_t r = iconv(cd, &in, &in_left, &dest, &dest_left);
        const int error = (r == static_cast<std::size_t>(-1)) ? errno : 0;
        append(dest);
        if (error == E2BIG)
            continue;
        if (error != 0)
            return {size - in_left, error};
        break;
    }
    // Flush any shift state.
    while (true) {
        char* dest = chunk;
        std::size_t dest_left = sizeof chunk;
        const std::size_t r = iconv(cd, nullptr, nullptr, &dest, &dest_left);
        const int error = (r == static_cast<std::size_t>(-1)) ? errno : 0;
        append(dest);
        if (error == E2BIG)
            continue;
        return {size, error};
    }
}

// Length of the valid UTF-8 sequence at p, or 0 when p does not start one.
std::size_t utf8_sequence_length(const unsigned char* p, std::size_t n)
{
    const unsigned char c = p[0];
    if (c < 0x80)
        return 1;
    std::size_t len;
    unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF)
        len = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        if (c == 0xE0)
            low = 0xA0;
        else if (c == 0xED)
            high = 0x9F; // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        if (c == 0xF0)
            low = 0x90;
        else if (c == 0xF4)
            high = 0x8F;
    } else
        return 0;
    if (n < len || p[1] < low || p[1] > high)
        return 0;
    for (std::size_t i = 2; i < len; ++i)
        if (p[i] < 0x80 || p[i] > 0xBF)
            return 0;
    return len;
}

// The input converted piece by piece: each part that does not convert (a
// character the target lacks, bytes that form no character) becomes
// `replacement`, skipping `bad_length(at)` bytes, and the rest carries on.
template <typename BadLength>
std::string convert_leniently(std::string_view input, const char* from, const char* to,
                              std::string_view replacement, BadLength bad_length)
{
    std::string out;
    if (input.empty())
        return out;
    iconv_t cd = converter(from, to);
    if (cd == kNoConverter)
        return out;
    out.reserve(input.size() + input.size() / 2);
    std::size_t at = 0;
    while (at < input.size()) {
        const auto [used, error] = feed(cd, input.data() + at, input.size() - at, out);
        at += used;
        if (error == 0)
            break;
        out += replacement;
        at += bad_length(at);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

// UTF-8 into a double-byte set: a character the set lacks, or a byte that is
// not UTF-8, becomes '?'.
Text from_utf8(std::string_view utf8, const char* to)
{
    return convert_leniently(utf8, "UTF-8", to, "?", [&](std::size_t at) -> std::size_t {
        const std::size_t len = utf8_sequence_length(
            reinterpret_cast<const unsigned char*>(utf8.data()) + at, utf8.size() - at);
        return len > 0 ? len : 1;
    });
}

} // namespace

Bytes convert_encoding(const Bytes& input, std::string_view from, std::string_view to)
{
    const std::string from_name = charset_name(from);
    const std::string to_name = charset_name(to);
    if (input.empty() || from_name.empty() || to_name.empty())
        return {};
    iconv_t cd = converter(from_name, to_name);
    if (cd == kNoConverter)
        return {};
    Bytes out;
    out.reserve(input.size() + input.size() / 2);
    const auto [used, error] =
        feed(cd, reinterpret_cast<const char*>(input.data()), input.size(), out);
    (void)used;
    if (error != 0)
        return {};
    return out;
}

Text gbk(std::string_view utf8)
{
    return from_utf8(utf8, "GBK");
}

Text from_desktop(std::string_view utf8)
{
    return from_utf8(utf8, "GB18030");
}

std::string to_desktop(const Text& text)
{
    // U+FFFD for each byte that starts no character.
    return convert_leniently(text, "GB18030", "UTF-8", "\xEF\xBF\xBD",
                             [](std::size_t) -> std::size_t { return 1; });
}
