#pragma once
// Stamped copies of picture files: each decoded as the material library
// decodes (checked, bounded, upright), stamped (qt_stamp) and written whole
// under its new name. The pictures are shared out over the processor's
// cores; call it away from the window's thread. The originals are only read.
#include <QString>
#include <optional>
#include <vector>

#include "material/picture_check.hpp"
#include "platform/qt_stamp.hpp"

struct StampJob {
    QString source;
    QString target; // .jpg or .jpeg: JPEG, else PNG (save_picture_copy)
};

struct StampOutcome {
    bool written = false;
    // Why the source was not taken as a picture; none when it was stamped,
    // or when only the writing failed.
    std::optional<material::PictureRefusal> refusal;
};

// One outcome a job, in the jobs' order. A job that fails leaves the others
// to go on.
std::vector<StampOutcome> stamp_picture_files(const std::vector<StampJob>& jobs,
                                              const StampContent& stamp);
