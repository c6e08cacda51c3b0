// SPDX-License-Identifier: GPL-3.0-or-later
// "Недавние турниры": the tournaments opened last, by absolute path, newest first, kept in the
// program's settings; as a menu, where a file that is gone shows greyed.
#pragma once

#include <QMenu>
#include <QStringList>

class TTournamentFile;

namespace RecentTournaments {
constexpr int Kept = 8;
QStringList List();
// Puts `file` (made absolute) first; the oldest beyond Kept drop out.
void Add(const QString& file);
}  // namespace RecentTournaments

class TRecentMenu : public QMenu {
    Q_OBJECT
public:
    TRecentMenu(TTournamentFile* file, QWidget* parent);
    // Lists the tournaments anew; done each time before the menu shows.
    void Fill();

private:
    TTournamentFile* file_;
};
