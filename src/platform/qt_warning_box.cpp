#include "platform/qt_warning_box.hpp"

#include <QMessageBox>

void show_warning_box(QWidget& window, const QString& text, bool owned)
{
    auto* box = new QMessageBox(QMessageBox::Warning, window.windowTitle(), text, QMessageBox::Ok,
                                owned ? &window : nullptr);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}
