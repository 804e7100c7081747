#include "update/checks_for_updates.hpp"

#include "host/program_directory.hpp"

bool checks_for_updates(const Text& program_directory)
{
    return !installed_by_the_system(program_directory);
}
