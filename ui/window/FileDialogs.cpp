// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileDialogs.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>

namespace {

// Opening and saving share one modal dialog routine, Ask, and differ only in the mode they pass to
// it. The dialog gets its type names from this icon provider, which forwards to the public
// FileTypeName, so the names can also be had without a dialog.
class TRussianFileTypes : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override {
        return FileTypeName(info.fileName(), info.isDir());
    }
};

QString Ask(QWidget* parent, const QString& title, const QString& path, const QString& filter,
            QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, title, path, filter);
    // Qt's own dialog, whatever the desktop: every text of it in Russian.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    TRussianFileTypes types;
    dialog.setIconProvider(&types);
    dialog.setAcceptMode(mode);
    // Opening accepts only a file that exists; saving must also take a name not yet on disk.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace

QString AskOpenFile(QWidget* parent, const QString& title, const QString& folder,
                    const QString& filter) {
    return Ask(parent, title, folder, filter, QFileDialog::AcceptOpen);
}

QString AskSaveFile(QWidget* parent, const QString& title, const QString& suggested,
                    const QString& filter) {
    return Ask(parent, title, suggested, filter, QFileDialog::AcceptSave);
}

QString FileTypeName(const QString& fileName, bool folder) {
    // Checked before the suffix, so a folder called "old.txt" is still a folder.
    if (folder) return QStringLiteral("Папка");
    // Only the part after the last dot counts, in lower case: "Cup.TXT" gives "txt", and
    // "a.tar.gz" ends as "Файл gz".
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == "zelvar") return QStringLiteral("Турнир Зельвара");
    if (suffix == "txt") return QStringLiteral("Текстовый файл");
    return suffix.isEmpty() ? QStringLiteral("Файл") : QStringLiteral("Файл %1").arg(suffix);
}
