#include "platform/qt_stamp_files.hpp"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <utility>

#include "platform/qt_picture_copy.hpp"
#include "platform/qt_picture_reader.hpp"

namespace {

StampOutcome stamp_file(const StampJob& job, const StampContent& stamp)
{
    DecodedPicture decoded = decode_picture_file(job.source);
    if (decoded.refusal)
        return {false, decoded.refusal};
    // Drawn on the decoded picture itself: it is not needed after.
    const QImage stamped = stamped_picture(std::move(decoded.image), stamp);
    return {!stamped.isNull() && save_picture_copy(stamped, job.target), std::nullopt};
}

} // namespace

std::vector<StampOutcome> stamp_picture_files(const std::vector<StampJob>& jobs,
                                              const StampContent& stamp)
{
    std::vector<StampOutcome> outcomes(jobs.size());
    // Each picture is decoded, drawn on and encoded on its own: the threads
    // share nothing but the count of the next job.
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < jobs.size(); i = next++)
            outcomes[i] = stamp_file(jobs[i], stamp);
    };
    const std::size_t cores = std::max(1U, std::thread::hardware_concurrency());
    std::vector<std::thread> helpers;
    for (std::size_t i = 1; i < std::min(cores, jobs.size()); ++i)
        helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers)
        helper.join();
    return outcomes;
}
