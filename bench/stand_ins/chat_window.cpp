// A stand-in for the chat: a window with one text box, which reports each
// change of its text to FILE as it happens, so that a probe can time a paste
// from its own key press to the box holding the whole text. Each change is
// one record: "NANOSECONDS BYTES\n", the text (UTF-8, lines ended by \n) and
// "\n". The time is the steady clock's (CLOCK_MONOTONIC), the probe's own.
// Usage: chat_window FILE
#include <QApplication>
#include <QPlainTextEdit>
#include <chrono>
#include <cstdio>
#include <memory>

#include "yardsticks/client_size.hpp"

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    const std::unique_ptr<std::FILE, FileCloser> changes(std::fopen(argv[1], "wb"));
    if (!changes) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    QPlainTextEdit box;
    box.setWindowTitle(QStringLiteral("chat"));
    box.resize(kClientWidth, kClientHeight);
    QObject::connect(&box, &QPlainTextEdit::textChanged, &box, [&] {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        const QByteArray text = box.toPlainText().toUtf8();
        std::fprintf(changes.get(), "%lld %lld\n",
                     static_cast<long long>(
                         std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()),
                     static_cast<long long>(text.size()));
        std::fwrite(text.data(), 1, static_cast<std::size_t>(text.size()), changes.get());
        std::fputc('\n', changes.get());
        std::fflush(changes.get());
    });
    box.show();
    box.setFocus();
    return QApplication::exec();
}
