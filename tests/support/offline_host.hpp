#pragma once
// A RecordingHost whose window names the program's own version, as the
// program's window does, so a test sees the settings alone.
#include "support/recording_host.hpp"
#include "window/control_names.hpp"

class OfflineHost : public RecordingHost {
public:
    explicit OfflineHost(Text program_directory) : RecordingHost(std::move(program_directory))
    {
        control(control::标签0当前版).content = "1.9";
    }
};
