#include "team/team_key.hpp"

#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace team {

namespace {

// Idempotent and safe from any thread; the functions below need it first.
void ready_sodium()
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot start");
}

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

SigningKey SigningKey::generate()
{
    ready_sodium();
    SigningKey key;
    PublicKey unused{};
    crypto_sign_keypair(unused.data(), key.secret_.data());
    return key;
}

std::optional<SigningKey> SigningKey::from_bytes(std::string_view bytes)
{
    if (bytes.size() != kSize)
        return std::nullopt;
    ready_sodium();
    SigningKey key;
    std::memcpy(key.secret_.data(), bytes.data(), kSize);
    SigningKey derived;
    PublicKey public_key{};
    crypto_sign_seed_keypair(public_key.data(), derived.secret_.data(), key.secret_.data());
    if (sodium_memcmp(derived.secret_.data(), key.secret_.data(), kSize) != 0)
        return std::nullopt;
    return key;
}

SigningKey::~SigningKey()
{
    sodium_memzero(secret_.data(), secret_.size());
}

PublicKey SigningKey::public_key() const
{
    PublicKey key{};
    crypto_sign_ed25519_sk_to_pk(key.data(), secret_.data());
    return key;
}

Signature SigningKey::sign(std::string_view message) const
{
    ready_sodium();
    Signature signature{};
    crypto_sign_detached(signature.data(), nullptr,
                         reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                         secret_.data());
    return signature;
}

std::string_view SigningKey::bytes() const
{
    return {reinterpret_cast<const char*>(secret_.data()), secret_.size()};
}

bool signature_matches(const PublicKey& key, const Signature& signature, std::string_view message)
{
    ready_sodium();
    return crypto_sign_verify_detached(signature.data(),
                                       reinterpret_cast<const unsigned char*>(message.data()),
                                       message.size(), key.data()) == 0;
}

std::string to_hex(std::span<const std::uint8_t> bytes)
{
    static constexpr std::string_view digits = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes) {
        hex += digits[b >> 4];
        hex += digits[b & 0x0F];
    }
    return hex;
}

bool from_hex(std::string_view hex, std::span<std::uint8_t> bytes)
{
    if (hex.size() != bytes.size() * 2)
        return false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int high = hex_digit(hex[2 * i]);
        const int low = hex_digit(hex[(2 * i) + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes[i] = static_cast<std::uint8_t>((high << 4) | low);
    }
    return true;
}

} // namespace team
