#include "platform/qt_desktop_text.hpp"

#include <algorithm>

#include "host/charset.hpp"

// Each crossing is one pass over the text besides the conversion itself: a
// journal text of megabytes crosses on every press.

QString to_desktop_text(const Text& text)
{
    std::string utf8 = to_desktop(text);
    // CR LF and a lone CR become LF, in place (both are single bytes in UTF-8).
    std::size_t kept = 0;
    for (std::size_t at = 0; at < utf8.size(); ++at) {
        if (utf8[at] != '\r') {
            utf8[kept++] = utf8[at];
            continue;
        }
        utf8[kept++] = '\n';
        if (at + 1 < utf8.size() && utf8[at + 1] == '\n')
            ++at;
    }
    utf8.resize(kept);
    return QString::fromStdString(utf8);
}

Text from_desktop_text(const QString& text)
{
    // CR LF, a lone CR or LF, and a paragraph or line separator (a line break
    // to a widget too; E2 80 A9 and E2 80 A8 in UTF-8) each become CR LF.
    const std::string utf8 = text.toStdString();
    // Each CR or LF grows by at most one byte; the separators shrink.
    const auto breaks =
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return c == '\r' || c == '\n'; });
    std::string lines(utf8.size() + static_cast<std::size_t>(breaks), '\0');
    char* out = lines.data();
    const char* const end = utf8.data() + utf8.size();
    for (const char* c = utf8.data(); c != end; ++c) {
        const bool separator =
            *c == '\xE2' && end - c >= 3 && c[1] == '\x80' && (c[2] == '\xA8' || c[2] == '\xA9');
        if (*c != '\r' && *c != '\n' && !separator) {
            *out++ = *c;
            continue;
        }
        *out++ = '\r';
        *out++ = '\n';
        if (separator)
            c += 2;
        else if (*c == '\r' && c + 1 != end && c[1] == '\n')
            ++c;
    }
    lines.resize(static_cast<std::size_t>(out - lines.data()));
    return from_desktop(lines);
}

QString ui_text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
