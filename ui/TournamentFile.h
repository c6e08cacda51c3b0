// The window's side of the tournament file: which file holds the tournament, committing every
// change before its handler returns (and taking a change back when that fails), resuming at
// start, opening another tournament and saving a copy.
#pragma once

#include <QObject>
#include <QString>
#include <memory>

namespace TourStore {
class TourFile;
}
class TForm1;

class TTournamentFile : public QObject {
    Q_OBJECT
public:
    explicit TTournamentFile(TForm1* form);
    ~TTournamentFile() override;

    // Where new tournaments are kept: the program's data folder.
    static QString DataFolder();
    // "Турнир 2026-12-15 19-30.zelvar" in the data folder, made unique.
    static QString NewFileName();

    // At program start: `file` when given (created when missing), else the last tournament
    // (offered for resuming when it holds anything), else a new one.
    void Start(const QString& file);
    // Opens `file` (or creates it when missing) and shows its tournament. On a refusal the
    // operator is told and the tournament in the window stays as it was.
    bool Open(const QString& file);
    // Stops keeping the tournament in its file, which stays as it is; true when one was kept.
    bool Close();
    // A new tournament file in the data folder for the tournament now in the core.
    void StartNew();
    // Commits the change just made (also on every TournamentChanged). On failure the change is
    // taken back in memory and on screen, the operator is told, and false is returned. Does
    // nothing while no file is kept, as in window tests that never started one.
    bool Commit();
    // Asks for a tournament file and opens it.
    void OpenChosen();
    // Writes a consistent copy to a file the operator chooses.
    void SaveCopy();

    bool IsOpen() const { return file_ != nullptr; }
    QString FileName() const;  // full path, empty while none is kept

private:
    bool Adopt(std::unique_ptr<TourStore::TourFile> file);
    // Redraws the whole window from the core's tables: inputs, figures, actions, tour pages,
    // standings, and the page that was shown.
    void ShowTournament();
    void ShowName();
    QString ResumeQuestion(const TourStore::TourFile& file) const;

    TForm1* form_;
    std::unique_ptr<TourStore::TourFile> file_;
    bool redrawing_ = false;  // commits wait while the window is being redrawn
};
