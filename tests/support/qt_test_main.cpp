// The main of the tests that need a display: one QApplication for the whole
// run, set up as the program sets it up, so the web engine can start.
#include <QApplication>
#include <gtest/gtest.h>

#include "platform/qt_program.hpp"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    prepare_application();
    QApplication application(argc, argv);
    // Tests close and reopen the window; that must not end the application.
    QApplication::setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
