#include "host/program_output.hpp"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/write_all.hpp"

namespace {

// Reads the pipe to its end; false when it holds more than max_bytes.
bool read_all(int fd, Bytes& out, std::size_t max_bytes)
{
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return true;
        if (static_cast<std::size_t>(n) > max_bytes - out.size())
            return false;
        out.insert(out.end(), buffer, buffer + n);
    }
}

// Waits until the child has ended without reaping it, so that its id cannot
// be taken by another process while a stop may still kill it.
void wait_for_end(pid_t child)
{
    siginfo_t info{};
    while (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT) < 0 &&
           errno == EINTR) {
    }
}

int reap(pid_t child)
{
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

} // namespace

Bytes program_output(const std::string& program, const std::vector<std::string>& arguments,
                     const std::stop_token& stop, std::size_t max_bytes)
{
    return program_output(program, arguments, std::string_view(), stop, max_bytes);
}

Bytes program_output(const std::string& program, const std::vector<std::string>& arguments,
                     std::string_view input, const std::stop_token& stop, std::size_t max_bytes)
{
    if (input.size() > kMaxProgramInput)
        return {};
    // Everything the child needs is made before the fork: between fork and
    // exec only async-signal-safe calls are allowed.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t parent = getpid();

    const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    int out[2];
    if (null < 0 || pipe2(out, O_CLOEXEC) != 0) {
        if (null >= 0)
            close(null);
        return {};
    }
    // The input waits whole in a pipe of its own (far below a pipe's
    // capacity), so that writing it never waits for the child.
    int in[2] = {-1, -1};
    if (!input.empty() && (pipe2(in, O_CLOEXEC) != 0 || !write_all(in[1], input))) {
        for (const int fd : {in[0], in[1], null, out[0], out[1]})
            if (fd >= 0)
                close(fd);
        return {};
    }
    if (in[1] >= 0)
        close(in[1]);
    const pid_t child = fork();
    if (child == 0) {
        // Killed when the thread that started it ends, the program included;
        // the program may have ended before this took hold.
        if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent)
            _exit(127);
        dup2(in[0] >= 0 ? in[0] : null, STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(null);
    close(out[1]);
    if (in[0] >= 0)
        close(in[0]);
    if (child < 0) {
        close(out[0]);
        return {};
    }

    Bytes output;
    bool whole = false;
    {
        // Runs at once when the stop came before; the pipe then ends with the child.
        const std::stop_callback kill_child(stop, [child] { kill(child, SIGKILL); });
        whole = read_all(out[0], output, max_bytes);
        if (!whole)
            kill(child, SIGKILL);
        wait_for_end(child);
    }
    close(out[0]);
    const int status = reap(child);
    if (!whole || stop.stop_requested() || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return output;
}
