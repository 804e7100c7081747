#include "host/program_directory.hpp"

#include <unistd.h>

#include <vector>

Text executable_directory()
{
    std::vector<char> buffer(4096);
    while (true) {
        const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return Text();
        if (static_cast<std::size_t>(n) < buffer.size()) {
            const Text path(buffer.data(), static_cast<std::size_t>(n));
            const std::size_t slash = path.rfind('/');
            return slash == Text::npos ? Text() : path.substr(0, slash);
        }
        buffer.resize(buffer.size() * 2); // the path may have been cut: try again
    }
}

bool installed_by_the_system(const Text& program_directory)
{
    return program_directory.starts_with("/usr/") && program_directory != "/usr/local" &&
           !program_directory.starts_with("/usr/local/");
}
