// Yardstick for the reply library's search as the seller types: a search
// field over a list, in plain Qt and as simply as Qt allows. Each row shows a
// line and is found by its search key (the texts the program searches, and
// their pinyin initials), both read from FILE: one reply a line, "line TAB
// key" in UTF-8. A QSortFilterProxyModel filters the rows by the typed text
// as a fixed string in any case; the list lays out rows of one height.
// Usage: library_list_window FILE
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>

namespace {

constexpr int kKeyRole = Qt::UserRole;
// The size of the library window, whose list and search field this is.
constexpr int kWidth = 760;
constexpr int kHeight = 460;

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    QStandardItemModel replies;
    while (!file.atEnd()) {
        const QString row = QString::fromUtf8(file.readLine()).chopped(1);
        auto* item = new QStandardItem(row.section(QLatin1Char('\t'), 0, 0));
        item->setData(row.section(QLatin1Char('\t'), 1), kKeyRole);
        replies.appendRow(item);
    }
    QSortFilterProxyModel found;
    found.setSourceModel(&replies);
    found.setFilterRole(kKeyRole);
    found.setFilterCaseSensitivity(Qt::CaseInsensitive);

    QWidget window;
    window.setWindowTitle(QStringLiteral("plain Qt list"));
    auto* search = new QLineEdit;
    auto* list = new QListView;
    list->setUniformItemSizes(true);
    list->setModel(&found);
    QObject::connect(search, &QLineEdit::textChanged, &found,
                     &QSortFilterProxyModel::setFilterFixedString);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(search);
    layout->addWidget(list);
    window.resize(kWidth, kHeight);
    window.show();
    search->setFocus();
    return QApplication::exec();
}
