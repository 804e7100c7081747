#pragma once
// What the program and its fetch helper (toolbox-fetch) say to each other
// for a conditional GET: the request on the helper's
// standard input (secrets included: the command line is visible to every
// user of the machine) and the answer on its standard output.
//
// Request, one "name=value" line each, LF-ended: address, etag,
// last-modified, user, password, large ("1" or empty). Answer: the lines failure, status, etag,
// last-modified and retry-after, an empty line, then the body as it came.
#include <cstddef>
#include <optional>
#include <string_view>

#include "host/text.hpp"

// `toolbox-fetch get`: a conditional GET, request and answer as below.
inline constexpr std::string_view kFetchGetVerb = "get";
// `toolbox-fetch put ADDRESS FILE` and `toolbox-fetch delete ADDRESS`: a
// file put in a WebDAV folder or taken out of it, the user and password on
// the standard input.
inline constexpr std::string_view kFetchPutVerb = "put";
inline constexpr std::string_view kFetchDeleteVerb = "delete";

// A request with its secrets: as much as a helper is handed on its standard
// input (kMaxProgramInput).
inline constexpr std::size_t kMaxFetchRequestBytes = 4096;
// The largest body the get verb takes: a team's pack is far smaller.
inline constexpr std::size_t kMaxFetchBodyBytes = std::size_t{8} << 20;
// The largest body of a large transfer, up or down: a picture as large as
// the material library takes one.
inline constexpr std::size_t kMaxLargeBodyBytes = std::size_t{64} << 20;
// Room for the answer's head beside its body (libcurl bounds a header line
// at 100 KiB).
inline constexpr std::size_t kMaxFetchHeadBytes = std::size_t{1} << 20;

struct FetchRequest {
    Text address;
    // The validators of the body held: the server then answers 304 and sends
    // no body when it has not changed. Empty: none held.
    Text etag;
    Text last_modified;
    // Basic authentication where the folder needs it; empty user: none.
    Text user;
    Text password;
    // A large body (a picture): taken up to kMaxLargeBodyBytes for as long
    // as it keeps coming, where a pack must come within the helper's short
    // time bound.
    bool large = false;
};

enum class FetchFailure {
    None,        // the server answered: see the status
    NoAnswer,    // no connection, no such host, or the helper did not run
    TooSlow,     // the time bound passed before the whole answer came
    TooLarge,    // the body passed the size bound
    OtherScheme, // redirected to a scheme other than the address's own
    BrokenOff,   // the connection ended in the middle of the answer
    BadAddress,  // not an http or https address
};

struct FetchAnswer {
    FetchFailure failure = FetchFailure::None;
    long status = 0;
    // The body of a 2xx answer; empty for any other.
    Bytes body;
    // As the server sent them with this answer; empty when it did not.
    Text etag;
    Text last_modified;
    Text retry_after;
};

// nullopt when a field holds a line break or NUL, or the whole passes
// kMaxFetchRequestBytes.
std::optional<Bytes> encode_fetch_request(const FetchRequest& request);
std::optional<FetchRequest> decode_fetch_request(const Bytes& data);

// Header values holding a line break are left out.
Bytes encode_fetch_answer(const FetchAnswer& answer);
// nullopt when the head is missing or damaged.
std::optional<FetchAnswer> decode_fetch_answer(const Bytes& data);
