// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecentTournaments.h"

#include <QDir>
#include <QFileInfo>

#include "ProgramSettings.h"
#include "TournamentFile.h"

namespace {
const QString Key = QStringLiteral("RecentTournaments");
}

QStringList RecentTournaments::List() {
    // A key not yet written reads as an empty list, so a first run needs no special case.
    QStringList files = ProgramSettings().value(Key).toStringList();
    files.removeAll(QString());
    return files.mid(0, Kept);
}

void RecentTournaments::Add(const QString& file) {
    const QString path = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
    QStringList files = List();
    // Taken out before it is put in front, so a file added again moves up instead of appearing
    // twice: A, B, C with C added becomes C, A, B. The comparison is of plain text, hence the
    // cleaned absolute path.
    files.removeAll(path);
    files.prepend(path);
    ProgramSettings().setValue(Key, files.mid(0, Kept));
}

TRecentMenu::TRecentMenu(TTournamentFile* file, QWidget* parent)
    : QMenu(QStringLiteral("Недавние турниры"), parent), file_(file) {
    setToolTipsVisible(true);
    connect(this, &QMenu::aboutToShow, this, &TRecentMenu::Fill);
}

void TRecentMenu::Fill() {
    // Actions owned by the menu are deleted here together with their connections, so repeated
    // filling does not pile them up.
    clear();
    const QStringList files = RecentTournaments::List();
    for (const QString& path : files) {
        // The folder too: the same name often lies on a USB stick and in the data folder.
        const QFileInfo info(path);
        QAction* action = addAction(
            QStringLiteral("%1 — %2").arg(info.fileName(), QDir::toNativeSeparators(info.path())));
        const bool there = info.exists();
        action->setToolTip(
            there ? QDir::toNativeSeparators(path)
                  : QStringLiteral("Файла %1 больше нет").arg(QDir::toNativeSeparators(path)));
        action->setEnabled(there);
        // The path is captured by value, because the list it comes from ends with this call.
        connect(action, &QAction::triggered, file_, [this, path] { file_->Open(path); });
    }
    if (files.isEmpty()) addAction(QStringLiteral("(пусто)"))->setEnabled(false);
}
