#include "team/signing_key_store.hpp"

#include "host/charset.hpp"
#include "host/text_functions.hpp"
#include "team/private_file.hpp"
#include "team/team_texts.hpp"

namespace team {

namespace {

StoredKey refused(KeyProblem problem)
{
    return StoredKey{std::nullopt, problem};
}

} // namespace

StoredKey key_from_bytes(std::string_view bytes)
{
    if (bytes.size() != SigningKey::kSize)
        return refused(KeyProblem::WrongSize);
    std::optional<SigningKey> key = SigningKey::from_bytes(bytes);
    if (!key)
        return refused(KeyProblem::Damaged);
    return StoredKey{std::move(key), KeyProblem::None};
}

StoredKey SigningKeyFile::load() const
{
    const PrivateFile file = read_private_file(path_, SigningKey::kSize);
    switch (file.problem) {
    case PrivateFileProblem::None: return key_from_bytes(file.bytes);
    case PrivateFileProblem::Missing: return refused(KeyProblem::Missing);
    case PrivateFileProblem::Open: return refused(KeyProblem::Open);
    case PrivateFileProblem::TooLarge: return refused(KeyProblem::WrongSize);
    case PrivateFileProblem::Unreadable: break;
    }
    return refused(KeyProblem::Unreadable);
}

bool SigningKeyFile::save(const SigningKey& key)
{
    // Never over a key that is there: that one may have signed packs already.
    return write_private_file(path_, key.bytes(), Replace::Never);
}

Text signing_key_file_path(const Text& settings_folder)
{
    return join_texts({settings_folder, "/", Text(kSigningKeyFileName)});
}

StoredKey publishing_key(SigningKeyStore& store)
{
    StoredKey kept = store.load();
    if (kept.problem != KeyProblem::Missing)
        return kept;
    SigningKey made = SigningKey::generate();
    if (store.save(made))
        return StoredKey{std::move(made), KeyProblem::None};
    // Another publish may have kept its key first; that one is the key.
    kept = store.load();
    return kept.problem == KeyProblem::Missing ? refused(KeyProblem::Unwritable) : kept;
}

Text key_problem_message(KeyProblem problem)
{
    switch (problem) {
    case KeyProblem::None:
    case KeyProblem::Missing: break;
    case KeyProblem::Open: return gbk(kKeyFileOpenMessage);
    case KeyProblem::WrongSize: return gbk(kKeyFileSizeMessage);
    case KeyProblem::Damaged: return gbk(kKeyFileDamagedMessage);
    case KeyProblem::Unreadable: return gbk(kKeyFileUnreadableMessage);
    case KeyProblem::Unwritable: return gbk(kKeyFileUnwritableMessage);
    case KeyProblem::KeyringFailed: return gbk(kKeyringFailedMessage);
    }
    return Text();
}

} // namespace team
