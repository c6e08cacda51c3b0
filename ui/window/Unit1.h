// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: toolbar and actions, the parameters page, the results page and one page per
// started tour with its distribution and question views and the answer buttons.
#pragma once

#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <array>
#include <functional>

#include "DrawChoice.h"
#include "TourData.h"
#include "TourPage.h"

class AboutBox;
class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QPrinter;
class QSpinBox;
class QTabBar;
class QTabWidget;
class QTableWidget;
class QToolBar;
class QToolButton;
class QUndoStack;
class PhonesServer;
class TForm2;
class TParametersPage;
class TPlanMaker;
class TRecentMenu;
class TResultsPage;
class TRoomDisplay;
class TTournamentFile;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    static constexpr int Tours = TourData::MaxTours, Teams = TourData::MaxTeams;

    // Actions; the last eight are bound to no control.
    QAction* ClearAll = nullptr;
    QAction* AddPlayer = nullptr;
    QAction* EditPlayer = nullptr;
    QAction* AcOpenFile = nullptr;
    QAction* BuildTour = nullptr;
    QAction* Statistics = nullptr;
    QAction* AcSaveRes = nullptr;
    QAction* ChangeResTab = nullptr;
    QAction* ShowDistr = nullptr;
    QAction* CalcTours = nullptr;
    QAction* CalcPlayers = nullptr;
    QAction* ChangeTabular = nullptr;
    QAction* PressBtn = nullptr;
    QAction* ChangeForm = nullptr;
    QAction* ChangePage = nullptr;
    QAction* AcOpenTournament = nullptr;
    QAction* AcSaveCopy = nullptr;
    QAction* AcRoomServer = nullptr;  // the players' web page on and off
    QToolBar* ToolBar1 = nullptr;
    // Takes back the last tour while none of its answers is marked.
    QAction* UndoTour = nullptr;
    // Take back the last mark and make it again, on whichever tour and question it was made.
    QAction* UndoMark = nullptr;
    QAction* RedoMark = nullptr;
    QUndoStack* Marks = nullptr;  // the marks of the evening since the last tour started
    // The main pages in turn, from whatever control has the focus.
    QAction* NextPage = nullptr;
    QAction* PreviousPage = nullptr;
    QAction* RoomFullScreen = nullptr;  // the display full screen or in a window, F11
    AboutBox* About = nullptr;          // "О программе", F1

    // The room: its display window (created on first show) and the printed sheets.
    QAction* AcShowRoom = nullptr;
    QAction* ShowRoomLineups = nullptr;
    QAction* ShowRoomStandings = nullptr;
    QAction* AcPrintLineups = nullptr;
    QAction* AcPrintStandings = nullptr;
    QAction* ShowRoomNames = nullptr;  // the display's list by name
    QAction* AcPrintNames = nullptr;   // the players of the tour by name, with their teams
    TRoomDisplay* RoomDisplay = nullptr;

    QTabWidget* PageControlMain = nullptr;
    QWidget* TabSheetParam = nullptr;
    QWidget* TabSheetRes = nullptr;

    // Parameters page.
    QGroupBox* GroupBoxIn = nullptr;
    QLabel* LNteam = nullptr;
    QSpinBox* SpNteam = nullptr;
    QLabel* LNinte = nullptr;
    QComboBox* CbNinte = nullptr;
    QLabel* LNqint = nullptr;
    QComboBox* CbNqint = nullptr;
    QLabel* LNques = nullptr;
    QSpinBox* SpNques = nullptr;
    QGroupBox* GroupBoxOut = nullptr;
    TDrawChoice* GroupBoxDraw = nullptr;  // open between tours
    QLabel* LRegPl = nullptr;
    QLabel* LDummy = nullptr;
    QLabel* LTour = nullptr;
    QLabel* LTourDat1 = nullptr;
    QLabel* LTourDat2 = nullptr;

    // Results page.
    QTableWidget* StringGridRez = nullptr;

    // Hidden buttons that only carry the two answer glyphs.
    QToolButton* SpeedMINUS = nullptr;
    QToolButton* SpeedPLUS = nullptr;

    QList<QIcon> ImageListMain;  // toolbar and page pictures
    QList<QIcon> ImageQ;         // tab pictures of a tour page, by tab position

    // Tour pages, indexed by tour 1..26 and team 1..35; index 0 is unused. TourSheets[t] is
    // TourPages[t]; the others are its parts.
    std::array<TTourPage*, Tours + 1> TourPages{};
    std::array<QWidget*, Tours + 1> TourSheets{};
    std::array<QTabBar*, Tours + 1> TourTabs{};
    std::array<QTableWidget*, Tours + 1> TourGrids{};
    std::array<std::array<QToolButton*, Teams + 1>, Tours + 1> TeamButtons{};

    // Seams for the modal windows, so that tests can stand in for the operator.
    std::function<int(TForm2*)> ExecPlayerDialog;
    std::function<QString()> AskPlayerFileName;  // empty when the operator cancels
    std::function<bool()> ConfirmClose;
    std::function<bool(int tour)> ConfirmUndoTour;
    std::function<bool()> ConfirmClearAll;  // asked only while players are registered
    std::function<void(const QString&)> ShowError;
    std::function<bool(QPrinter*)> ExecPrintDialog;      // false when the operator cancels
    std::function<int(int busyPort)> AskRoomServerPort;  // another port, 0 when cancelled
    std::function<bool(const QString&)> AskResume;   // true: carry on the tournament asked about
    std::function<QString()> AskTournamentFileName;  // empty when the operator cancels
    std::function<QString()> AskCopyFileName;        // empty when the operator cancels
    // "Игрок «…» уже есть. Добавить ещё одного?"; true: add the player all the same.
    std::function<bool(const QString& name)> ConfirmDuplicateName;
    // A monotonic clock in milliseconds: keys and clicks right after the window came forward
    // mark nothing.
    std::function<qint64()> Now;
    static constexpr int QuietAfterActivation = 300;  // ms

    // The file every change of the tournament is committed to.
    TTournamentFile* TournamentFile = nullptr;
    // Makes the planned draw's schedule in the background.
    TPlanMaker* PlanMaker = nullptr;
    // Opens (or creates) a tournament file and shows its tournament.
    void OpenTournament(const QString& file);

    // Handlers.
    void ClearAllExecute();
    void AddPlayerExecute();
    void EditPlayerExecute();
    void AcOpenFileExecute();
    void OpenPlayerFile(const QString& fileName);
    void BuildTourExecute();
    void UndoTourExecute();
    void StatisticsExecute();
    void AcSaveResExecute();
    void ChangeResTabExecute();
    void ShowDistrExecute();
    void CalcToursExecute();
    void CalcPlayersExecute();
    void ChangeTabularExecute(int tour);
    void PressBtnExecute(int team);
    // Marks the team's answer to the question shown on the tour's page, or takes the mark back,
    // as one step that Ctrl+Z takes back.
    void MarkTeam(int tour, int team);
    void UndoMarkExecute();
    void RedoMarkExecute();
    void ChangeFormExecute();
    void PageChange();
    void ShowPage();  // what PageChange shows, without its commit
    // Where the team's button stands in the button area of the tour shown (or of the last one).
    TButtonPlace ButtonLayout(int team) const;
    void ShowRoomExecute();
    void AcPrintLineupsExecute();  // the tour shown, or the newest
    void AcPrintStandingsExecute();
    // Print straight into a PDF file, without a dialog; false (after an error message) on failure.
    bool PrintLineups(int tour, const QString& pdfFile);
    bool PrintStandings(const QString& pdfFile);
    void AcPrintNamesExecute();  // the tour shown, or the newest
    bool PrintNames(int tour, const QString& pdfFile);

    // The players' web page: serves it on `port` (0: any free one), says why not when it cannot.
    bool StartRoomServer(quint16 port);
    void StopRoomServer();
    QString RoomServerUrl() const;  // the page's address for the phones; empty while off
    void AcRoomServerExecute(bool on);
    // "Недавние турниры" (Ctrl+Shift+O): the menu of the open button, shown under it.
    QAction* AcRecentTournaments = nullptr;
    TRecentMenu* RecentMenu = nullptr;

signals:
    // After every change of the tournament: a tour started or taken back, a player added, edited
    // or loaded, an answer marked, everything cleared.
    void TournamentChanged();

protected:
    bool event(QEvent* event) override;
    // Escape not taken by a control leaves the display's full screen: its own keys never reach
    // it, as it never takes the focus.
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // What starting the next tour needs, the same test the core makes before it starts one; a
    // tour without teams has nothing to show.
    static bool NextTourCanStart();
    void BuildTournamentFile();
    void BuildActions();
    void BuildToolBar();
    void BuildParamPage();
    // A tournament read back from its file: the whole window redrawn from the core's tables.
    void ShowTournament();
    void BuildTourPage(int tour);
    // The names on a distribution tab in view follow a renamed player at once.
    void RedrawShownDistribution();
    // After a tour starts or goes and after a dialog: the keyboard focus on a control of the
    // page shown, where it was lost or never set.
    void FocusWhereUseful();
    void AdoptPlayerDialog();
    // Turns the window to question k of the tour (0: its line-ups).
    void ShowQuestion(int tour, int k);
    // The mark toggled, committed and reported with `how` before it; false when it could not be
    // made or its commit was taken back.
    bool ApplyMark(int tour, int k, int team, const QString& how);
    // Why keys and clicks mark nothing just now; empty when they may.
    QString MarkingMuted() const;
    void MuteMarkingBriefly();  // after a dialog, or when the window comes forward
    void ForgetMarks();         // a tour started or taken back, another tournament
    // The tip and the status bar say why no player can be added.
    void ShowWhyNoPlayer();
    // Names of the player list equal to an earlier one, with their lines, in the status bar.
    void ReportDuplicateNames();
    void BuildMarkActions();
    void ShowRoomServerState();
    // What the room sees (the display, its screen and view, the phones' page) kept with the
    // tournament at every commit, and brought back when the program resumes it.
    void RecordRoom();
    void RestoreRoom();
    void BuildRecentMenu();

    TParametersPage* paramPage = nullptr;
    TResultsPage* resultsPage = nullptr;
    PhonesServer* roomServer = nullptr;
    QLabel* roomServerAddress = nullptr;  // in the status bar
    qint64 quietUntil = 0;                // see Now
    bool applyingMark = false;            // a mark being made, taken back or made again
    bool marksStale = false;              // the tournament was read anew meanwhile
};

extern TForm1* Form1;
