#pragma once
// Where 配置.ini lies. A copy whose folder can be written (a portable copy)
// keeps it beside the executable. A copy whose folder cannot be written, or
// that lies in the system's /usr (an installed one, also when root runs it), keeps it in the user's
// own folder, and on its first start there takes a readable 配置.ini beside the executable as the
// start (a site-wide default). The user's folder is the one place where the program reads the
// environment.
#include "host/text.hpp"

// The settings file for the program in this folder (file-system bytes).
// Seeds the user's file when it is missing and a seed is readable.
Text settings_file_path(const Text& program_directory);

// $XDG_CONFIG_HOME, or ~/.config when that is unset or not absolute. Empty
// when no home folder is known.
Text user_config_folder();

// <user_config_folder()>/<program id>; empty when no home folder is known.
Text user_settings_folder();
