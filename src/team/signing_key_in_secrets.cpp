#include "team/signing_key_in_secrets.hpp"

namespace team {

StoredKey SigningKeyInSecrets::load() const
{
    const SecretReading kept = secrets_.read(signing_key_secret_name());
    switch (kept.status) {
    case SecretStatus::Found: return key_from_bytes(kept.secret);
    case SecretStatus::Missing: return StoredKey{std::nullopt, KeyProblem::Missing};
    case SecretStatus::Failed: break;
    }
    return StoredKey{std::nullopt, KeyProblem::KeyringFailed};
}

bool SigningKeyInSecrets::save(const SigningKey& key)
{
    return secrets_.read(signing_key_secret_name()).status == SecretStatus::Missing &&
           secrets_.write(signing_key_secret_name(), key.bytes());
}

} // namespace team
