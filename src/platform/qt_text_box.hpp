#pragma once
// The window's multi-line edit box. It keeps a text with very long lines
// answering: a plain text edit lays out a whole line (block) at a time, so a
// 20 MB line pasted in would freeze the window for many seconds. Such lines
// are cut into blocks of a few thousand characters, and the box remembers
// where it cut; only the blocks in view are laid out. The text read back,
// copied, dragged or cut out carries no line break at a cut. While the box
// holds cut lines it keeps no undo: undoing the removal of a cut would bring
// it back as a line break.
#include <QPlainTextEdit>
#include <vector>

class TextBox : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TextBox(QWidget* parent = nullptr);

    QString text() const;
    void set_text(const QString& text);

protected:
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    // The text between two positions of the document, cuts left out.
    QString text_between(int from, int to) const;
    // Inserts at the cursor; false when the text has no line long enough to
    // be cut, and then nothing is done.
    bool insert_cut(QTextCursor& cursor, const QString& text);
    void follow_change(int position, int removed, int added);

    // The document positions of the block separators that are cuts, in order.
    std::vector<int> cuts_;
};
