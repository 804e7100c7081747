#include "support/qt_caption_fit.hpp"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <cmath>
#include <sstream>

#include "host/charset.hpp"
#include "platform/qt_controls.hpp"
#include "support/qt_app_fixture.hpp"
#include "window/control_names.hpp"
#include "window/control_table.hpp"

namespace {

// QLineEdit keeps this much blank on either side of its text.
constexpr int kLineEditTextMargin = 2;

std::string describe(const QWidget& control, const QString& caption, const QSizeF& needed,
                     const QSizeF& room)
{
    std::ostringstream line;
    line << control.objectName().toStdString() << " \"" << caption.toStdString() << "\" needs "
         << needed.width() << "x" << needed.height() << ", has " << room.width() << "x"
         << room.height();
    return line.str();
}

bool fits(const QSizeF& needed, const QSizeF& room)
{
    return needed.width() <= room.width() && needed.height() <= room.height();
}

void measure_button(const QPushButton& button, std::vector<std::string>& cut)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const QRect area =
        button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    // A caption that does not fit on one line wraps onto the next.
    const QRect needed =
        button.fontMetrics().boundingRect(area, Qt::AlignCenter | Qt::TextWordWrap, button.text());
    if (!area.contains(needed))
        cut.push_back(describe(button, button.text(), needed.size(), area.size()));
}

void measure_check_box(const QCheckBox& box, std::vector<std::string>& cut)
{
    if (!fits(box.sizeHint(), box.size()))
        cut.push_back(describe(box, box.text(), box.sizeHint(), box.size()));
}

void measure_label(const PressableLabel& label, std::vector<std::string>& cut)
{
    const QRectF area = label.contentsRect();
    if (label.wraps()) {
        const QSizeF needed(label.width(), label.heightForWidth(label.width()));
        if (!fits(needed, label.size()))
            cut.push_back(describe(label, label.text(), needed, label.size()));
        return;
    }
    // The ink of the last run of characters, blanks set as the label sets them.
    const QString caption = label.text();
    const qsizetype last_run = caption.lastIndexOf(QLatin1Char(' ')) + 1;
    const QFontMetricsF metrics(label.font());
    const qreal ink_end =
        label.caption_x(last_run) + metrics.boundingRect(caption.mid(last_run)).right();
    const QSizeF needed(ink_end - area.left(), metrics.height());
    if (!fits(needed, area.size() + QSizeF(1, 0)))
        cut.push_back(describe(label, caption, needed, area.size()));
}

void measure_group_title(const QGroupBox& frame, std::vector<std::string>& cut)
{
    QStyleOptionGroupBox option;
    option.initFrom(&frame);
    option.text = frame.title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect title = frame.style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                      QStyle::SC_GroupBoxLabel, &frame);
    const QSizeF needed = QFontMetricsF(frame.font()).size(Qt::TextSingleLine, frame.title());
    const QSizeF room(std::min(title.right(), frame.width() - 1) - title.left() + 1,
                      title.height());
    if (!fits(needed, room))
        cut.push_back(describe(frame, frame.title(), needed, room));
}

void measure_tabs(const QTabBar& tabs, std::vector<std::string>& cut)
{
    for (int i = 0; i < tabs.count(); ++i) {
        const QRect tab = tabs.tabRect(i);
        // The tab's caption and the blank the style leaves on either side of it.
        const QSizeF needed(
            QFontMetricsF(tabs.font()).horizontalAdvance(tabs.tabText(i)) +
                tabs.style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, &tabs),
            QFontMetricsF(tabs.font()).height());
        const QSizeF room(std::min(tab.right(), tabs.width() - 1) - tab.left() + 1, tab.height());
        if (!fits(needed, room))
            cut.push_back(describe(tabs, tabs.tabText(i), needed, room));
    }
}

void measure_line(const QLineEdit& line, std::vector<std::string>& cut)
{
    QStyleOptionFrame option;
    option.initFrom(&line);
    option.rect = line.contentsRect();
    option.lineWidth = line.hasFrame()
                           ? line.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &line)
                           : 0;
    const QRect area = line.style()
                           ->subElementRect(QStyle::SE_LineEditContents, &option, &line)
                           .marginsRemoved(line.textMargins())
                           .adjusted(kLineEditTextMargin, 0, -kLineEditTextMargin, 0);
    const QFontMetricsF metrics(line.font());
    const QSizeF needed(metrics.horizontalAdvance(line.text()), metrics.height());
    if (!fits(needed, area.size()))
        cut.push_back(describe(line, line.text(), needed, area.size()));
}

} // namespace

std::vector<std::string> captions_cut(const QWidget& window)
{
    std::vector<std::string> cut;
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        if (!control->isVisible())
            continue;
        if (const auto* button = qobject_cast<const QPushButton*>(control))
            measure_button(*button, cut);
        else if (const auto* box = qobject_cast<const QCheckBox*>(control))
            measure_check_box(*box, cut);
        else if (const auto* label = qobject_cast<const PressableLabel*>(control))
            measure_label(*label, cut);
        else if (const auto* frame = qobject_cast<const QGroupBox*>(control))
            measure_group_title(*frame, cut);
        else if (const auto* tabs = qobject_cast<const QTabBar*>(control))
            measure_tabs(*tabs, cut);
        else if (const auto* line = qobject_cast<const QLineEdit*>(control))
            measure_line(*line, cut);
    }
    return cut;
}

std::vector<std::string> every_caption_cut(AppFixture& program)
{
    for (const window::ControlEntry& entry : window::control_table())
        if (entry.kind == window::Kind::LineEdit)
            program.set_content(entry.name, gbk(entry.caption));
    program.set_content(control::优惠代码, "vip8888");
    std::vector<std::string> cut;
    QTabWidget* tabs = program.window().tab_control();
    for (int page = 0; page < tabs->count(); ++page) {
        tabs->setCurrentIndex(page);
        program.process_events(100);
        const std::vector<std::string> on_page = captions_cut(program.window());
        cut.insert(cut.end(), on_page.begin(), on_page.end());
    }
    program.click(control::按钮31生成收款地址);
    program.process_events(100);
    for (std::string& line : captions_cut(program.window()))
        cut.push_back("after an address was made: " + line);
    return cut;
}
