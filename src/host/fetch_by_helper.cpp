#include "host/fetch_by_helper.hpp"

#include "host/program_output.hpp"

FetchAnswer fetch_by_helper(const std::string& helper, const FetchRequest& request,
                            const std::stop_token& stop)
{
    FetchAnswer no_answer;
    no_answer.failure = FetchFailure::NoAnswer;
    const std::optional<Bytes> input = encode_fetch_request(request);
    if (!input)
        return no_answer;
    const std::size_t most = request.large ? kMaxLargeBodyBytes : kMaxFetchBodyBytes;
    const Bytes output = program_output(
        helper, {Text(kFetchGetVerb)},
        std::string_view(reinterpret_cast<const char*>(input->data()), input->size()), stop,
        most + kMaxFetchHeadBytes);
    return decode_fetch_answer(output).value_or(no_answer);
}
