// SPDX-License-Identifier: GPL-3.0-or-later
// The tournament file's wiring: which file holds the tournament, committing every change before
// its handler returns (and taking a change back when that fails), resuming at start, opening
// another tournament and saving a copy. It knows the window only as a QMainWindow (its title and
// status bar); what it asks of the window goes through the hooks below and the signal Loaded.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace TourStore {
class TourFile;
}
class QMainWindow;

class TTournamentFile : public QObject {
    Q_OBJECT
public:
    explicit TTournamentFile(QMainWindow* window);
    ~TTournamentFile() override;

    // Set by the window: its message box and its questions to the operator.
    std::function<void(const QString&)> ShowError;
    std::function<bool(const QString&)> AskResume;  // true: carry on the tournament asked about
    std::function<QString()> AskFileName;           // to open; empty when the operator cancels
    std::function<QString()> AskCopyFileName;       // empty when the operator cancels
    std::function<void()> ClearTournament;          // a fresh tournament in the core and window

    // Where new tournaments are kept: the program's data folder.
    static QString DataFolder();
    // "Турнир 2026-12-15 19-30.zelvar" in the data folder, made unique.
    static QString NewFileName();
    // The file dialogs' filter: tournament files, then all files.
    static QString FileFilter();

    // At program start: `file` when given (created when missing), else the last tournament
    // (offered for resuming when it holds anything; when it is gone the operator is told), else
    // a new one. A file that cannot be opened is named with the cause, then the start goes on
    // as without it. False when the tournament is open in another running program: the
    // operator is told once, nothing is created or recorded, and the program is to end.
    bool Start(const QString& file);
    // Opens `file` (or creates it when missing) and shows its tournament. On a refusal the
    // operator is told and the tournament in the window stays as it was.
    bool Open(const QString& file);
    // Stops keeping the tournament in its file, which stays as it is; true when one was kept.
    bool Close();
    // A new tournament file in the data folder for the tournament now in the core.
    void StartNew();
    // Commits the change just made. On failure the change is taken back in memory and on screen,
    // the operator is told, and false is returned. Does nothing while no file is kept, as in
    // window tests that never started one, nor while the window redraws a tournament read back.
    bool Commit();
    // Asks for a tournament file and opens it.
    void OpenChosen();
    // Writes a consistent copy to a file the operator chooses.
    void SaveCopy();

    bool IsOpen() const { return file_ != nullptr; }
    QString FileName() const;  // full path, empty while none is kept

    // What the window shows (the page, the question), kept with the tournament to resume on it.
    // 0 while no file is kept or the setting was never written.
    int ViewSetting(const char* name) const;
    void SetViewSetting(const char* name, int value);
    QString TextSetting(const char* name) const;
    void SetTextSetting(const char* name, const QString& value);

signals:
    // The core's tables now hold the file's tournament, as read back: the window redraws itself
    // whole and announces the change. Commits wait until it returns.
    void Loaded();
    // A commit is about to be written: the window stores what it shows with SetViewSetting.
    void Committing();
    // Start carried on a tournament kept in a file (resumed or named): the window brings back
    // what the room saw.
    void Reopened();

private:
    enum class Opening { Opened, Refused, Elsewhere };
    Opening TryOpen(const QString& file);
    bool Adopt(std::unique_ptr<TourStore::TourFile> file);
    void ShowLoaded();
    void ShowName();
    QString ResumeQuestion(const TourStore::TourFile& file) const;

    QMainWindow* window_;
    std::unique_ptr<TourStore::TourFile> file_;
    bool redrawing_ = false;  // commits wait while the window is being redrawn
};
