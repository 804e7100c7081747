#include "platform/qt_desktop_text.hpp"

#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>

#include "host/charset.hpp"

// A journal text of megabytes crosses on every press, so each crossing is one
// pass over the text with one table look-up per character. A character's form
// on the other side is found the first time it is met, by the general
// conversion (through UTF-8 with iconv), and kept; every character is
// converted on its own there, so the table gives the same result. The
// tables lie in zeroed memory, whose pages are only taken once written. Any
// thread may cross: an entry is one atomic word, and two threads meeting a
// new character at once both write the same value.

namespace {

// A basic-plane character in the program's bytes (GB18030: 1, 2 or 4).
struct ProgramForm {
    std::uint8_t size = 0;
    std::array<char, 4> bytes{};
};
// Kept as the bytes in the low 32 bits and the size above them; 0 while not
// yet met.
std::array<std::atomic<std::uint64_t>, 0x10000> program_forms;

ProgramForm program_form(char16_t character)
{
    std::atomic<std::uint64_t>& kept = program_forms[character];
    std::uint64_t packed = kept.load(std::memory_order_relaxed);
    if (packed == 0) {
        const Text bytes = from_desktop(QString(QChar(character)).toStdString());
        packed = std::uint64_t{std::min<std::size_t>(bytes.size(), 4)} << 32U;
        for (std::size_t i = 0; i < bytes.size() && i < 4; ++i)
            packed |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8U * i);
        kept.store(packed, std::memory_order_relaxed);
    }
    ProgramForm form;
    form.size = static_cast<std::uint8_t>(packed >> 32U);
    for (std::size_t i = 0; i < 4; ++i)
        form.bytes[i] = static_cast<char>((packed >> (8U * i)) & 0xFFU);
    return form;
}

// The general conversion of the program's bytes, as UTF-16 (a byte order
// mark kept as the character it is, also where it comes first).
QString desktop_form(std::string_view bytes)
{
    const std::string utf8 = to_desktop(Text(bytes));
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

// Whether the units are one character: one unit, or a surrogate pair.
bool one_character(const QString& units)
{
    return units.size() == 1 || (units.size() == 2 && units[0].isHighSurrogate());
}

// The desktop form of two bytes that make one basic-plane character, by
// their value (lead byte * 256 + trail byte); 0 while not yet met, kNoPair
// when the two bytes are no character, kOffPlane when they are one outside
// the basic plane (then converted each time).
std::array<std::atomic<char16_t>, 0x10000> pair_forms;
constexpr char16_t kNoPair = 0xFFFF;   // never the character of two bytes
constexpr char16_t kOffPlane = 0xFFFE; // nor this

char16_t pair_form(unsigned char lead, unsigned char trail)
{
    std::atomic<char16_t>& kept = pair_forms[lead * 256U + trail];
    char16_t form = kept.load(std::memory_order_relaxed);
    if (form == 0) {
        const char pair[] = {static_cast<char>(lead), static_cast<char>(trail)};
        const QString converted = desktop_form({pair, 2});
        if (!one_character(converted) || converted[0] == QChar::ReplacementCharacter)
            form = kNoPair;
        else
            form = converted.size() == 1 ? converted[0].unicode() : kOffPlane;
        kept.store(form, std::memory_order_relaxed);
    }
    return form;
}

// Appends through a small buffer, so that the text grows in large steps.
class TextWriter {
public:
    explicit TextWriter(Text& out) : out_(out) {}
    ~TextWriter() { flush(); }
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    void put(const char* bytes, std::size_t size)
    {
        if (used_ + size > buffer_.size())
            flush();
        for (std::size_t i = 0; i < size; ++i)
            buffer_[used_++] = bytes[i];
    }
    void put(char byte) { put(&byte, 1); }

private:
    void flush()
    {
        out_.append(buffer_.data(), used_);
        used_ = 0;
    }
    Text& out_;
    std::size_t used_ = 0;
    std::array<char, 65536> buffer_;
};

} // namespace

QString to_desktop_text(const Text& text)
{
    // Never more UTF-16 units than bytes: a line break or a character of
    // one, two or four bytes gives one unit, or two for four bytes.
    QString desktop;
    desktop.resize(static_cast<qsizetype>(text.size()));
    char16_t* out = reinterpret_cast<char16_t*>(desktop.data());
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t at = 0;
    while (at < size) {
        const unsigned char byte = bytes[at];
        if (byte < 0x80) {
            // CR LF and a lone CR become LF.
            *out++ = byte == '\r' ? u'\n' : byte;
            at += byte == '\r' && at + 1 < size && bytes[at + 1] == '\n' ? 2 : 1;
            continue;
        }
        const bool four_bytes = at + 1 < size && bytes[at + 1] >= '0' && bytes[at + 1] <= '9';
        const char16_t pair =
            at + 1 < size && !four_bytes ? pair_form(byte, bytes[at + 1]) : kNoPair;
        if (pair != kNoPair && pair != kOffPlane) {
            *out++ = pair;
            at += 2;
            continue;
        }
        // A character of four bytes (rare: outside the basic plane or GBK),
        // or bytes that form none: as the general conversion gives them.
        // When the bytes are not one character, the first is taken alone.
        const std::size_t length = pair == kOffPlane ? 2 : four_bytes && at + 4 <= size ? 4 : 1;
        QString converted = desktop_form({text.data() + at, length});
        if (length == 4 && !one_character(converted))
            converted = desktop_form({text.data() + at, 1});
        else
            at += length - 1;
        for (const QChar unit : converted)
            *out++ = unit.unicode();
        at += 1;
    }
    desktop.resize(out - reinterpret_cast<char16_t*>(desktop.data()));
    return desktop;
}

Text from_desktop_text(const QString& text)
{
    // CR LF, a lone CR or LF, and a paragraph or line separator (a line break
    // to a widget too) each become CR LF.
    Text program;
    program.reserve(static_cast<std::size_t>(text.size()) * 2);
    {
        TextWriter writer(program);
        const auto* units = reinterpret_cast<const char16_t*>(text.utf16());
        const qsizetype size = text.size();
        for (qsizetype at = 0; at < size; ++at) {
            const char16_t unit = units[at];
            if (unit == u'\r' || unit == u'\n' || unit == 0x2028 || unit == 0x2029) {
                writer.put("\r\n", 2);
                if (unit == u'\r' && at + 1 < size && units[at + 1] == u'\n')
                    ++at;
            } else if (unit < 0x80) {
                writer.put(static_cast<char>(unit));
            } else if (QChar::isHighSurrogate(unit) && at + 1 < size &&
                       QChar::isLowSurrogate(units[at + 1])) {
                const Text bytes = from_desktop(QStringView(units + at, 2).toUtf8().toStdString());
                writer.put(bytes.data(), bytes.size());
                ++at;
            } else {
                const ProgramForm form = program_form(unit);
                writer.put(form.bytes.data(), form.size);
            }
        }
    }
    return program;
}

QString ui_text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
