#include "companion/autostart.hpp"

#include <unistd.h>

#include <cerrno>

#include "companion/companion_texts.hpp"
#include "host/file_access.hpp"
#include "host/file_store.hpp"
#include "places/maker_places.hpp"
#include "settings/settings_location.hpp"

namespace companion {
namespace {

// The program's path as one quoted argument of Exec: inside the quotes " ` $
// and \ take a backslash, and each backslash of the result is written twice
// by the general rule of a desktop entry's strings; a % is written twice.
std::optional<std::string> exec_argument(const Text& path)
{
    std::string quoted = "\"";
    for (const char c : path) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return std::nullopt;
        if (c == '"' || c == '`' || c == '$')
            quoted += "\\\\";
        else if (c == '\\')
            quoted += "\\\\\\";
        else if (c == '%')
            quoted += '%';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

} // namespace

Text autostart_entry_path()
{
    const Text config = user_config_folder();
    if (config.empty())
        return Text();
    return config + "/autostart/" + Text(maker::kProgramId) + ".desktop";
}

std::optional<std::string> autostart_entry(const Text& program_path)
{
    const std::optional<std::string> program = exec_argument(program_path);
    if (!program)
        return std::nullopt;
    std::string entry = "[Desktop Entry]\nType=Application\nName=";
    entry += kAutostartName;
    entry += "\nComment=";
    entry += kAutostartComment;
    entry += "\nExec=" + *program + ' ' + std::string(kHiddenOption);
    entry += "\nIcon=" + std::string(maker::kProgramId);
    entry += "\nTerminal=false\nX-GNOME-Autostart-enabled=true\n";
    return entry;
}

bool starts_with_session()
{
    const Text path = autostart_entry_path();
    return !path.empty() && access(path.c_str(), F_OK) == 0;
}

bool set_starts_with_session(bool starts, const Text& program_path)
{
    const Text path = autostart_entry_path();
    if (path.empty())
        return false;
    if (!starts)
        return unlink(path.c_str()) == 0 || errno == ENOENT;
    const std::optional<std::string> entry = autostart_entry(program_path);
    return entry && make_folders(folder_of(path)) && replace_stored_file(path, *entry);
}

} // namespace companion
