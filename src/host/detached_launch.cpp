#include "host/detached_launch.hpp"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string find_on_path(const std::string& program)
{
    if (program.find('/') != std::string::npos)
        return access(program.c_str(), X_OK) == 0 ? program : std::string();
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        std::string candidate = end > start ? folders.substr(start, end - start) : ".";
        candidate += '/';
        candidate += program;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

} // namespace

bool launch_detached(const std::string& program, const std::vector<std::string>& arguments)
{
    const std::string path = find_on_path(program);
    if (path.empty())
        return false;
    // Everything the child needs is made before the fork: between fork and
    // exec only async-signal-safe calls are allowed (other threads may hold
    // the allocator's lock).
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    // It talks to no terminal or pipe of ours either: a browser started from
    // it would otherwise hold them open for as long as it runs.
    const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    int ready[2];
    if (null < 0 || pipe2(ready, O_CLOEXEC) != 0) {
        if (null >= 0)
            close(null);
        return false;
    }
    const pid_t child = fork();
    if (child < 0) {
        close(null);
        close(ready[0]);
        close(ready[1]);
        return false;
    }
    if (child == 0) {
        // A session of its own, and a grandchild that init adopts.
        setsid();
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
        const pid_t grandchild = fork();
        if (grandchild != 0)
            _exit(grandchild < 0 ? 1 : 0);
        execv(path.c_str(), argv.data());
        // Tell the parent the program could not be started.
        const char failed = 1;
        (void)!write(ready[1], &failed, 1);
        _exit(127);
    }
    close(null);
    close(ready[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The pipe closes at the grandchild's exec (or its end): one byte means exec failed.
    char failed = 0;
    ssize_t n;
    while ((n = read(ready[0], &failed, 1)) < 0 && errno == EINTR) {
    }
    close(ready[0]);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && n == 0;
}

bool open_with_desktop(const std::string& address)
{
    return launch_detached("xdg-open", {address});
}
