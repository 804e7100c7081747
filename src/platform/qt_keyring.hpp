#pragma once
// The desktop's keyring (a Secret Service on the session bus) through
// QtKeychain, and the choice between it and the files of the user alone.
#include <string>
#include <string_view>

#include "team/secret_keeping.hpp"
#include "team/secret_store.hpp"

class QtKeyring final : public team::SecretStore {
public:
    // Each call waits for the keyring's answer in an event loop of its own,
    // on the calling thread: call it off the window's thread, for a locked
    // keyring asks the user first.
    team::SecretReading read(const std::string& name) const override;
    bool write(const std::string& name, std::string_view secret) override;
    bool remove(const std::string& name) override;
};

// Whether a Secret Service runs, or is started on demand, on the session bus.
bool keyring_runs();

// The keyring where one runs, else the files in the user's settings folder.
team::SecretKeeping desktop_secrets();
