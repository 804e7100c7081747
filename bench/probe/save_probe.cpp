// The two save buttons, 保存日志配置 (seven keys) and 保存配置 (three keys),
// pressed while another process (this probe) holds the settings folder's
// lock, against the same press with the lock free: click → the window has
// answered the window manager's pings and drawn (DrivenWindow::wait_handled),
// which is how long the window stayed frozen. The lock is let go once the
// window has answered, so a save waiting for it in the background goes
// through. Each press is made in a program started for it in a folder of its
// own (a copy of the program, no settings file), then closed.
//
// Usage: save_probe ROUNDS PROGRAM
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "probe/driven_window.hpp"
#include "probe/figures.hpp"
#include "probe/program_folder.hpp"
#include "window/control_names.hpp"

namespace {

namespace fs = std::filesystem;

constexpr auto kCloseGrace = std::chrono::seconds(20);

// The folder's settings lock, as another copy of the program takes it.
class HeldLock {
public:
    explicit HeldLock(const std::string& folder)
        : fd_(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (fd_ < 0 || flock(fd_, LOCK_EX) != 0)
            throw std::runtime_error("cannot lock " + folder);
    }
    ~HeldLock() { close(fd_); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

private:
    int fd_;
};

double frozen_ms(XSession& x, const std::string& program, std::string_view button, bool locked)
{
    const ProgramFolder copy(program);
    DrivenWindow window(x, {copy.program()});
    window.show_page_of(button);
    window.settle();
    double ms = 0;
    {
        std::optional<HeldLock> lock;
        if (locked)
            lock.emplace(copy.folder());
        const Clock::time_point clicked = window.click(button);
        const auto handled = window.wait_handled();
        if (!handled)
            throw std::runtime_error("the window did not answer after a click on " +
                                     std::string(button));
        ms = milliseconds(*handled - clicked);
    }
    window.program().close(kCloseGrace);
    return ms;
}

} // namespace

int main(int argc, char** argv)
try {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ROUNDS PROGRAM\n", argv[0]);
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    const std::string program = fs::canonical(argv[2]).string();
    stop_on_signals();
    XSession x;
    const std::string load_before = load_average();

    struct Press {
        std::string_view button;
        const char* title;
        Series locked{"lock held elsewhere", {}};
        Series free{"lock free", {}};
    };
    Press presses[] = {
        {control::按钮36, "保存日志配置: click → the window answers and has drawn, ms"},
        {control::按钮3, "保存配置: click → the window answers and has drawn, ms"},
    };
    for (int round = 1; round <= rounds; ++round)
        for (Press& press : presses)
            for (const bool locked : {true, false}) {
                const double ms = frozen_ms(x, program, press.button, locked);
                std::fprintf(stderr, "round %d of %d, %s, %s: %.1f ms\n", round, rounds,
                             std::string(press.button).c_str(), locked ? "locked" : "free", ms);
                (locked ? press.locked : press.free).values.push_back(ms);
            }

    std::printf("Save presses of %s, %d rounds, median (min–max); load average before %s, after "
                "%s\n\n",
                program.c_str(), rounds, load_before.c_str(), load_average().c_str());
    for (const Press& press : presses)
        print_measure(press.title, {press.locked, press.free}, 1, true);
    return 0;
} catch (const std::exception& e) {
    std::fprintf(stderr, "save_probe: %s\n", e.what());
    return 1;
}
