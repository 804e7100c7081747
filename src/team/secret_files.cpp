#include "team/secret_files.hpp"

#include <cerrno>
#include <unistd.h>

#include "host/text_functions.hpp"
#include "team/private_file.hpp"

namespace team {

namespace {

// A password or a key; anything longer is not one of ours.
constexpr std::size_t kMaxSecretBytes = 4096;

} // namespace

SecretReading SecretFiles::read(const std::string& name) const
{
    PrivateFile file = read_private_file(join_texts({folder_, "/", name}), kMaxSecretBytes);
    switch (file.problem) {
    case PrivateFileProblem::None: return {SecretStatus::Found, std::move(file.bytes)};
    case PrivateFileProblem::Missing: return {SecretStatus::Missing, {}};
    case PrivateFileProblem::Open:
    case PrivateFileProblem::TooLarge:
    case PrivateFileProblem::Unreadable: break;
    }
    return {SecretStatus::Failed, {}};
}

bool SecretFiles::write(const std::string& name, std::string_view secret)
{
    return !folder_.empty() &&
           write_private_file(join_texts({folder_, "/", name}), secret, Replace::Always);
}

bool SecretFiles::remove(const std::string& name)
{
    return !folder_.empty() &&
           (unlink(join_texts({folder_, "/", name}).c_str()) == 0 || errno == ENOENT);
}

} // namespace team
