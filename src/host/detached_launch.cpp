#include "host/detached_launch.hpp"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <linux/close_range.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// How long the open command is watched for a failure.
constexpr std::chrono::milliseconds kOpenCommandWatch{3000};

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

// One byte on the pipe: 1 when the program ended well, 0 when it could not
// start or ended with another status.
void report(int pipe, bool well)
{
    const char byte = well ? 1 : 0;
    (void)!write(pipe, &byte, 1);
}

// Forks once more: the program runs in the child, and this process waits
// for its end and reports how it ended. Returns in the child only.
void watch_program(int pipe)
{
    const pid_t program = fork();
    if (program == 0)
        return;
    int status = 0;
    if (program > 0)
        while (waitpid(program, &status, 0) < 0 && errno == EINTR) {
        }
    report(pipe, program > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0);
    _exit(0);
}

// Without a watch the pipe closes at the program's exec (or its end): a
// byte means exec failed. With one, the byte tells how the program ended;
// none by the end of the watch means it is still running.
bool read_report(int pipe, std::chrono::milliseconds watch)
{
    pollfd wait{pipe, POLLIN, 0};
    const int timeout = watch.count() > 0 ? static_cast<int>(watch.count()) : -1;
    int ready;
    while ((ready = poll(&wait, 1, timeout)) < 0 && errno == EINTR) {
    }
    if (ready <= 0)
        return ready == 0;
    char byte = 0;
    ssize_t n;
    while ((n = read(pipe, &byte, 1)) < 0 && errno == EINTR) {
    }
    return watch.count() > 0 ? n == 1 && byte == 1 : n == 0;
}

} // namespace

bool launch_detached(const std::string& program, const std::vector<std::string>& arguments,
                     std::chrono::milliseconds watch)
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
        if (watch.count() > 0)
            watch_program(ready[1]);
        execv(path.c_str(), argv.data());
        // Tell the parent the program could not be started.
        report(ready[1], false);
        _exit(127);
    }
    close(null);
    close(ready[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const bool started =
        WIFEXITED(status) && WEXITSTATUS(status) == 0 && read_report(ready[0], watch);
    close(ready[0]);
    return started;
}

bool open_with_desktop(const std::string& address)
{
    return launch_detached("xdg-open", {address}, kOpenCommandWatch);
}
