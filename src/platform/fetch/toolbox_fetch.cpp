// toolbox-fetch: the program's one way to the network, a short-lived helper,
// so that libcurl and the TLS libraries are loaded by it and never by the
// program itself. What it does is the first argument, from a small table:
//
//   toolbox-fetch ADDRESS
//       writes the body of the answer to an HTTP GET of the address to the
//       standard output, as http_get_success gives it (nothing when there is
//       no answer or it is no success), and ends with status 0.
//   toolbox-fetch put ADDRESS FILE
//       PUTs the file to the WebDAV address, with the user and the password
//       as the first two lines of the standard input (never in the arguments,
//       which every user of the machine can read). Where the folder is
//       missing (409) it is made (MKCOL) and the PUT tried once more. Writes
//       "<status>\n<where a redirect points>\n", status 0 for no answer.
//   toolbox-fetch delete ADDRESS
//       DELETEs the file at the WebDAV address, the user and password as for
//       put; writes the same report.
//   toolbox-fetch get
//       a conditional GET (a team pack fetched again only when it changed,
//       or a picture of its posts, which may be large and slow to come):
//       the request, password included, on the standard input, the answer
//       (status, validators, body) on the standard output, both as
//       host/fetch_exchange.hpp says.
#include <cerrno>
#include <cstddef>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>

#include "host/fetch_exchange.hpp"
#include "host/http_client.hpp"
#include "host/write_all.hpp"

namespace {

constexpr long kConflict = 409;
constexpr long kCreated = 201;

int get(char** arguments)
{
    const Bytes body = http_get_success(arguments[0]);
    return write_all(STDOUT_FILENO, {reinterpret_cast<const char*>(body.data()), body.size()}) ? 0
                                                                                               : 1;
}

// The folder an address lies in, with its slash: "http://h/a/b.txt" gives
// "http://h/a/"; empty when the file lies at the server's root.
std::string folder_of(const std::string& address)
{
    const std::size_t scheme = address.find("://");
    const std::size_t path =
        scheme == std::string::npos ? std::string::npos : address.find('/', scheme + 3);
    const std::size_t slash = address.rfind('/');
    if (path == std::string::npos || slash <= path)
        return {};
    return address.substr(0, slash + 1);
}

// The user and password lines of the standard input.
std::optional<HttpCredentials> read_credentials()
{
    HttpCredentials credentials;
    if (!std::getline(std::cin, credentials.user) || !std::getline(std::cin, credentials.password))
        return std::nullopt;
    return credentials;
}

int report(const HttpOutcome& outcome)
{
    return write_all(STDOUT_FILENO, std::to_string(outcome.status) + "\n" + outcome.location + "\n")
               ? 0
               : 1;
}

int put(char** arguments)
{
    const std::string address = arguments[0];
    std::ifstream file(arguments[1], std::ios::binary);
    const std::string body(std::istreambuf_iterator<char>(file), {});
    if (!file || body.empty() || body.size() > kMaxLargeBodyBytes)
        return 1;
    const std::optional<HttpCredentials> credentials = read_credentials();
    if (!credentials)
        return 1;
    // A pack, and more so a picture, may go up over a slow line.
    const HttpLimits limits = large_transfer_limits(kMaxLargeBodyBytes);
    HttpOutcome outcome = http_put(address, body, *credentials, limits);
    if (outcome.status == kConflict && !folder_of(address).empty() &&
        http_make_folder(folder_of(address), *credentials).status == kCreated)
        outcome = http_put(address, body, *credentials, limits);
    return report(outcome);
}

int delete_file(char** arguments)
{
    const std::optional<HttpCredentials> credentials = read_credentials();
    return credentials ? report(http_delete(arguments[0], *credentials)) : 1;
}

// The standard input to its end; nullopt past the request's bound.
std::optional<Bytes> read_request()
{
    Bytes data;
    std::uint8_t buffer[4096];
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return data;
        if (data.size() + static_cast<std::size_t>(n) > kMaxFetchRequestBytes)
            return std::nullopt;
        data.insert(data.end(), buffer, buffer + n);
    }
}

int conditional_get(char** /*arguments*/)
{
    const std::optional<Bytes> data = read_request();
    const std::optional<FetchRequest> request = data ? decode_fetch_request(*data) : std::nullopt;
    if (!request)
        return 2;
    HttpLimits limits;
    limits.max_body_bytes = kMaxFetchBodyBytes;
    if (request->large)
        limits = large_transfer_limits(kMaxLargeBodyBytes);
    const Bytes answer = encode_fetch_answer(http_fetch(*request, limits));
    return write_all(STDOUT_FILENO, {reinterpret_cast<const char*>(answer.data()), answer.size()})
               ? 0
               : 1;
}

struct Verb {
    std::string_view name; // empty: the first argument is the address
    int arguments;         // after the verb
    int (*run)(char** arguments);
};

// The named verbs first: the address alone would take any one argument.
constexpr Verb kVerbs[] = {
    {kFetchPutVerb, 2, &put},
    {kFetchDeleteVerb, 1, &delete_file},
    {kFetchGetVerb, 0, &conditional_get},
    {"", 1, &get},
};

} // namespace

int main(int argc, char** argv)
{
    for (const Verb& verb : kVerbs) {
        const int skip = verb.name.empty() ? 1 : 2;
        if (argc == skip + verb.arguments && (verb.name.empty() || argv[1] == verb.name))
            return verb.run(argv + skip);
    }
    return 2;
}
