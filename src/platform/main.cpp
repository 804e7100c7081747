#include <QApplication>
#include <unistd.h>

#include "platform/qt_program.hpp"
#include "host/program_directory.hpp"

// The program reads no command line: Qt gets only the program's name.
int main()
{
    prepare_application();
    static char name[] = "toolbox";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    QApplication application(argc, argv);

    const Text directory = executable_directory();
    // Every path the program uses is absolute, so a failure here changes nothing.
    (void)!chdir(directory.empty() ? "/" : directory.c_str());
    return run_program(directory);
}
