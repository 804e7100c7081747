#pragma once
// What came of a pack's upload to a WebDAV folder, from the fetch helper's
// report ("<status>\n<where a redirect points>\n"), and what the upline is
// told of it.
#include <string_view>

#include "host/text.hpp"

namespace team {

enum class UploadProblem {
    None,        // 2xx: the pack is on the server
    NoAnswer,    // no server, a silent one, or no helper
    Refused,     // 401: wrong user or app password
    Forbidden,   // 403: the user may not write there
    NoFolder,    // 404, 409: the folder is not there (and could not be made)
    ServerError, // 5xx
    OtherScheme, // redirected from http to https or back
    Moved,       // redirected elsewhere on the same scheme
    OtherStatus, // anything else
};

struct UploadOutcome {
    UploadProblem problem = UploadProblem::NoAnswer;
    long status = 0;
};

// `address`: where the pack was put (its scheme is compared with the redirect's).
UploadOutcome upload_outcome(std::string_view report, const Text& address);

// The upline's one line (GBK); empty for None.
Text upload_problem_message(const UploadOutcome& outcome);

} // namespace team
