#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "companion/command_line.hpp"
#include "companion/companion_texts.hpp"
#include "host/freed_memory.hpp"
#include "host/program_directory.hpp"
#include "platform/qt_companion.hpp"
#include "platform/qt_program.hpp"

// Only --pick, --help and --version are read from the command line; Qt gets
// only the program's name.
int main(int argc, char** argv)
{
    const std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
    const companion::CommandLine line = companion::read_command_line(arguments);
    const std::string_view path = argc > 0 ? argv[0] : "toolbox";
    const std::string_view program_name = path.substr(path.rfind('/') + 1);
    if (line.request == companion::StartRequest::Help ||
        line.request == companion::StartRequest::Version) {
        const std::string text = line.request == companion::StartRequest::Help
                                     ? companion::usage_text(program_name)
                                     : companion::version_text(program_name);
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    for (const std::string& ignored : line.ignored)
        std::fprintf(stderr, "%s%s\n", companion::kIgnoredArgument.data(), ignored.c_str());

    keep_freed_memory_for_reuse();
    prepare_application();
    static char name[] = "toolbox";
    static char* qt_argv[] = {name, nullptr};
    int qt_argc = 1;
    QApplication application(qt_argc, qt_argv);

    const Text directory = executable_directory();
    // Every path the program uses is absolute, so a failure here changes nothing.
    (void)!chdir(directory.empty() ? "/" : directory.c_str());
    return run_companion(directory, line.request);
}
