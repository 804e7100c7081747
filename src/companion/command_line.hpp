#pragma once
// The few words the program understands on its command line. Anything else
// is reported and changes nothing: the window is opened as without it.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace companion {

enum class StartRequest {
    Window,  // show the window (the running instance's, when there is one)
    Pick,    // open the picker (starting the program hidden when none runs)
    Hidden,  // start in the tray with no window (at log-in); nothing when one runs
    Help,    // print the usage and end
    Version, // print the version and end
};

struct CommandLine {
    StartRequest request = StartRequest::Window;
    std::vector<std::string> ignored; // arguments not understood, as given
};

// The arguments after the program's name. --help or --version anywhere wins
// over --pick, as a user asking for help expects, and --pick over --hidden.
CommandLine read_command_line(std::span<const std::string_view> arguments);

// What --help prints, for the program called `program_name`.
std::string usage_text(std::string_view program_name);
// What --version prints: the name and the version of the window's caption.
std::string version_text(std::string_view program_name);

} // namespace companion
