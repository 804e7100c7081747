// Every box the seller can type into, in the running program, meets a paste
// while no program holds the clipboard or the primary selection: Ctrl+V and
// a middle click leave the box as it was and the program running.
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "host/charset.hpp"
#include "platform/qt_reply_editor.hpp"
#include "support/qt_app_fixture.hpp"
#include "window/control_table.hpp"

namespace {

using PasteOfNothing = AppFixture;

void paste_nothing_into(QPlainTextEdit& box)
{
    box.activateWindow();
    box.setFocus();
    leave_x_selection_ownerless("CLIPBOARD");
    leave_x_selection_ownerless("PRIMARY");
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    QTest::mouseClick(box.viewport(), Qt::MiddleButton);
}

TEST_F(PasteOfNothing, LeavesEveryMultiLineBoxOfTheWindowAsItWas)
{
    start();
    int boxes = 0;
    for (const window::ControlEntry& entry : window::control_table()) {
        if (entry.kind != window::Kind::MultiLineEdit)
            continue;
        ++boxes;
        SCOPED_TRACE(entry.name);
        set_content(entry.name, gbk("原来的字"));
        auto* box = widget_as<QPlainTextEdit>(entry.name);
        ASSERT_NE(box, nullptr);
        box->setVisible(true);
        paste_nothing_into(*box);
        EXPECT_EQ(content(entry.name), gbk("原来的字"));
    }
    EXPECT_GE(boxes, 4) << "编辑框0, 编辑框1, 链接 and 我的版权 at least";
}

TEST_F(PasteOfNothing, LeavesTheReplyEditorsBoxesAsTheyWere)
{
    ReplyEditor editor(nullptr, {gbk("标题"), gbk("显示的字"), gbk("复制的字"),
                                 TextAction::NoticeThenCopy, false});
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    for (const char* name : {"text", "copied"}) {
        auto* box = editor.findChild<QPlainTextEdit*>(name);
        ASSERT_NE(box, nullptr) << name;
        paste_nothing_into(*box);
    }
    EXPECT_EQ(editor.text(), gbk("显示的字"));
    EXPECT_EQ(editor.copied(), gbk("复制的字"));
}

} // namespace
