#pragma once
// Secrets where no keyring runs: one file per secret in the user's settings
// folder, readable by her alone (team/private_file.hpp).
#include "team/secret_store.hpp"

namespace team {

class SecretFiles final : public SecretStore {
public:
    explicit SecretFiles(Text folder) : folder_(std::move(folder)) {}

    // A file that others may read is Failed: it is never used.
    SecretReading read(const std::string& name) const override;
    bool write(const std::string& name, std::string_view secret) override;
    bool remove(const std::string& name) override;

private:
    Text folder_;
};

} // namespace team
