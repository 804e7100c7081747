#include "companion/command_line.hpp"

#include "companion/companion_texts.hpp"
#include "window/control_names.hpp"
#include "window/control_table.hpp"

namespace companion {

CommandLine read_command_line(std::span<const std::string_view> arguments)
{
    CommandLine line;
    bool pick = false;
    bool hidden = false;
    bool help = false;
    bool version = false;
    for (std::string_view argument : arguments) {
        if (argument == kPickOption)
            pick = true;
        else if (argument == kHiddenOption)
            hidden = true;
        else if (argument == kHelpOption || argument == kShortHelpOption)
            help = true;
        else if (argument == kVersionOption)
            version = true;
        else
            line.ignored.emplace_back(argument);
    }
    if (help)
        line.request = StartRequest::Help;
    else if (version)
        line.request = StartRequest::Version;
    else if (pick)
        line.request = StartRequest::Pick;
    else if (hidden)
        line.request = StartRequest::Hidden;
    return line;
}

std::string usage_text(std::string_view program_name)
{
    std::string text(kUsageBefore);
    text += program_name;
    text += kUsageAfter;
    return text;
}

std::string version_text(std::string_view program_name)
{
    // The version the window shows, so that the two never differ.
    const window::ControlEntry* label = window::find_control(control::标签0当前版);
    std::string text(program_name);
    text += ' ';
    text += label ? label->caption : std::string();
    text += '\n';
    return text;
}

} // namespace companion
