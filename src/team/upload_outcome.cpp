#include "team/upload_outcome.hpp"

#include <charconv>
#include <system_error>

#include "host/charset.hpp"
#include "team/team_texts.hpp"

namespace team {

namespace {

std::string_view scheme_of(std::string_view address)
{
    const std::size_t end = address.find("://");
    return end == std::string_view::npos ? std::string_view() : address.substr(0, end);
}

bool same_letters(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if ((a[i] | 0x20) != (b[i] | 0x20))
            return false;
    return true;
}

UploadProblem problem_of(long status, std::string_view location, std::string_view address)
{
    if (status >= 200 && status <= 299)
        return UploadProblem::None;
    if (status >= 300 && status <= 399)
        return same_letters(scheme_of(location), scheme_of(address)) || location.empty()
                   ? UploadProblem::Moved
                   : UploadProblem::OtherScheme;
    switch (status) {
    case 0: return UploadProblem::NoAnswer;
    case 401: return UploadProblem::Refused;
    case 403: return UploadProblem::Forbidden;
    case 404:
    case 409: return UploadProblem::NoFolder;
    default: break;
    }
    return status >= 500 && status <= 599 ? UploadProblem::ServerError : UploadProblem::OtherStatus;
}

} // namespace

UploadOutcome upload_outcome(std::string_view report, const Text& address)
{
    const std::size_t first_end = report.find('\n');
    if (first_end == std::string_view::npos)
        return {};
    const std::string_view status_text = report.substr(0, first_end);
    std::string_view location = report.substr(first_end + 1);
    if (location.ends_with('\n'))
        location.remove_suffix(1);
    long status = 0;
    const auto [end, error] =
        std::from_chars(status_text.data(), status_text.data() + status_text.size(), status);
    if (error != std::errc() || end != status_text.data() + status_text.size() || status < 0 ||
        status > 999)
        return {};
    return {problem_of(status, location, address), status};
}

Text upload_problem_message(const UploadOutcome& outcome)
{
    const std::string status = std::to_string(outcome.status);
    switch (outcome.problem) {
    case UploadProblem::None: break;
    case UploadProblem::NoAnswer: return gbk(kUploadNoAnswerMessage);
    case UploadProblem::Refused: return gbk(kUploadRefusedMessage);
    case UploadProblem::Forbidden: return gbk(kUploadForbiddenMessage);
    case UploadProblem::NoFolder: return gbk(kUploadNoFolderMessage);
    case UploadProblem::ServerError:
        return gbk(kUploadServerErrorStart) + status + gbk(kUploadServerErrorEnd);
    case UploadProblem::OtherScheme: return gbk(kUploadOtherSchemeMessage);
    case UploadProblem::Moved: return gbk(kUploadMovedMessage);
    case UploadProblem::OtherStatus:
        return gbk(kUploadOtherStatusStart) + status + gbk(kUploadOtherStatusEnd);
    }
    return Text();
}

} // namespace team
