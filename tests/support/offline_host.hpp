#pragma once
// A RecordingHost whose release page names the program's own version, so the
// update check at creation stays quiet and a test sees the settings alone.
#include <string>

#include "support/recording_host.hpp"
#include "window/control_names.hpp"

class OfflineHost : public RecordingHost {
public:
    explicit OfflineHost(Text program_directory) : RecordingHost(std::move(program_directory))
    {
        control(control::标签0当前版).content = "1.9";
    }
    Bytes http_get(const Text&) override
    {
        const std::string page = "<title>Talvano工具箱1.9~</title>";
        return Bytes(page.begin(), page.end());
    }
};
