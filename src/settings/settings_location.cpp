#include "settings/settings_location.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "settings/settings_texts.hpp"
#include "host/file_access.hpp"
#include "host/program_directory.hpp"
#include "host/text_functions.hpp"
#include "places/maker_places.hpp"

namespace {

bool is_absolute(const char* path)
{
    return path != nullptr && path[0] == '/';
}

// $HOME, or the account's home folder when that is unset or not absolute.
Text home_folder()
{
    const char* home = std::getenv("HOME");
    if (is_absolute(home))
        return home;
    const passwd* account = getpwuid(geteuid());
    return account && is_absolute(account->pw_dir) ? Text(account->pw_dir) : Text();
}

} // namespace

Text user_config_folder()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (is_absolute(config))
        return config;
    const Text home = home_folder();
    return home.empty() ? Text() : home + "/.config";
}

Text user_settings_folder()
{
    const Text base = user_config_folder();
    return base.empty() ? Text() : join_texts({base, "/", Text(maker::kProgramId)});
}

Text settings_file_path(const Text& program_directory)
{
    Text beside = join_texts({program_directory, "/", Text(settings::kFileName)});
    if (!installed_by_the_system(program_directory) &&
        writable(program_directory.empty() ? Text("/") : program_directory))
        return beside;
    const Text folder = user_settings_folder();
    if (folder.empty())
        return beside; // nowhere else to go: the write fails and says so
    Text own = join_texts({folder, "/", Text(settings::kFileName)});
    if (access(own.c_str(), F_OK) != 0 && access(beside.c_str(), R_OK) == 0 && make_folders(folder))
        copy_file_once(beside, own);
    return own;
}
