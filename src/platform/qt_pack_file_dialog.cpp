#include "platform/qt_pack_file_dialog.hpp"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>

#include "host/charset.hpp"
#include "library/library_window_texts.hpp"
#include "platform/qt_desktop_text.hpp"
#include "settings/settings.hpp"

namespace {

// The folder is kept as GBK like every value of 配置.ini; GB18030 carries any
// name the file system has.
QString last_folder(HostServices& host)
{
    const Text kept = host.ini_read(SettingsPath(host), gbk(library::kLibrarySettingsSection),
                                    gbk(library::kPackFolderKey));
    const QString folder = QString::fromStdString(to_desktop(kept));
    return !kept.empty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

void keep_folder(HostServices& host, const QString& folder)
{
    host.ini_write(SettingsPath(host), gbk(library::kLibrarySettingsSection),
                   gbk(library::kPackFolderKey), from_desktop(folder.toStdString()));
}

} // namespace

QString choose_pack_file(QWidget* parent, HostServices& host, bool saving)
{
    const QString folder = last_folder(host);
    QFileDialog dialog(parent, ui_text(saving ? library::kExportButton : library::kImportButton),
                       folder, ui_text(library::kPackFilter));
    dialog.setObjectName("PackFileDialog");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setLocale(QLocale(QLocale::Chinese, QLocale::China));
    if (saving) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("ini"));
        dialog.selectFile(QDir(folder).filePath(ui_text(library::kPackDefaultName)));
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    QString chosen = dialog.selectedFiles().constFirst();
    keep_folder(host, QFileInfo(chosen).absolutePath());
    return chosen;
}
