#pragma once
// The signing key in a secret store (the desktop's keyring).
#include "team/secret_store.hpp"
#include "team/signing_key_store.hpp"

namespace team {

class SigningKeyInSecrets final : public SigningKeyStore {
public:
    explicit SigningKeyInSecrets(SecretStore& secrets) : secrets_(secrets) {}

    // KeyringFailed when the store cannot be asked: never taken for Missing,
    // which would make a new key in place of one the team trusts.
    StoredKey load() const override;
    // Only where no key is kept yet.
    bool save(const SigningKey& key) override;

private:
    SecretStore& secrets_;
};

} // namespace team
