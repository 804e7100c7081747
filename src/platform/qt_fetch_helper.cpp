#include "platform/qt_fetch_helper.hpp"

#include "host/fetch_by_helper.hpp"
#include "host/program_output.hpp"

team::ServerWrite server_write_through_helper(const Text& program_directory)
{
    return [helper = program_directory + "/" + kFetchProgram](
               const std::vector<std::string>& arguments, std::string_view input) {
        const Bytes report = program_output(helper, arguments, input);
        return std::string(report.begin(), report.end());
    };
}

team::PackFetch pack_fetch_through_helper(const Text& helper, const std::stop_token& stop)
{
    return [helper, stop](const FetchRequest& request) {
        return fetch_by_helper(helper, request, stop);
    };
}
