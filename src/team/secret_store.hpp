#pragma once
// Secrets by name: the upline's signing key and the passwords of her WebDAV
// folders. Kept in the desktop's keyring where one runs, else in files only
// the user can read; never in 配置.ini or 话术.ini, which are copied around.
#include <string>
#include <string_view>

#include "host/text.hpp"

namespace team {

enum class SecretStatus {
    Found,
    Missing, // none kept under the name
    Failed,  // the store could not be asked, or refused to tell
};

struct SecretReading {
    SecretStatus status = SecretStatus::Missing;
    std::string secret; // wiped when it goes
    ~SecretReading();
    SecretReading() = default;
    SecretReading(SecretStatus s, std::string bytes) : status(s), secret(std::move(bytes)) {}
    SecretReading(const SecretReading&) = delete;
    SecretReading& operator=(const SecretReading&) = delete;
    SecretReading(SecretReading&&) = default;
    SecretReading& operator=(SecretReading&&) = default;
};

class SecretStore {
public:
    SecretStore() = default;
    SecretStore(const SecretStore&) = delete;
    SecretStore& operator=(const SecretStore&) = delete;
    virtual ~SecretStore() = default;

    // `name` is one of the names below: UTF-8, no slash.
    virtual SecretReading read(const std::string& name) const = 0;
    // Keeps the secret under the name in place of what was kept; false when
    // it was not kept, and then what was kept stays.
    virtual bool write(const std::string& name, std::string_view secret) = 0;
    // Forgets the secret kept under the name; true also when none was kept.
    virtual bool remove(const std::string& name) = 0;
};

// The signing key's name.
std::string signing_key_secret_name();

// The name of the password of one user at one WebDAV address (GBK texts as
// typed): the same for the same pair, different for another, and free of
// anything a file name cannot hold.
std::string webdav_password_name(const Text& address, const Text& user);

} // namespace team
