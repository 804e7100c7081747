// The window at twice the scale (run by tests/hidpi/run_at_scale_2.sh on a
// 2560x1600 screen): its outer size in device pixels, and every caption drawn
// sharp at twice the size, cut nowhere it is not cut at scale 1.
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <algorithm>
#include <cstdlib>

#include "support/qt_app_fixture.hpp"
#include "support/qt_caption_fit.hpp"
#include "window/control_names.hpp"
#include "window/control_table.hpp"

namespace {

using HiDpi = AppFixture;
using window::ControlEntry;
using window::Kind;

constexpr int kScale = 2;

QString x_tool_output(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    tool.waitForFinished(10000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

int number_after(const QString& text, const QString& label)
{
    const QRegularExpression pattern(QRegularExpression::escape(label) +
                                     QStringLiteral(":\\s*(\\d+)"));
    return pattern.match(text).captured(1).toInt();
}

// The window's client area and frame as the X server has them, in device pixels.
struct XGeometry {
    QSize client;
    QMargins frame;
};

XGeometry x_geometry(WId id)
{
    const QString window = QString::number(id);
    const QString info = x_tool_output(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
    const QString extents =
        x_tool_output(QStringLiteral("xprop"),
                      {QStringLiteral("-id"), window, QStringLiteral("_NET_FRAME_EXTENTS")});
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
    const QStringList sides = extents.section(QLatin1Char('='), 1).split(QLatin1Char(','));
    XGeometry geometry{
        {number_after(info, QStringLiteral("Width")), number_after(info, QStringLiteral("Height"))},
        {}};
    if (sides.size() == 4)
        geometry.frame = QMargins(sides[0].trimmed().toInt(), sides[2].trimmed().toInt(),
                                  sides[1].trimmed().toInt(), sides[3].trimmed().toInt());
    return geometry;
}

// Where a control's dark pixels (its text and dark lines) lie inside it.
QRect ink_box(const QImage& image, const QRect& area)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 96)
                box |= QRect(x, y, 1, 1);
    return box;
}

// How far the image differs from itself drawn at half the size and blown up
// again: zero for an image drawn at scale 1 and doubled, clearly more for one
// drawn at its full size.
double fine_detail(const QImage& image, const QRect& area)
{
    const QImage part = image.copy(area).convertToFormat(QImage::Format_Grayscale8);
    const QImage coarse =
        part.scaled(part.size() / kScale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .scaled(part.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    double total = 0;
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x)
            total += std::abs(qGray(part.pixel(x, y)) - qGray(coarse.pixel(x, y)));
    return total / std::max(1, part.width() * part.height());
}

bool has_caption_drawn(Kind kind)
{
    return kind == Kind::Label || kind == Kind::Hyperlink || kind == Kind::PushButton;
}

} // namespace

TEST_F(HiDpi, TheWindowIsTwiceItsDescribedSizeInDevicePixels)
{
    start();
    process_events(500);
    ASSERT_EQ(window().devicePixelRatioF(), kScale);
    const XGeometry x = x_geometry(window().winId());
    EXPECT_EQ(x.client, window().size() * kScale);
    const QSize outer = x.client.grownBy(x.frame);
    // A client area of whole scaled units is even in device pixels; around a
    // frame of odd thickness the nearest outer size is one pixel off.
    EXPECT_LE(std::abs(outer.width() - kScale * window::kWindowWidth),
              (x.frame.left() + x.frame.right()) % 2)
        << "frame " << x.frame.left() << "+" << x.frame.right();
    EXPECT_LE(std::abs(outer.height() - kScale * window::kWindowHeight),
              (x.frame.top() + x.frame.bottom()) % 2)
        << "frame " << x.frame.top() << "+" << x.frame.bottom();
}

// Every page as the X server shows it at scale 2, against the same window
// drawn at scale 1: each caption sits where it sits at scale 1 (a caption cut
// short, or a line lost, moves the edge of its ink), and is drawn with the
// detail of the full device resolution.
TEST_F(HiDpi, EveryCaptionIsDrawnSharpAndWhereItIsAtScaleOne)
{
    start();
    process_events(500);
    auto* tabs = widget_as<QTabWidget>(control::选择夹1);
    ASSERT_NE(tabs, nullptr);
    std::ptrdiff_t compared = 0;
    for (int page = 0; page < tabs->count(); ++page) {
        tabs->setCurrentIndex(page);
        process_events(300);
        const QImage screen = window().screen()->grabWindow(window().winId()).toImage();
        ASSERT_EQ(screen.size(), window().size() * kScale);
        const QImage halved =
            screen.scaled(window().size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QImage one(window().size(), QImage::Format_RGB32);
        one.setDevicePixelRatio(1);
        window().render(&one);

        for (const ControlEntry& entry : window::control_table()) {
            QWidget* control = widget(entry.name);
            if (!has_caption_drawn(entry.kind) || !control->isVisible())
                continue;
            SCOPED_TRACE(entry.name);
            const QRect area(control->mapTo(&window(), QPoint(0, 0)), control->size());
            const QRect at_one = ink_box(one, area);
            const QRect at_two = ink_box(halved, area);
            EXPECT_FALSE(at_two.isEmpty()) << "nothing drawn";
            EXPECT_LE((at_one.topLeft() - at_two.topLeft()).manhattanLength(), 3)
                << "ink from " << at_two.left() << "," << at_two.top() << " at scale 2, "
                << at_one.left() << "," << at_one.top() << " at scale 1";
            EXPECT_LE((at_one.bottomRight() - at_two.bottomRight()).manhattanLength(), 3)
                << "ink to " << at_two.right() << "," << at_two.bottom() << " at scale 2, "
                << at_one.right() << "," << at_one.bottom() << " at scale 1";
            const QRect device_area(area.topLeft() * kScale, area.size() * kScale);
            EXPECT_GT(fine_detail(screen, device_area), 1.0) << "drawn at scale 1 and blown up";
            ++compared;
        }
    }
    const auto captioned = std::count_if(
        window::control_table().begin(), window::control_table().end(),
        [](const ControlEntry& entry) { return has_caption_drawn(entry.kind) && entry.visible; });
    EXPECT_EQ(compared, captioned) << "every caption seen on some page";
}

// The big box ends at the window's bottom edge, its last line in sight.
TEST_F(HiDpi, TheBigBoxEndsAtTheWindowsBottomEdge)
{
    start();
    process_events(500);
    for (std::string_view name : {control::编辑框0, control::超文本浏览框1}) {
        QWidget* control = widget(name);
        EXPECT_EQ(control->mapTo(&window(), QPoint(0, control->height())).y(), window().height())
            << name;
    }
}

TEST_F(HiDpi, EveryCaptionFitsItsControl)
{
    start();
    process_events(500);
    EXPECT_EQ(every_caption_cut(*this), std::vector<std::string>{});
}
