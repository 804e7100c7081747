#include "team/secret_keeping.hpp"

#include <sys/stat.h>

#include "team/secret_files.hpp"
#include "team/signing_key_in_secrets.hpp"

namespace team {

SecretKeeping keep_secrets(std::unique_ptr<SecretStore> keyring, const Text& settings_folder)
{
    SecretKeeping keeping;
    const Text key_file = signing_key_file_path(settings_folder);
    struct stat st {};
    const bool key_file_there = lstat(key_file.c_str(), &st) == 0;
    keeping.in_keyring = keyring != nullptr;
    keeping.secrets = keyring ? std::move(keyring) : std::make_unique<SecretFiles>(settings_folder);
    if (keeping.in_keyring && !key_file_there)
        keeping.signing_key = std::make_unique<SigningKeyInSecrets>(*keeping.secrets);
    else
        keeping.signing_key = std::make_unique<SigningKeyFile>(key_file);
    return keeping;
}

} // namespace team
