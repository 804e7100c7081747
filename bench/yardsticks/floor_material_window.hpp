#pragma once
// The plain-Qt floor of the material library window: a dialog of the same
// size and make-up (a search field, the list, a strip of the first post's
// pictures, a row of buttons), the list a QListView whose rows draw a post's
// two lines and its nine thumbnails, each read from its kept file when the
// row is drawn (QPixmapCache, as plain Qt keeps pixmaps). No search, no
// store, no thumbnails made.
#include <QDialog>
#include <QString>

// `list_file` holds one post a line: its thumbnail files, separated by tabs.
QDialog* floor_material_window(QWidget* parent, const QString& list_file);
