#include "platform/qt_desktop_text.hpp"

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
    // to a widget too) each become CR LF.
    QString lines;
    lines.reserve(text.size() + text.size() / 16 + 16);
    const QChar* const end = text.constData() + text.size();
    for (const QChar* c = text.constData(); c != end; ++c) {
        const char16_t u = c->unicode();
        if (u == u'\r' || u == u'\n' || u == QChar::ParagraphSeparator ||
            u == QChar::LineSeparator) {
            lines += QLatin1String("\r\n");
            if (u == u'\r' && c + 1 != end && c[1] == u'\n')
                ++c;
        } else {
            lines += *c;
        }
    }
    return from_desktop(lines.toStdString());
}

QString ui_text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
