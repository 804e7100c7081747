// Yardstick (b), the floor of the program's window: every control of the
// window's control table shown by plain Qt widgets at its place, with its
// caption, font and colour, and nothing more: no handlers, no web engine, no
// GL set-up (the HTML viewers are empty widgets). What the program costs
// beyond this is its own.
//
// With arguments it is also the plain-Qt floor of the program's actions, for
// the probes that time them from outside:
//   floor_window copy BUTTON TEXT       BUTTON puts TEXT on the clipboard
//   floor_window show-copy BUTTON TEXT  BUTTON also shows TEXT in the big box
//                                       first and copies what the box holds,
//                                       as the program's reply buttons do
//   floor_window journal NAME=VALUE...  粘贴, 替换 and 复制 done with QClipboard,
//                                       QString::replace and setPlainText; the
//                                       named edit boxes start with the values
//   floor_window material LIST          素材库… opens the plain-Qt floor of the
//                                       material library window on the kept
//                                       thumbnails of LIST
//                                       (floor_material_window.hpp)
#include <QApplication>
#include <QDialog>
#include <QClipboard>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionTabWidgetFrame>
#include <QTabWidget>

#include <array>
#include <map>
#include <optional>
#include <string>

#include "window/control_table.hpp"
#include "yardsticks/client_size.hpp"
#include "yardsticks/floor_material_window.hpp"
#include "window/control_names.hpp"

using window::ControlEntry;
using window::Kind;

namespace {

// The default face at the size the places were laid out for, as in the program.
constexpr int kDefaultFontPx = 12;

class TabControl : public QTabWidget {
public:
    using QTabWidget::QTabWidget;
    // Page children are placed from the tab control's outer corner.
    QPoint page_offset() const
    {
        QStyleOptionTabWidgetFrame option;
        initStyleOption(&option);
        return style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this).topLeft();
    }
};

QString caption_of(const ControlEntry& entry)
{
    return QString::fromStdString(entry.caption)
        .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QWidget* make_widget(const ControlEntry& entry, QWidget* parent)
{
    const QString caption = caption_of(entry);
    switch (entry.kind) {
    case Kind::TabControl: return new TabControl(parent);
    case Kind::GroupBox: return new QGroupBox(caption, parent);
    case Kind::Label:
    case Kind::Hyperlink: {
        auto* label = new QLabel(caption, parent);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(entry.style.word_wrap);
        return label;
    }
    case Kind::PushButton: return new QPushButton(caption, parent);
    case Kind::LineEdit: return new QLineEdit(caption, parent);
    case Kind::MultiLineEdit: {
        auto* box = new QPlainTextEdit(caption, parent);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        return box;
    }
    case Kind::TabPage:
    case Kind::HtmlViewer: break;
    }
    return new QWidget(parent);
}

void apply_style(QWidget* widget, const ControlEntry& entry)
{
    QFont font = widget->font();
    if (entry.style.font_px > 0)
        font.setPixelSize(entry.style.font_px);
    font.setBold(entry.style.bold);
    font.setUnderline(entry.kind == Kind::Hyperlink);
    widget->setFont(font);
    if (entry.kind == Kind::Hyperlink || entry.style.red) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText, entry.style.red ? Qt::red : Qt::blue);
        widget->setPalette(palette);
    }
}

class FloorWindow : public QWidget {
public:
    FloorWindow()
    {
        setWindowTitle(QString::fromStdString(window::window_caption()));
        setWindowIcon(QIcon(QStringLiteral(":/toolbox.png")));
        QFont base = QApplication::font();
        base.setPixelSize(kDefaultFontPx);
        setFont(base);
        build();
        setFixedSize(kClientWidth, kClientHeight);
    }

    template <typename Widget>
    Widget* control(ControlName name) const
    {
        const auto it = controls_.find(std::string(name));
        return it == controls_.end() ? nullptr : qobject_cast<Widget*>(it->second);
    }

    void show_centred()
    {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        move(area.x() + (area.width() - window::kWindowWidth) / 2,
             area.y() + (area.height() - window::kWindowHeight) / 2);
        show();
    }

private:
    void build()
    {
        TabControl* tabs = nullptr;
        std::optional<QPoint> page_offset;
        for (const ControlEntry& entry : window::control_table()) {
            QWidget* parent = entry.parent.empty() ? this : controls_.at(entry.parent);
            QWidget* widget = make_widget(entry, parent);
            controls_.emplace(entry.name, widget);
            if (entry.kind == Kind::TabPage) {
                // A page's parent is the tab control.
                tabs = static_cast<TabControl*>(parent);
                tabs->addTab(widget, caption_of(entry));
                continue;
            }
            apply_style(widget, entry);
            QPoint offset(0, 0);
            const ControlEntry* parent_entry = window::find_control(entry.parent);
            if (parent_entry && parent_entry->kind == Kind::TabPage) {
                if (!page_offset)
                    page_offset = tabs->page_offset();
                offset = *page_offset;
            }
            widget->setGeometry(entry.place.left - offset.x(), entry.place.top - offset.y(),
                                entry.place.width, entry.place.height);
            if (!entry.visible)
                widget->hide();
        }
    }

    std::map<std::string, QWidget*> controls_;
};

void set_text(QWidget* box, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setText(text);
    else if (auto* multi = qobject_cast<QPlainTextEdit*>(box))
        multi->setPlainText(text);
}

// The journal frame's three buttons the plain way, on the same boxes.
void connect_journal(FloorWindow& window)
{
    auto* box = window.control<QPlainTextEdit>(control::编辑框0);
    QClipboard* clipboard = QGuiApplication::clipboard();
    QObject::connect(window.control<QPushButton>(control::粘贴), &QPushButton::clicked, box,
                     [=] { box->setPlainText(clipboard->text()); });
    QObject::connect(window.control<QPushButton>(control::复制), &QPushButton::clicked, box,
                     [=] { clipboard->setText(box->toPlainText()); });
    const std::array<std::pair<QLineEdit*, QLineEdit*>, 3> pairs{{
        {window.control<QLineEdit>(control::老数据1), window.control<QLineEdit>(control::新数据1)},
        {window.control<QLineEdit>(control::老数据2), window.control<QLineEdit>(control::新数据2)},
        {window.control<QLineEdit>(control::老数据3), window.control<QLineEdit>(control::新数据3)},
    }};
    auto* footer = window.control<QPlainTextEdit>(control::我的版权);
    QObject::connect(window.control<QPushButton>(control::替换), &QPushButton::clicked, box, [=] {
        QString text = box->toPlainText();
        for (const auto& [old_box, new_box] : pairs)
            if (!old_box->text().isEmpty())
                text.replace(old_box->text(), new_box->text(), Qt::CaseInsensitive);
        text += footer->toPlainText();
        box->setPlainText(text);
    });
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    FloorWindow window;
    const QStringList args = QApplication::arguments();
    if (args.size() == 4 && args[1] == QLatin1String("copy")) {
        QObject::connect(window.control<QPushButton>(args[2].toStdString()), &QPushButton::clicked,
                         &window,
                         [text = args[3]] { QGuiApplication::clipboard()->setText(text); });
    } else if (args.size() == 4 && args[1] == QLatin1String("show-copy")) {
        auto* box = window.control<QPlainTextEdit>(control::编辑框0);
        QObject::connect(window.control<QPushButton>(args[2].toStdString()), &QPushButton::clicked,
                         box, [text = args[3], box] {
                             box->setPlainText(text);
                             QGuiApplication::clipboard()->setText(box->toPlainText());
                         });
    } else if (args.size() == 3 && args[1] == QLatin1String("material")) {
        QObject::connect(
            window.control<QPushButton>(control::按钮素材库), &QPushButton::clicked, &window,
            [&window, list = args[2], dialog = static_cast<QDialog*>(nullptr)]() mutable {
                if (!dialog)
                    dialog = floor_material_window(&window, list);
                dialog->show();
            });
    } else if (args.size() >= 2 && args[1] == QLatin1String("journal")) {
        connect_journal(window);
        for (const QString& preset : args.mid(2)) {
            const qsizetype equals = preset.indexOf(QLatin1Char('='));
            set_text(window.control<QWidget>(preset.left(equals).toStdString()),
                     preset.mid(equals + 1));
        }
    }
    window.show_centred();
    return QApplication::exec();
}
