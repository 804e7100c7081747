// The window's multi-line box holds lines far longer than a plain text edit
// can lay out in time by cutting them into blocks; none of that may show in
// the text: read back, edited, copied, pasted or undone, a long line stays
// one line and a line break stays a line break.
#include <QClipboard>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>

#include "platform/qt_text_box.hpp"
#include "support/qt_app_fixture.hpp"

namespace {

// Chinese, Latin and a character outside the basic plane, so that some cut
// falls between the two halves of a surrogate pair unless it is kept whole.
QString long_line(qsizetype characters)
{
    const QString unit = QString::fromUtf8("今天瘦了两斤😀，加 WeiXin 问");
    QString line;
    while (line.size() < characters)
        line += unit;
    return line.left(characters);
}

::testing::AssertionResult same_text(const QString& seen, const QString& expected)
{
    if (seen == expected)
        return ::testing::AssertionSuccess();
    qsizetype at = 0;
    while (at < seen.size() && at < expected.size() && seen[at] == expected[at])
        ++at;
    return ::testing::AssertionFailure() << seen.size() << " characters where " << expected.size()
                                         << " were expected, first difference at " << at;
}

void select(TextBox& box, int from, int to)
{
    QTextCursor cursor = box.textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    box.setTextCursor(cursor);
}

TEST(TextBox, TextsComeBackAsTheyWereSet)
{
    const QString line = long_line(3 * 8192 + 5);
    const struct {
        const char* what;
        QString text;
    } cases[] = {
        {"short lines", QString::fromUtf8("第一行\n\n第三行\n")},
        {"one long line", line},
        {"a long line between short ones", "a\n" + line + "\n\nb\n"},
        {"two long lines", line + "\n" + line},
        {"lines at the cutting length", long_line(8192) + "\n" + long_line(8193)},
        {"a very long line", long_line(2'000'000)},
    };
    TextBox box;
    for (const auto& c : cases) {
        box.set_text(c.text);
        EXPECT_TRUE(same_text(box.text(), c.text)) << c.what;
    }
}

TEST(TextBox, AVeryLongLineIsLaidOutOnlyWhereItIsSeen)
{
    TextBox box;
    box.set_text(long_line(2'000'000));
    EXPECT_GT(box.document()->blockCount(), 200) << "held as blocks of some thousand characters";
}

// `after` is `before` with one character added: `added`.
::testing::AssertionResult one_added(const QString& before, const QString& after, QChar added)
{
    qsizetype at = 0;
    while (at < before.size() && before[at] == after[at])
        ++at;
    if (after.size() == before.size() + 1 && after[at] == added &&
        QStringView(after).sliced(at + 1) == QStringView(before).sliced(at))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << after.size() << " characters from " << before.size()
                                         << ", first difference at " << at;
}

// Positions of the document count the cuts: the tests place the cursor by
// them and look only at what the text became.
TEST(TextBox, EditingALongLineChangesOnlyWhatWasEdited)
{
    const QString line = long_line(5 * 8192);
    TextBox box;
    box.set_text(line);

    QTextCursor cursor = box.textCursor();
    cursor.setPosition(10000);
    cursor.insertBlock(); // Enter
    EXPECT_TRUE(one_added(line, box.text(), QLatin1Char('\n')));
    cursor.deletePreviousChar(); // Backspace
    EXPECT_TRUE(same_text(box.text(), line));

    cursor.setPosition(20000);
    cursor.insertText(QStringLiteral("插"));
    const QString typed = box.text();
    EXPECT_TRUE(one_added(line, typed, QChar(u'插')));
    // Every cut removed one by one, the line stays one line.
    for (QTextBlock block = box.document()->lastBlock(); block.blockNumber() > 0;
         block = block.previous()) {
        cursor.setPosition(block.position());
        cursor.deletePreviousChar();
    }
    EXPECT_TRUE(same_text(box.text(), typed));
}

TEST(TextBox, ASelectionAcrossACutIsCopiedWithoutABreak)
{
    const QString text = "a\n" + long_line(3 * 8192);
    TextBox box;
    box.set_text(text);
    select(box, 0, 9000);
    box.copy();
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_GT(copied.size(), 8990);
    EXPECT_TRUE(same_text(copied, text.left(copied.size())));
}

TEST(TextBox, ALongLinePastedInsideTheTextStaysOneLine)
{
    const QString line = long_line(3 * 8192 + 100);
    QGuiApplication::clipboard()->setText(line);
    TextBox box;
    box.set_text(QStringLiteral("前后\n下一行"));
    QTextCursor cursor = box.textCursor();
    cursor.setPosition(1);
    box.setTextCursor(cursor);
    box.paste();
    EXPECT_TRUE(same_text(box.text(), QStringLiteral("前") + line + QStringLiteral("后\n下一行")));
    box.insertPlainText(QStringLiteral("！"));
    EXPECT_TRUE(same_text(box.text(), QStringLiteral("前") + line + QStringLiteral("！后\n下一行")))
        << "typing goes on after the pasted text";
}

TEST(TextBox, UndoNeverTurnsACutIntoALineBreak)
{
    const QString line = long_line(3 * 8192);
    TextBox box;
    box.set_text(line);
    select(box, 8000, 9000);
    box.textCursor().removeSelectedText();
    box.undo();
    EXPECT_FALSE(box.text().contains(QLatin1Char('\n')));
}

// Characters that GBK does not have, some of them spaces or breaks to Qt's
// plain-text export, in short lines and in a line long enough to be cut.
TEST(TextBox, CharactersOutsideGbkComeBackAsTheyWentIn)
{
    const char16_t* characters[] = {
        u"\u00A0", u"\u202F", u"\u2007", u"\u200B", u"\uFEFF", u"\u2028", u"\U0001F600",
    };
    TextBox box;
    for (const char16_t* character : characters) {
        const QString c = QStringView(character).toString();
        const QString texts[] = {
            "a" + c + QStringLiteral("b\n") + c + "\n" + c,
            "a" + c + "\n" + long_line(2 * 8192) + c + long_line(100) + "\n" + c,
        };
        for (const QString& text : texts) {
            const auto what = QString::number(c.at(0).unicode(), 16) + " in " +
                              QString::number(text.size()) + " characters";
            box.set_text(text);
            EXPECT_TRUE(same_text(box.text(), text)) << what.toStdString() << ", set";
            box.selectAll();
            box.copy();
            EXPECT_TRUE(same_text(QGuiApplication::clipboard()->text(), text))
                << what.toStdString() << ", copied";
            box.clear();
            box.paste();
            EXPECT_TRUE(same_text(box.text(), text)) << what.toStdString() << ", pasted";
        }
    }
}

// Ctrl+V and a middle click while no program holds the clipboard or the
// primary selection.
TEST(TextBox, APasteOfNothingChangesNothing)
{
    TextBox box;
    box.set_text(QStringLiteral("不变"));
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    box.setFocus();
    leave_x_selection_ownerless("CLIPBOARD");
    leave_x_selection_ownerless("PRIMARY");
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    QTest::mouseClick(box.viewport(), Qt::MiddleButton);
    box.paste();
    EXPECT_EQ(box.text(), QStringLiteral("不变"));
}

} // namespace
