// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <exception>
#include <filesystem>

#include "AboutBox.h"
#include "ActionHint.h"
#include "FileDialogs.h"
#include "KeysBack.h"
#include "NativePath.h"
#include "ParametersPage.h"
#include "PhonesServer.h"
#include "Pictures.h"
#include "PlanMaker.h"
#include "PlayerNames.h"
#include "RecentTournaments.h"
#include "ResultsPage.h"
#include "TournamentFile.h"
#include "Unit2.h"

using namespace TourData;

// Ties the main window together: builds its pages and actions, and turns the operator's commands
// into changes of the core's tables, from which the pages are redrawn. A command usually changes
// the core, refreshes the figures and the standings, and then commits to the tournament file,
// either directly or through the TournamentChanged signal. A tournament read from a file comes in
// the other way: the file's Loaded signal has the window rebuilt from the tables. Dialogs are
// reached through replaceable function members, which the constructor sets before anything else.
TForm1* Form1 = nullptr;

namespace {

constexpr int GlyphSide = 64;

// Resolves the name against the folder current at the time of the call and uses the platform's
// separators, as the result is shown to the operator. The name must be Latin-1.
QString FullPath(const char* fileName) {
    return QDir::toNativeSeparators(
        QDir::current().absoluteFilePath(QString::fromLatin1(fileName)));
}

}  // namespace

// With 3 of 4 tours built this can still hold; with 4 of 4 it fails whatever the other figures
// are.
bool TForm1::NextTourCanStart() {
    return DummiesValid() && ToursValid() && ToursBuilt < Ntour && Nteam > 0;
}

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    ExecPlayerDialog = [](TForm2* dialog) { return dialog->exec(); };
    AskPlayerFileName = [this] {
        return AskOpenFile(this, "Открыть файл с игроками", QString(),
                           "Текстовые файлы (*.txt);;Все файлы (*)");
    };
    // No is the default button, so an Enter pressed from habit keeps the program open. The two
    // questions below that also destroy something follow the same rule.
    ConfirmClose = [this] {
        return QMessageBox::question(
                   this, "Зельвар", "Закрыть программу? Результаты турнира не сохраняются.",
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    };
    ConfirmUndoTour = [this](int tour) {
        return QMessageBox::question(
                   this, "Зельвар",
                   QStringLiteral("Отменить тур %1? Его распределение будет потеряно.").arg(tour),
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    };
    ConfirmClearAll = [this] {
        return QMessageBox::question(
                   this, "Зельвар", "Удалить всех игроков и вернуть начальные параметры?",
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    };
    ShowError = [this](const QString& text) { QMessageBox::critical(this, "Ошибка", text); };
    ExecPrintDialog = [this](QPrinter* printer) {
        QPrintDialog dialog(printer, this);
        return dialog.exec() == QDialog::Accepted;
    };
    // With port 8080 busy, 8081 is offered. The range starts at 1024, so 0 can stand for a
    // cancelled dialog without being mistaken for a choice.
    AskRoomServerPort = [this](int busyPort) {
        bool ok = false;
        const int port = QInputDialog::getInt(this, "Табло в телефонах",
                                              "Другой порт для страницы игроков:", busyPort + 1,
                                              1024, 65535, 1, &ok);
        return ok ? port : 0;
    };
    // Yes is the default here, unlike in the questions above: carrying on loses nothing.
    AskResume = [this](const QString& question) {
        return QMessageBox::question(this, "Зельвар", question, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Yes) == QMessageBox::Yes;
    };
    AskTournamentFileName = [this] {
        return AskOpenFile(this, "Открыть турнир", TTournamentFile::DataFolder(),
                           TTournamentFile::FileFilter());
    };
    // TournamentFile does not exist yet when this is set; it is read only when the function is
    // called. An open tournament lends its own file name to the suggestion, otherwise a new name
    // is made.
    AskCopyFileName = [this] {
        const QString suggested = QDir::home().filePath(
            TournamentFile->IsOpen() ? QFileInfo(TournamentFile->FileName()).fileName()
                                     : TTournamentFile::NewFileName());
        return AskSaveFile(this, "Сохранить копию турнира", suggested,
                           TTournamentFile::FileFilter());
    };
    new TKeysBack(this);
    roomServer = new PhonesServer(this);

    ImageListMain = MainPictures();
    ImageQ = PaintTabPictures();
    setWindowIcon(Picture("app"));

    // The order counts. The recent menu needs the tournament file and looks up a button on the
    // toolbar, and the parameters page connects its inputs to that file.
    BuildTournamentFile();
    BuildActions();
    About = new AboutBox(this);
    BuildToolBar();
    BuildRecentMenu();

    PageControlMain = new QTabWidget(this);
    setCentralWidget(PageControlMain);
    BuildParamPage();
    resultsPage = new TResultsPage;
    TabSheetRes = resultsPage;
    StringGridRez = resultsPage->Grid;
    // The page order is relied on below: parameters are 0, results 1 and tour t is t + 1, so tour
    // 3 is page 4.
    PageControlMain->addTab(TabSheetParam, ImageListMain[9], "Параметры");
    PageControlMain->addTab(TabSheetRes, ImageListMain[7], "Результаты");
    connect(PageControlMain, &QTabWidget::currentChanged, this, [this](int index) {
        if (index >= 1) PageChange();  // the parameters page has no show event
    });

    SpeedMINUS = new QToolButton(this);
    SpeedMINUS->setIcon(MarkPicture(false));
    SpeedMINUS->setIconSize(QSize(GlyphSide, GlyphSide));
    SpeedMINUS->hide();
    SpeedPLUS = new QToolButton(this);
    SpeedPLUS->setIcon(MarkPicture(true));
    SpeedPLUS->setIconSize(QSize(GlyphSide, GlyphSide));
    SpeedPLUS->hide();

    roomServerAddress = new QLabel;
    roomServerAddress->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statusBar()->addPermanentWidget(roomServerAddress);
    ShowRoomServerState();
    // Small enough for any screen, large enough that 35 teams still get answer buttons of 16
    // pixels and a question's every row stays in view.
    setMinimumSize(720, 440);
    resize(962, 471);
    // The window starts in the same state that clearing gives. The call comes last because it uses
    // the file, the actions and both pages made above.
    ClearAllExecute();
}

void TForm1::BuildTournamentFile() {
    TournamentFile = new TTournamentFile(this);
    // Through the window's own seams, so that a test standing in for the operator answers both.
    TournamentFile->ShowError = [this](const QString& text) { ShowError(text); };
    // Each of these calls the window's member at the time of asking instead of copying it, so a
    // function put in after construction still takes effect.
    TournamentFile->AskResume = [this](const QString& question) { return AskResume(question); };
    TournamentFile->AskFileName = [this] { return AskTournamentFileName(); };
    TournamentFile->AskCopyFileName = [this] { return AskCopyFileName(); };
    TournamentFile->ClearTournament = [this] { ClearAllExecute(); };
    connect(this, &TForm1::TournamentChanged, TournamentFile, &TTournamentFile::Commit);
    connect(TournamentFile, &TTournamentFile::Loaded, this, &TForm1::ShowTournament);
    connect(TournamentFile, &TTournamentFile::Committing, this, [this] {
        TournamentFile->SetViewSetting("page", PageControlMain->currentIndex());
        // The tour's page may not be built yet while a tournament is being redrawn, so its tab bar
        // is tested before it is asked for the view.
        if (CurTour >= 1 && CurTour <= ToursBuilt && TourTabs[CurTour])
            TournamentFile->SetViewSetting("tab", TourTabs[CurTour]->currentIndex());
        RecordRoom();
    });
    connect(TournamentFile, &TTournamentFile::Reopened, this, &TForm1::RestoreRoom);
}

void TForm1::BuildRecentMenu() {
    RecentMenu = new TRecentMenu(TournamentFile, this);
    // widgetForAction gives null when the action is not on the toolbar, and the cast gives null
    // for another kind of widget; the menu then has no button to hang on.
    auto* button = qobject_cast<QToolButton*>(ToolBar1->widgetForAction(AcOpenTournament));
    if (button) {
        button->setMenu(RecentMenu);
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    AcRecentTournaments = new QAction(Picture("tournament-open"), QString(), this);
    AcRecentTournaments->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    SetHint(AcRecentTournaments, "Недавние турниры");
    // Added to the window because a shortcut works only when its action belongs to some widget,
    // and this one is put on no toolbar here.
    addAction(AcRecentTournaments);
    connect(AcRecentTournaments, &QAction::triggered, this, [this, button] {
        // Opens just under the button, or at the window's top left corner when there is none.
        RecentMenu->popup(button ? button->mapToGlobal(QPoint(0, button->height()))
                                 : mapToGlobal(QPoint(0, 0)));
    });
}

void TForm1::BuildParamPage() {
    paramPage = new TParametersPage;
    TParametersPage& p = *paramPage;
    TabSheetParam = paramPage;
    // These members point to the page's own controls, so a change made through the window or
    // through the page reaches the same widget.
    GroupBoxIn = p.GroupBoxIn;
    LNteam = p.LNteam;
    SpNteam = p.SpNteam;
    LNinte = p.LNinte;
    CbNinte = p.CbNinte;
    LNqint = p.LNqint;
    CbNqint = p.CbNqint;
    LNques = p.LNques;
    SpNques = p.SpNques;
    GroupBoxOut = p.GroupBoxOut;
    GroupBoxDraw = p.GroupBoxDraw;
    LRegPl = p.LRegPl;
    LDummy = p.LDummy;
    LTour = p.LTour;
    LTourDat1 = p.LTourDat1;
    LTourDat2 = p.LTourDat2;
    // currentIndexChanged also fires when code sets the method, so that is committed too. The
    // activated signal below comes only from the operator's choice, so code that sets the method
    // does not move the focus.
    connect(GroupBoxDraw->Method, &QComboBox::currentIndexChanged, TournamentFile,
            &TTournamentFile::Commit);
    // Chosen, the box lets go of the keys: typed numbers must not change the draw.
    connect(GroupBoxDraw->Method, &QComboBox::activated, this,
            [this] { PageControlMain->setFocus(); });
    connect(SpNteam, &QSpinBox::valueChanged, this, &TForm1::CalcPlayersExecute);
    connect(CbNinte, &QComboBox::currentIndexChanged, this, &TForm1::CalcPlayersExecute);
    connect(CbNqint, &QComboBox::currentIndexChanged, this, &TForm1::CalcToursExecute);
    connect(SpNques, &QSpinBox::valueChanged, this, &TForm1::CalcToursExecute);
    // Created after the connections above because Qt calls slots in the order they were connected:
    // the core must have read an input before the plan maker looks at its figures.
    PlanMaker = new TPlanMaker(this);
    PlanMaker->Watch(paramPage, statusBar());
    // Queued, so that the refresh waits for the event loop and finds the window already redrawn by
    // ShowTournament, which answers the same signal directly.
    connect(TournamentFile, &TTournamentFile::Loaded, PlanMaker, &TPlanMaker::Refresh,
            Qt::QueuedConnection);
}

// ---- parameters ----

void TForm1::ClearAllExecute() {
    // The old tournament stays in its file; the cleared one gets a file of its own.
    const bool keptInFile = TournamentFile->Close();
    // The undo history refers to tours and questions of the old tournament, so it goes before the
    // tables are reset.
    ForgetMarks();
    InitData();
    setWindowTitle("Зельвар");
    BuildTour->setEnabled(false);
    Statistics->setEnabled(false);
    paramPage->ShowReset();
    ChangeResTabExecute();
    // Begun only if Close reported a tournament kept in a file, and only after the reset, so that
    // the new file starts from the cleared tables.
    if (keptInFile) TournamentFile->StartNew();
    emit TournamentChanged();
}

void TForm1::CalcPlayersExecute() {
    paramPage->ReadTeams();
    ShowWhyNoPlayer();
    // Bad team figures alone disable the button, but enabling it takes the whole test. When the
    // teams are fine and something else stands in the way, such as no tour left, neither branch
    // runs and the button keeps its state.
    if (!DummiesValid() || Nteam == 0) {
        BuildTour->setEnabled(false);
    } else if (NextTourCanStart()) {
        BuildTour->setEnabled(true);
    }
    TournamentFile->Commit();
}

void TForm1::ShowWhyNoPlayer() {
    // Remembered before the change, so that the status bar speaks only when the last free place
    // goes and not at every recalculation after that.
    const bool wasEnabled = AddPlayer->isEnabled();
    AddPlayer->setEnabled(Ndummy != 0);
    // The plain hint is set again each time, so that the reason appended below does not pile up in
    // the tip.
    SetHint(AddPlayer, "Добавить игрока");
    if (Ndummy != 0) return;
    const QString why =
        ToursBuilt == 0
            ? QStringLiteral("Все места заняты: добавьте команду на странице параметров")
            : QStringLiteral(
                  "Все места заняты: после начала турнира команды не добавляются, "
                  "новому игроку нет места");
    AddPlayer->setToolTip(AddPlayer->toolTip() + ". " + why);
    if (wasEnabled) statusBar()->showMessage(why);
}

void TForm1::ReportDuplicateNames() {
    const QStringList repeated = RepeatedNames();
    if (repeated.isEmpty()) return;
    const QString text =
        QStringLiteral("Одинаковые имена, строки файла: %1").arg(repeated.join("; "));
    // Added behind the message already there, since loading may just have reported the file's
    // encoding, which the operator should still see.
    const QString before = statusBar()->currentMessage();
    statusBar()->showMessage(before.isEmpty() ? text : before + ". " + text);
}

void TForm1::CalcToursExecute() {
    paramPage->ReadQuestions();
    // The counterpart of CalcPlayersExecute for the question figures: invalid tours disable the
    // button here, while trouble with the teams is left to that method.
    if (!ToursValid()) {
        BuildTour->setEnabled(false);
    } else if (NextTourCanStart()) {
        BuildTour->setEnabled(true);
    }
    TournamentFile->Commit();
}

// ---- players and files ----

void TForm1::AddPlayerExecute() {
    if (!Form2) return;
    AdoptPlayerDialog();
    // Set before the dialog runs to tell adding from editing. What was entered comes back in
    // DlgName and DlgT0, not in the dialog's result.
    AddMode = true;
    const int result = ExecPlayerDialog(Form2);
    MuteMarkingBriefly();  // what was typed into the dialog must not run on into the page
    // EnterPressed counts as acceptance even when the dialog returns another result; an empty name
    // adds nobody.
    if ((result == QDialog::Accepted || EnterPressed) && !DlgName.empty()) {
        if (RegisterPlayer(DlgName, DlgT0)) {
            ChangeResTabExecute();
            emit TournamentChanged();
        } else {
            ShowError(QStringLiteral("Игрок не добавлен: зарегистрировано уже %1 игроков, "
                                     "больше программа не принимает.")
                          .arg(MaxPlayers));
        }
    }
    // Reached after a cancel or a refusal too, so the free places and the buttons match the list
    // in every case.
    CalcPlayersExecute();
    FocusWhereUseful();
}

void TForm1::EditPlayerExecute() {
    if (!Form2) return;
    AdoptPlayerDialog();
    AddMode = false;
    const int result = ExecPlayerDialog(Form2);
    MuteMarkingBriefly();
    // The chosen number must lie in 1 to Nplayers, so 0, or a number beyond the list, changes
    // nobody.
    if ((result == QDialog::Accepted || EnterPressed) && !DlgName.empty() && DlgSel >= 1 &&
        DlgSel <= Nplayers) {
        UpdatePlayer(DlgSel, DlgName, DlgT0);
        ChangeResTabExecute();
        RedrawShownDistribution();
        emit TournamentChanged();
    }
    FocusWhereUseful();
}

// setParent without flags would turn the dialog into a plain child widget, so its own flags are
// handed back to it. Once the window is its parent, further calls do nothing.
void TForm1::AdoptPlayerDialog() {
    // Parented, the dialog opens centred over the main window and stays above it.
    if (Form2->parentWidget() != this) Form2->setParent(this, Form2->windowFlags());
}

void TForm1::RedrawShownDistribution() {
    const int index = PageControlMain->currentIndex();
    // Pages 0 and 1 belong to no tour; page 4 shows tour 3, hence index - 1. Tab 0 is the
    // distribution, the only view redrawn here.
    if (index >= 2 && index - 1 == CurTour && TourTabs[CurTour]->currentIndex() == 0) {
        ShowDistrExecute();
    }
}

void TForm1::AcOpenFileExecute() {
    const QString fileName = AskPlayerFileName();
    MuteMarkingBriefly();
    if (!fileName.isEmpty()) OpenPlayerFile(fileName);
    FocusWhereUseful();
}

void TForm1::OpenPlayerFile(const QString& fileName) {
    // Loading replaces the player list, which the draws of started tours refer to.
    if (ToursBuilt > 0) return;
    FileEncoding encoding = FileEncoding::Utf8;
    try {
        encoding = LoadPlayerFile(ToNativePath(fileName));
    } catch (const std::exception& error) {
        ShowError(QString::fromUtf8(error.what()));
        // A read error part-way leaves the lines read so far as the player list: show the
        // figures of the list that is really there.
        CalcPlayersExecute();
        ChangeResTabExecute();
        emit TournamentChanged();
        return;
    }
    // Names that look wrong after loading are explained: the file was not UTF-8.
    if (encoding == FileEncoding::Windows1251) {
        statusBar()->showMessage(
            QStringLiteral("Файл %1 прочитан в кодировке Windows-1251")
                .arg(QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath())));
    } else {
        // Clears what an earlier file left, as ReportDuplicateNames would otherwise append its
        // text to an outdated message.
        statusBar()->clearMessage();
    }
    CalcPlayersExecute();
    ReportDuplicateNames();
    PageChange();
    ChangeResTabExecute();
    emit TournamentChanged();
}

void TForm1::AcSaveResExecute() {
    // Both writes share one try: if the second fails, the first file may already be written, but
    // the message naming both is not shown.
    try {
        WriteResultsHtml();
        WriteResultsCsv();
    } catch (const std::exception& error) {
        ShowError(QString::fromUtf8(error.what()));
        return;
    }
    statusBar()->showMessage(
        QStringLiteral("Записаны файлы %1 и %2").arg(FullPath("tmp.html"), FullPath("out.csv")));
}

void TForm1::StatisticsExecute() {
    try {
        WriteStatistics();
    } catch (const std::exception& error) {
        ShowError(QString::fromUtf8(error.what()));
        return;
    }
    statusBar()->showMessage(QStringLiteral("Записан файл %1").arg(FullPath("analys.txt")));
}

// ---- results ----

void TForm1::ChangeResTabExecute() {
    // This ranks the players anew and so changes the core's data, not just the view, which is why
    // a commit follows.
    resultsPage->ShowStandings();
    TournamentFile->Commit();  // the standings' order is kept too: it decides ties
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    ChangeFormExecute();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Kept in a file, nothing is lost by closing: the tournament is offered again at the next
    // start.
    if (ToursBuilt > 0 && !TournamentFile->IsOpen() && !ConfirmClose()) {
        event->ignore();
        return;
    }
    event->accept();
}

// The redrawing is not called from here: ShowTournament does it when the file emits Loaded.
void TForm1::OpenTournament(const QString& file) { TournamentFile->Open(file); }

// A tournament read back from its file: the whole window redrawn from the core's tables (inputs,
// figures, actions, tour pages, standings) and back on the page and the question shown before.
void TForm1::ShowTournament() {
    // Drawing the standings ranks the players anew; the order kept in the file stays, as it
    // decides ties the next time they are ranked, exactly as without the restart.
    std::array<std::uint8_t, MaxPlayers + 1> places{};
    for (int i = 1; i <= Nplayers; ++i) places[i] = Players[i].Place;
    ForgetMarks();
    {
        // Keeps currentChanged quiet while pages are taken out, or PageChange would run with some
        // tours already gone. The block ends with these braces, so the page chosen further down is
        // announced as usual.
        const QSignalBlocker blockPages(PageControlMain);
        // The old pages were built for the old tournament's teams: none of them may be shown,
        // laid out or resized again once the core holds the new one.
        PageControlMain->setCurrentIndex(0);
        for (int t = Tours; t >= 1; --t) {
            if (!TourPages[t]) continue;
            TourPages[t]->hide();
            PageControlMain->removeTab(PageControlMain->indexOf(TourPages[t]));
            TourPages[t]->setParent(nullptr);
            TourPages[t]->deleteLater();  // a press on one of its buttons may be running
            // deleteLater leaves the old widgets alive for a while, so every pointer to them is
            // emptied now; code that tests for null then sees the tour as having no page.
            TourPages[t] = nullptr;
            TourSheets[t] = nullptr;
            TourTabs[t] = nullptr;
            TourGrids[t] = nullptr;
            TeamButtons[t].fill(nullptr);
        }
        paramPage->ShowInputs();
    }
    // Uses the same handlers as an operator's edit, so the core reads the inputs just shown and
    // the figures follow. Teams and questions each have their own, so both are called.
    CalcPlayersExecute();
    CalcToursExecute();
    const bool started = ToursBuilt > 0;
    paramPage->SetChangeable(!started);
    AcOpenFile->setEnabled(!started);
    ClearAll->setEnabled(!started);
    Statistics->setEnabled(started);
    // Set outright, because the two handlers above may leave the button as it was for the previous
    // tournament.
    BuildTour->setEnabled(NextTourCanStart());
    // With 2 tours built the hint offers number 3; once all are built there is none to name and it
    // is empty.
    SetHint(BuildTour, ToursBuilt >= Ntour
                           ? QString()
                           : QStringLiteral("Начать %1-ый тур...").arg(ToursBuilt + 1));
    // Built in rising order, as tour t is expected at page t + 1.
    for (int t = 1; t <= ToursBuilt; ++t) BuildTourPage(t);
    ChangeResTabExecute();

    const int page = TournamentFile->ViewSetting("page");
    // A stored page that does not exist is passed over: page 5 needs at least six pages, that is,
    // four started tours.
    if (page >= 0 && page < PageControlMain->count()) PageControlMain->setCurrentIndex(page);
    // The stored tab belongs to the current tour's page, so it is used only if that page was the
    // one in view: page 4 goes with tour 3.
    if (CurTour >= 1 && CurTour <= ToursBuilt && page == CurTour + 1) {
        const int tab = TournamentFile->ViewSetting("tab");
        if (tab >= 0 && tab < TourTabs[CurTour]->count()) TourTabs[CurTour]->setCurrentIndex(tab);
    }
    // Put back after ChangeResTabExecute has ranked the players, and before the signal below,
    // whose commit would otherwise see the new order.
    for (int i = 1; i <= Nplayers; ++i) Players[i].Place = places[i];
    emit TournamentChanged();
}
