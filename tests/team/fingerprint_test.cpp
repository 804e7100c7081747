// Key fingerprints: fixed for a key, so that what the upline reads out today
// still matches next year, and taken back in the forms a seller types.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/charset.hpp"
#include "team/fingerprint.hpp"

using namespace team;

namespace {

PublicKey key_from_hex(std::string_view hex)
{
    PublicKey key{};
    EXPECT_TRUE(from_hex(hex, key)) << hex;
    return key;
}

} // namespace

// Worked out apart from the program: BLAKE2b with a 16-byte output, read as a
// big-endian number, modulo 10^20.
TEST(Fingerprint, IsFixedForAKey)
{
    struct Case {
        std::string_view key;
        std::string_view shown;
    };
    const std::vector<Case> cases{
        {"0000000000000000000000000000000000000000000000000000000000000000",
         "1022 8166 0000 0027 3834"},
        {"0100000000000000000000000000000000000000000000000000000000000000",
         "4247 0060 3432 9515 5690"},
        {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
         "0265 4235 0249 3823 8751"},
        {"ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff",
         "3335 0155 9663 5297 0943"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fingerprint(key_from_hex(c.key)), c.shown) << c.key;
}

TEST(Fingerprint, TakesBackWhatASellerTypes)
{
    struct Case {
        std::string_view typed; // UTF-8
        std::optional<std::string> parsed;
    };
    const std::string shown = "0265 4235 0249 3823 8751";
    const std::vector<Case> cases{
        {"0265 4235 0249 3823 8751", shown},
        {"02654235024938238751", shown},
        {"  0265-4235-0249-3823-8751 ", shown},
        {"０２６５　４２３５　０２４９　３８２３　８７５１", shown},
        {"0265－4235 ０２４９-3823  8751", shown},
        {"0265 4235 0249 3823 875", std::nullopt},      // a digit short
        {"0265 4235 0249 3823 87511", std::nullopt},    // a digit more
        {"0265 4235 0249 3823 875l", std::nullopt},     // a letter for a digit
        {"0265，4235，0249，3823，8751", std::nullopt}, // not a separator
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse_fingerprint(gbk(c.typed)), c.parsed) << c.typed;
}
