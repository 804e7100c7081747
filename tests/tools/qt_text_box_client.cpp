// Another X client with one text box, for the tests and benchmarks of the
// picker: whatever lands in its box is printed on the standard output, one
// line per change, as "text " and the box's UTF-8 percent-escaped; "active 1"
// or "active 0" when its window gains or loses the focus.
#include <QApplication>
#include <QPlainTextEdit>
#include <QUrl>
#include <cstdio>

namespace {

class TextBox : public QPlainTextEdit {
protected:
    void changeEvent(QEvent* event) override
    {
        QPlainTextEdit::changeEvent(event);
        if (event->type() == QEvent::ActivationChange)
            say(isActiveWindow() ? "active 1" : "active 0");
    }

public:
    static void say(const QByteArray& line)
    {
        std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    TextBox box;
    box.setWindowTitle(QStringLiteral("text box client"));
    QObject::connect(&box, &QPlainTextEdit::textChanged, [&box] {
        TextBox::say("text " + QUrl::toPercentEncoding(box.toPlainText()));
    });
    box.resize(400, 200);
    box.show();
    return QApplication::exec();
}
