#include "team/fingerprint.hpp"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "host/charset.hpp"
#include "team/team_texts.hpp"

namespace team {

namespace {

constexpr std::size_t kDigits = 20;
constexpr std::size_t kGroupDigits = 4;

// Full-width forms in GBK: the digits are A3 B0 to A3 B9.
constexpr unsigned char kFullWidthLead = 0xA3;
constexpr unsigned char kFullWidthZero = 0xB0;

// The digits in groups of four, separated by a space.
Text grouped(const Text& digits)
{
    Text shown;
    for (std::size_t i = 0; i < digits.size(); i += kGroupDigits)
        shown += (i == 0 ? "" : " ") + digits.substr(i, kGroupDigits);
    return shown;
}

} // namespace

// Twenty decimal digits hold log2(10^20), about 66 bits, of a BLAKE2b hash
// of the key. To pass a made-up key for the upline's, an attacker has to find
// a key whose fingerprint matches one already handed out (a second preimage,
// not a collision of two keys he made both of): about 2^66 key generations,
// hundreds of thousands of years of a computer's work, for one team's replies.
Text fingerprint(const PublicKey& key)
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot start");
    std::array<std::uint8_t, 16> hash{};
    crypto_generichash(hash.data(), hash.size(), key.data(), key.size(), nullptr, 0);
    // 128 bits taken modulo 10^20: every fingerprint about equally likely.
    unsigned __int128 number = 0;
    for (const std::uint8_t b : hash)
        number = (number << 8) | b;
    Text digits(kDigits, '0');
    for (std::size_t i = kDigits; i > 0; --i) {
        digits[i - 1] = static_cast<char>('0' + static_cast<int>(number % 10));
        number /= 10;
    }
    return grouped(digits);
}

std::optional<Text> parse_fingerprint(const Text& typed)
{
    static const std::vector<Text> separators = [] {
        std::vector<Text> all;
        all.reserve(kFingerprintSeparators.size());
        for (const std::string_view separator : kFingerprintSeparators)
            all.push_back(gbk(separator));
        return all;
    }();
    Text digits;
    for (std::size_t i = 0; i < typed.size();) {
        const auto b = static_cast<unsigned char>(typed[i]);
        const std::string_view rest = std::string_view(typed).substr(i);
        if (b >= '0' && b <= '9') {
            digits += static_cast<char>(b);
            ++i;
        } else if (b == kFullWidthLead && rest.size() > 1 &&
                   static_cast<unsigned char>(rest[1]) >= kFullWidthZero &&
                   static_cast<unsigned char>(rest[1]) < kFullWidthZero + 10) {
            digits +=
                static_cast<char>('0' + (static_cast<unsigned char>(rest[1]) - kFullWidthZero));
            i += 2;
        } else if (const auto separator =
                       std::find_if(separators.begin(), separators.end(),
                                    [&](const Text& s) { return rest.starts_with(s); });
                   separator != separators.end()) {
            i += separator->size();
        } else {
            return std::nullopt;
        }
    }
    if (digits.size() != kDigits)
        return std::nullopt;
    return grouped(digits);
}

} // namespace team
