#pragma once
// The upline's Ed25519 keys (libsodium): the public key every pack carries
// and the agents hold, and the secret key that signs, made once on the first
// publish.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace team {

using PublicKey = std::array<std::uint8_t, 32>;
using Signature = std::array<std::uint8_t, 64>;

// libsodium's secret key: the 32-byte seed followed by the public key. Wiped
// from memory when it goes.
class SigningKey {
public:
    static constexpr std::size_t kSize = 64;

    // A new key from the system's random source.
    static SigningKey generate();
    // nullopt when the bytes are not a whole key whose public half follows
    // from its seed (a damaged key would sign what no agent can verify).
    static std::optional<SigningKey> from_bytes(std::string_view bytes);

    SigningKey(const SigningKey& other) = default;
    SigningKey& operator=(const SigningKey& other) = default;
    ~SigningKey();

    PublicKey public_key() const;
    Signature sign(std::string_view message) const;
    std::string_view bytes() const;

private:
    SigningKey() = default;
    std::array<std::uint8_t, kSize> secret_{};
};

bool signature_matches(const PublicKey& key, const Signature& signature, std::string_view message);

// Lower-case hexadecimal, the form the pack carries; parsing takes exactly
// that form back, so that a key or signature has one spelling only.
std::string to_hex(std::span<const std::uint8_t> bytes);
bool from_hex(std::string_view hex, std::span<std::uint8_t> bytes);

} // namespace team
