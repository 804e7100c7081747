// Work put off until the window has shown runs once, only after the window's
// first paint, on the real X display.
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

#include "platform/qt_first_paint.hpp"

namespace {

class CountedPaints : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* /*event*/) override { ++paints; }
};

TEST(FirstPaint, RunsOnceAfterTheWindowFirstPainted)
{
    CountedPaints window;
    window.resize(200, 100);
    std::vector<int> paints_when_run;
    after_first_paint(window, [&] { paints_when_run.push_back(window.paints); });
    QCoreApplication::processEvents();
    EXPECT_TRUE(paints_when_run.empty()) << "ran before the window showed";

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !paints_when_run.empty(); }));
    EXPECT_GE(paints_when_run.front(), 1) << "ran before the window painted";

    const int painted = window.paints;
    window.repaint();
    window.hide();
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.paints > painted + 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(paints_when_run.size(), 1U) << "ran again at a later paint";
}

} // namespace
