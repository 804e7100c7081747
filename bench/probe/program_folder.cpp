#include "probe/program_folder.hpp"

#include <stdlib.h>

#include <stdexcept>

ProgramFolder::ProgramFolder(const std::string& program)
{
    char pattern[] = "/tmp/toolbox-probe-XXXXXX";
    if (!mkdtemp(pattern))
        throw std::runtime_error("cannot make a folder");
    folder_ = pattern;
    std::filesystem::copy_file(program, folder_ / "toolbox");
}

ProgramFolder::~ProgramFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}
