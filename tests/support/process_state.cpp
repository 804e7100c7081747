#include "support/process_state.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

std::optional<ProcessStat> process_stat(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(file, line);
    // The name stands in parentheses and may itself hold blanks and ")".
    const std::size_t open = line.find(" (");
    const std::size_t close = line.rfind(") ");
    if (open == std::string::npos || close == std::string::npos)
        return std::nullopt;
    ProcessStat stat;
    stat.name = line.substr(open + 2, close - open - 2);
    std::istringstream rest(line.substr(close + 2));
    rest >> stat.state >> stat.parent;
    return stat;
}

bool has_ended(pid_t pid)
{
    const std::optional<ProcessStat> stat = process_stat(pid);
    return !stat || stat->state == 'Z';
}

std::vector<pid_t> children_named(pid_t parent, const std::string& name)
{
    std::vector<pid_t> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string pid = entry.path().filename();
        if (pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const std::optional<ProcessStat> stat = process_stat(std::stoi(pid));
        if (stat && stat->parent == parent && stat->state != 'Z' && stat->name == name)
            found.push_back(std::stoi(pid));
    }
    return found;
}
