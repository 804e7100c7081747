#include "platform/qt_text_box.hpp"

#include <QMimeData>
#include <QTextBlock>
#include <algorithm>

namespace {

// Lines longer than this are cut into blocks of this many characters; a
// block of this size lays out in a few milliseconds.
constexpr qsizetype kBlockChars = 8192;

// The text with its long lines cut, cuts and line breaks both written as
// '\n', and the offsets of the cuts in it (empty when no line is long).
struct CutText {
    QString text;
    std::vector<int> cuts;
};

bool has_long_line(const QString& text)
{
    qsizetype line_start = 0;
    for (qsizetype line_end; (line_end = text.indexOf(QLatin1Char('\n'), line_start)) >= 0;
         line_start = line_end + 1)
        if (line_end - line_start > kBlockChars)
            return true;
    return text.size() - line_start > kBlockChars;
}

CutText cut_long_lines(const QString& text)
{
    if (!has_long_line(text))
        return {};
    CutText result;
    result.text.reserve(text.size() + text.size() / kBlockChars + 1);
    qsizetype line_start = 0;
    for (;;) {
        qsizetype line_end = text.indexOf(QLatin1Char('\n'), line_start);
        if (line_end < 0)
            line_end = text.size();
        qsizetype at = line_start;
        while (line_end - at > kBlockChars) {
            qsizetype piece_end = at + kBlockChars;
            if (text.at(piece_end - 1).isHighSurrogate())
                --piece_end; // never between the halves of one character
            result.text += QStringView(text).sliced(at, piece_end - at);
            result.cuts.push_back(static_cast<int>(result.text.size()));
            result.text += QLatin1Char('\n');
            at = piece_end;
        }
        result.text += QStringView(text).sliced(at, line_end - at);
        if (line_end == text.size())
            break;
        result.text += QLatin1Char('\n');
        line_start = line_end + 1;
    }
    return result;
}

} // namespace

TextBox::TextBox(QWidget* parent) : QPlainTextEdit(parent)
{
    connect(document(), &QTextDocument::contentsChange, this, &TextBox::follow_change);
}

void TextBox::follow_change(int position, int removed, int added)
{
    if (cuts_.empty())
        return;
    // Cuts in the changed span are gone, unless only its format changed; the
    // ones after it move with the text.
    const auto first = std::lower_bound(cuts_.begin(), cuts_.end(), position);
    const auto after = std::lower_bound(first, cuts_.end(), position + removed);
    if (removed != added)
        cuts_.erase(first, after);
    else
        cuts_.erase(std::remove_if(first, after,
                                   [this](int cut) {
                                       return document()->characterAt(cut) !=
                                              QChar(QChar::ParagraphSeparator);
                                   }),
                    after);
    for (auto cut = std::lower_bound(cuts_.begin(), cuts_.end(), position + removed);
         cut != cuts_.end(); ++cut)
        *cut += added - removed;
}

QString TextBox::text() const
{
    if (cuts_.empty()) {
        // The document's own characters: the plain-text export would turn a
        // no-break space into a blank.
        QString text = document()->toRawText();
        text.replace(QChar(QChar::ParagraphSeparator), QLatin1Char('\n'));
        return text;
    }
    return text_between(0, document()->characterCount() - 1);
}

QString TextBox::text_between(int from, int to) const
{
    QString text;
    for (QTextBlock block = document()->findBlock(from); block.isValid(); block = block.next()) {
        const int start = block.position();
        if (start > to)
            break;
        if (start > from && !std::binary_search(cuts_.begin(), cuts_.end(), start - 1))
            text += QLatin1Char('\n');
        const int begin = std::max(from, start) - start;
        const int end = std::min(to, start + block.length() - 1) - start;
        text += block.text().sliced(begin, end - begin);
    }
    return text;
}

void TextBox::set_text(const QString& text)
{
    CutText cut = cut_long_lines(text);
    document()->setUndoRedoEnabled(cut.cuts.empty());
    setPlainText(cut.cuts.empty() ? text : cut.text);
    cuts_ = std::move(cut.cuts);
}

bool TextBox::insert_cut(QTextCursor& cursor, const QString& text)
{
    const CutText cut = cut_long_lines(text);
    if (cut.cuts.empty())
        return false;
    document()->setUndoRedoEnabled(false);
    cursor.removeSelectedText();
    const int start = cursor.position();
    cursor.insertText(cut.text);
    std::vector<int> inserted;
    inserted.reserve(cut.cuts.size());
    for (const int offset : cut.cuts)
        inserted.push_back(start + offset);
    std::vector<int> all;
    all.reserve(cuts_.size() + inserted.size());
    std::merge(cuts_.begin(), cuts_.end(), inserted.begin(), inserted.end(),
               std::back_inserter(all));
    cuts_ = std::move(all);
    return true;
}

void TextBox::insertFromMimeData(const QMimeData* source)
{
    // Only text is taken, and an empty or absent paste (no program holds the
    // clipboard) changes nothing; Qt's own paste must never see one: its
    // look at the first of no formats ends the program.
    if (isReadOnly() || !source || !source->hasText())
        return;
    QString text = source->text();
    if (text.isEmpty())
        return;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QTextCursor cursor = textCursor();
    if (!insert_cut(cursor, text))
        return QPlainTextEdit::insertFromMimeData(source);
    setTextCursor(cursor);
    ensureCursorVisible();
}

QMimeData* TextBox::createMimeDataFromSelection() const
{
    // Plain text of the box's own characters, as text() reads them.
    const QTextCursor cursor = textCursor();
    auto* data = new QMimeData;
    data->setText(text_between(cursor.selectionStart(), cursor.selectionEnd()));
    return data;
}
