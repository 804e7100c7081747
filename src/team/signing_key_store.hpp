#pragma once
// Where the upline's secret signing key is kept between publishes. Behind an
// interface, so that the desktop's keyring can keep it where one runs; the
// file store is for where none does: one file in the user's settings folder
// that only she can read.
#include <optional>
#include <string_view>

#include "host/text.hpp"
#include "team/team_key.hpp"

namespace team {

enum class KeyProblem {
    None,
    Missing,       // no key made yet
    Open,          // readable or writable by others, or not the user's own
    WrongSize,     // not a whole key
    Damaged,       // its public half does not follow from its seed
    Unreadable,    // not a regular file, or cannot be read
    Unwritable,    // a new key could not be kept
    KeyringFailed, // the keyring could not be asked
};

struct StoredKey {
    std::optional<SigningKey> key;
    KeyProblem problem = KeyProblem::None;
};

class SigningKeyStore {
public:
    SigningKeyStore() = default;
    SigningKeyStore(const SigningKeyStore&) = delete;
    SigningKeyStore& operator=(const SigningKeyStore&) = delete;
    virtual ~SigningKeyStore() = default;

    virtual StoredKey load() const = 0;
    // Keeps a key where none is kept yet; false when it was not kept (also
    // when another key came first), and then the store is as it was.
    virtual bool save(const SigningKey& key) = 0;
};

class SigningKeyFile final : public SigningKeyStore {
public:
    explicit SigningKeyFile(Text path) : path_(std::move(path)) {}

    // A file with wider permissions or the wrong size is refused, never used.
    StoredKey load() const override;
    // Made with permissions 0600 from its first byte, under another name, and
    // then given its own name in one step, so that no one sees it half
    // written, and never over an existing file.
    bool save(const SigningKey& key) override;

private:
    Text path_;
};

// The key kept as these bytes, or why it cannot be used (WrongSize, Damaged).
StoredKey key_from_bytes(std::string_view bytes);

// Where the key file lies in a settings folder.
Text signing_key_file_path(const Text& settings_folder);

// The key to sign with: the kept one, or on the first publish a new one, kept
// first. A kept key that is refused is never replaced: the upline is told why.
StoredKey publishing_key(SigningKeyStore& store);

// What the upline is told (GBK); empty for None.
Text key_problem_message(KeyProblem problem);

} // namespace team
