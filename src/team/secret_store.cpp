#include "team/secret_store.hpp"

#include <sodium.h>

#include <array>
#include <cstdint>
#include <stdexcept>

#include "team/team_key.hpp"
#include "team/team_texts.hpp"

namespace team {

SecretReading::~SecretReading()
{
    sodium_memzero(secret.data(), secret.size());
}

std::string signing_key_secret_name()
{
    return std::string(kSigningKeyFileName);
}

std::string webdav_password_name(const Text& address, const Text& user)
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot start");
    // The user's name first, with its length, so that no two pairs run together.
    const std::string both = std::to_string(user.size()) + ":" + user + address;
    std::array<std::uint8_t, 16> hash{};
    crypto_generichash(hash.data(), hash.size(),
                       reinterpret_cast<const unsigned char*>(both.data()), both.size(), nullptr,
                       0);
    return std::string(kWebDavPasswordName) + to_hex(hash);
}

} // namespace team
