// The material window's packs: posts with their pictures written to one file
// for another seller or computer, and a pack's posts taken into the library.
// Files are read and written away from the window's thread.
#include <QDir>
#include <algorithm>
#include <QFile>
#include <QLineEdit>
#include <QListView>

#include "material/material_pack.hpp"
#include "material/material_paths.hpp"
#include "material/material_window_texts.hpp"
#include "platform/qt_background.hpp"
#include "platform/qt_desktop_text.hpp"
#include "platform/qt_material_window.hpp"
#include "platform/qt_post_list_model.hpp"

namespace {

Text file_system_path(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace

void MaterialWindow::export_pack()
{
    // In the list's order, which the pack keeps.
    QModelIndexList chosen = posts_->selectionModel()->selectedRows();
    std::sort(chosen.begin(), chosen.end());
    std::vector<material::Post> posts;
    if (chosen.size() > 1)
        for (const QModelIndex& index : chosen)
            posts.push_back(shown_->post_at(index.row()));
    else
        for (int row = 0; row < shown_->rowCount(); ++row)
            posts.push_back(shown_->post_at(row));
    if (posts.empty()) {
        note(ui_text(material::kNothingToExport));
        return;
    }
    const QString path = choose_pack_(this, true);
    if (path.isEmpty())
        return;
    const Text pictures = material::pictures_folder_path(store_.folder());
    run_in_background<bool>(
        this,
        [path, posts, pictures] {
            return material::export_material_pack(file_system_path(path), posts, pictures);
        },
        [this, path, count = posts.size()](bool written) {
            if (!written) {
                tell(ui_text(material::kPackNotExported));
                return;
            }
            note(ui_text(material::kPackExportedBefore) + QString::number(count) +
                 ui_text(material::kPackExportedAfter) + QDir::toNativeSeparators(path));
        });
}

void MaterialWindow::import_pack()
{
    const QString path = choose_pack_(this, false);
    if (path.isEmpty())
        return;
    const Text pictures = material::pictures_folder_path(store_.folder());
    run_in_background<material::MaterialPackReading>(
        this,
        [path, pictures] {
            return material::import_material_pack(file_system_path(path), pictures);
        },
        [this](material::MaterialPackReading reading) {
            if (reading.problem != material::MaterialPackProblem::None) {
                tell(to_desktop_text(material::material_pack_message(reading.problem)));
                return;
            }
            const std::size_t held = store_.posts().size();
            const material::PostChange change = store_.add_posts(host_, std::move(reading.posts));
            if (change == material::PostChange::AllHeld) {
                note(ui_text(material::kPackAllHeld));
                return;
            }
            if (change != material::PostChange::Saved) {
                tell(to_desktop_text(store_.change_message(change)));
                return;
            }
            search_->clear();
            fill();
            note(ui_text(material::kPackImportedBefore) +
                 QString::number(store_.posts().size() - held) +
                 ui_text(material::kPackImportedAfter));
        });
}
