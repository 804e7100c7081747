#include <QApplication>
#include <malloc.h>
#include <unistd.h>

#include "platform/qt_program.hpp"
#include "host/program_directory.hpp"

// The program reads no command line: Qt gets only the program's name.
int main()
{
    // A journal text of megabytes passes through a few buffers of its size
    // on every press. Kept in the heap once freed (up to 32 MiB), they are
    // reused warm instead of being mapped afresh and faulted in page by page
    // each time, which cost more than the work on the text itself.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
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
