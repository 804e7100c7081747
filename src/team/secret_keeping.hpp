#pragma once
// Where this user's secrets are kept: the desktop's keyring where one runs,
// else files only she can read in her settings folder. The signing key stays
// where it was first kept: a key file made while no keyring ran is used even
// once one runs, so that a new keyring never brings a new key the team's
// agents would refuse.
#include <memory>

#include "host/text.hpp"
#include "team/secret_store.hpp"
#include "team/signing_key_store.hpp"

namespace team {

struct SecretKeeping {
    std::unique_ptr<SecretStore> secrets;
    std::unique_ptr<SigningKeyStore> signing_key;
    bool in_keyring = false;
};

// `keyring`: the desktop's, or null where none runs.
SecretKeeping keep_secrets(std::unique_ptr<SecretStore> keyring, const Text& settings_folder);

} // namespace team
