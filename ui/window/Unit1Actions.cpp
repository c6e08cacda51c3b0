// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's actions and its toolbar: what each action says, its picture and shortcut,
// and the handler it runs.
#include <QAction>
#include <QActionGroup>
#include <QFrame>
#include <QToolBar>
#include <QToolButton>

#include "AboutBox.h"
#include "ActionHint.h"
#include "Pictures.h"
#include "RoomDisplay.h"
#include "TournamentFile.h"
#include "Unit1.h"

using namespace TourData;

// Builds the main window's actions, connects them to their handlers and lays a chosen set of them
// out on the toolbar. A shortcut or a button triggers an action, and its handler works on the
// tournament, the room's display or the page shown. TournamentChanged comes back here to enable or
// disable the actions that depend on the tours built. BuildActions has to run before BuildToolBar,
// which adds the pointers it fills, and after TournamentFile exists, because that object is
// connected as a receiver. RoomDisplay may still be null when a handler runs, as it is created on
// first use.
void TForm1::BuildActions() {
    // The window owns each action through its parent. A picture is an index into ImageListMain,
    // and -1 leaves the icon empty, to be set by name further down or not at all.
    auto make = [this](const QString& hint, int picture, QKeySequence shortcut = {}) {
        auto* action = new QAction(this);
        action->setShortcut(shortcut);
        SetHint(action, hint);
        if (picture >= 0) action->setIcon(ImageListMain[picture]);
        addAction(action);  // shortcuts work whichever page is shown
        return action;
    };
    // A shortcut that changes the tournament is a Ctrl combination, never a bare key.
    ClearAll = make("Очистить все", 5, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    AddPlayer = make("Добавить игрока", 1, Qt::Key_F2);
    EditPlayer = make("Редактирование данных игрока", 17, Qt::Key_F3);
    AcOpenFile = make("Открыть файл с игроками...", 14, Qt::Key_F4);
    BuildTour = make("Начать 1-ый тур...", 0, QKeySequence(Qt::CTRL | Qt::Key_T));
    // Ctrl+Z takes back a mark; a whole tour is a larger step, with a key of its own.
    UndoTour = make("Отменить последний тур", -1, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z));
    UndoTour->setIcon(Picture("undo"));
    Statistics =
        make("Вывести файл со статистикой", 8, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    AcSaveRes = make("Вывести файл с результатами", 13, QKeySequence(Qt::CTRL | Qt::Key_R));
    // An empty hint, no picture and no shortcut: these actions cannot be reached from the
    // keyboard, and BuildToolBar gives them no button.
    ChangeResTab = make(QString(), -1);
    ShowDistr = make(QString(), -1);
    CalcTours = make(QString(), -1);
    CalcPlayers = make(QString(), -1);
    ChangeTabular = make(QString(), -1);
    PressBtn = make(QString(), -1);
    ChangeForm = make(QString(), -1);
    ChangePage = make(QString(), -1);
    AcShowRoom = make("Показать табло", -1, Qt::Key_F5);
    ShowRoomLineups = make("Табло: составы", -1, Qt::Key_F6);
    ShowRoomStandings = make("Табло: таблица", -1, Qt::Key_F7);
    AcPrintLineups = make("Печать составов тура...", -1, QKeySequence(Qt::CTRL | Qt::Key_P));
    AcPrintStandings =
        make("Печать таблицы...", -1, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    ShowRoomNames = make("Табло: игроки по алфавиту", -1, Qt::Key_F9);
    AcPrintNames = make("Печать списка игроков по алфавиту...", -1,
                        QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P));
    ShowRoomNames->setIcon(Picture("room-lineups"));
    AcPrintNames->setIcon(Picture("print-lineups"));
    AcShowRoom->setIcon(Picture("display"));
    ShowRoomLineups->setIcon(Picture("room-lineups"));
    ShowRoomStandings->setIcon(Picture("room-standings"));
    AcPrintLineups->setIcon(Picture("print-lineups"));
    AcPrintStandings->setIcon(Picture("print-standings"));
    // Which view the room sees, at a glance on the toolbar.
    auto* views = new QActionGroup(this);
    // An action group is exclusive by default, so checking one view unchecks the one before.
    // ShowRoomExecute relies on this when the display reports a changed view: it only calls
    // setChecked on the matching action, and that emits toggled but not triggered, so the handlers
    // below do not run again.
    for (QAction* view : {ShowRoomLineups, ShowRoomStandings, ShowRoomNames}) {
        view->setCheckable(true);
        views->addAction(view);
    }
    // Matches the view RestoreRoom falls back on. As setChecked does not trigger the action, this
    // opens no display.
    ShowRoomLineups->setChecked(true);
    AcOpenTournament = make("Открыть турнир...", -1, QKeySequence(Qt::CTRL | Qt::Key_O));
    AcOpenTournament->setIcon(Picture("tournament-open"));
    AcSaveCopy =
        make("Сохранить копию турнира...", -1, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    AcSaveCopy->setIcon(Picture("tournament-copy"));
    AcRoomServer = make("Табло в телефонах", -1, Qt::Key_F8);
    AcRoomServer->setIcon(Picture("phones"));
    // Being checkable, the action hands its new state to AcRoomServerExecute as the argument on.
    // ShowRoomServerState then sets the check from the server's address, so a start that fails
    // leaves the button unchecked.
    AcRoomServer->setCheckable(true);
    RoomFullScreen = make("Табло: во весь экран или в окне", -1, Qt::Key_F11);
    RoomFullScreen->setIcon(Picture("display"));
    // Bound here, not only to the tab strip: Ctrl+Tab turns the pages from any control.
    NextPage = make("Следующая страница", -1, QKeySequence(Qt::CTRL | Qt::Key_Tab));
    PreviousPage =
        make("Предыдущая страница", -1, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab));
    // Replaces the single shortcut given to make. Qt can report Shift+Tab as Key_Backtab instead
    // of Key_Tab, so both forms are bound.
    PreviousPage->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)});
    NextPage->setIcon(Picture("params"));
    PreviousPage->setIcon(Picture("params"));
    // Fills UndoMark and RedoMark, which BuildToolBar adds, and the clock Now, which
    // MuteMarkingBriefly reads.
    BuildMarkActions();

    connect(ClearAll, &QAction::triggered, this, [this] {
        // With no players there is nothing to lose, so the question is skipped.
        const bool confirmed = Nplayers == 0 || ConfirmClearAll();
        // Comes before the early return, so that keys typed at the question mark nothing after a
        // refusal either.
        MuteMarkingBriefly();
        if (!confirmed) return;
        ClearAllExecute();
        FocusWhereUseful();
    });
    connect(UndoTour, &QAction::triggered, this, &TForm1::UndoTourExecute);
    // ApplyMark emits TournamentChanged for a mark made or taken back, so the action follows
    // single marks as well as whole tours.
    connect(this, &TForm1::TournamentChanged, this,
            [this] { UndoTour->setEnabled(LastTourUnmarked()); });
    connect(AddPlayer, &QAction::triggered, this, &TForm1::AddPlayerExecute);
    connect(EditPlayer, &QAction::triggered, this, &TForm1::EditPlayerExecute);
    connect(AcOpenFile, &QAction::triggered, this, &TForm1::AcOpenFileExecute);
    connect(BuildTour, &QAction::triggered, this, &TForm1::BuildTourExecute);
    connect(Statistics, &QAction::triggered, this, &TForm1::StatisticsExecute);
    connect(AcSaveRes, &QAction::triggered, this, &TForm1::AcSaveResExecute);
    connect(ChangeResTab, &QAction::triggered, this, &TForm1::ChangeResTabExecute);
    connect(ShowDistr, &QAction::triggered, this, &TForm1::ShowDistrExecute);
    connect(CalcTours, &QAction::triggered, this, &TForm1::CalcToursExecute);
    connect(CalcPlayers, &QAction::triggered, this, &TForm1::CalcPlayersExecute);
    // CurTour is read when the action runs, not when it is connected, so the tour current at that
    // moment is used.
    connect(ChangeTabular, &QAction::triggered, this, [this] { ChangeTabularExecute(CurTour); });
    // PressBtn has no team of its own to press: the team buttons call its handler directly.
    connect(ChangeForm, &QAction::triggered, this, &TForm1::ChangeFormExecute);
    connect(ChangePage, &QAction::triggered, this, &TForm1::PageChange);
    connect(AcShowRoom, &QAction::triggered, this, &TForm1::ShowRoomExecute);
    // ShowRoomExecute goes first because it creates the display when there is none; ShowView would
    // otherwise be called through a null pointer. The same order holds for the other two views.
    connect(ShowRoomLineups, &QAction::triggered, this, [this] {
        ShowRoomExecute();
        RoomDisplay->ShowView(TRoomDisplay::TView::Lineups);
    });
    connect(ShowRoomStandings, &QAction::triggered, this, [this] {
        ShowRoomExecute();
        RoomDisplay->ShowView(TRoomDisplay::TView::Standings);
    });
    connect(ShowRoomNames, &QAction::triggered, this, [this] {
        ShowRoomExecute();
        RoomDisplay->ShowView(TRoomDisplay::TView::Names);
    });
    connect(AcPrintNames, &QAction::triggered, this, &TForm1::AcPrintNamesExecute);
    connect(AcPrintLineups, &QAction::triggered, this, &TForm1::AcPrintLineupsExecute);
    connect(AcPrintStandings, &QAction::triggered, this, &TForm1::AcPrintStandingsExecute);
    // Line-ups and names are printed for one tour, and their handlers return at once when
    // TourShown gives 0. The standings need no tour number and are not switched here.
    connect(this, &TForm1::TournamentChanged, this, [this] {
        AcPrintLineups->setEnabled(ToursBuilt > 0);
        AcPrintNames->setEnabled(ToursBuilt > 0);
    });
    connect(AcOpenTournament, &QAction::triggered, TournamentFile, &TTournamentFile::OpenChosen);
    connect(AcSaveCopy, &QAction::triggered, TournamentFile, &TTournamentFile::SaveCopy);
    connect(AcRoomServer, &QAction::triggered, this, &TForm1::AcRoomServerExecute);
    // Only toggles a display that is already on view; with none, or a hidden one, the key does
    // nothing and opens nothing. The XOR flips the full-screen bit alone and keeps the other
    // window states.
    connect(RoomFullScreen, &QAction::triggered, this, [this] {
        if (!RoomDisplay || RoomDisplay->isHidden()) return;
        // Not showFullScreen(): that would activate the display and take the keys.
        RoomDisplay->setWindowState(RoomDisplay->windowState() ^ Qt::WindowFullScreen);
    });
    auto turn = [this](int step) {
        const int count = PageControlMain->count();
        // Adding count keeps the sum from going negative, since % in C++ keeps the sign of its
        // left operand. With 4 pages, a step of -1 from page 0 gives (0 - 1 + 4) % 4 = 3, and a
        // step of 1 from page 3 gives 8 % 4 = 0.
        PageControlMain->setCurrentIndex((PageControlMain->currentIndex() + step + count) % count);
        FocusWhereUseful();
    };
    connect(NextPage, &QAction::triggered, this, [turn] { turn(1); });
    connect(PreviousPage, &QAction::triggered, this, [turn] { turn(-1); });
    // After the room's actions the keys belong to the page again, never to a toolbar button.
    for (QAction* room :
         {AcShowRoom, ShowRoomLineups, ShowRoomStandings, AcRoomServer, RoomFullScreen}) {
        // Qt calls slots in the order they were connected, so this one runs after the handler
        // above has shown or raised the display. Connected earlier, it would bring the window
        // forward too soon.
        connect(room, &QAction::triggered, this, [this] {
            activateWindow();
            FocusWhereUseful();
        });
    }
}

// Each button takes its icon, hint, enabled state and check from its action, so nothing here needs
// updating later.
void TForm1::BuildToolBar() {
    ToolBar1 = addToolBar("Панель инструментов");
    ToolBar1->setMovable(false);
    // Hidden, the toolbar could not be brought back, and with it the tours and the files.
    ToolBar1->toggleViewAction()->setVisible(false);
    ToolBar1->setIconSize(QSize(32, 32));
    auto add = [this](QAction* action) {
        ToolBar1->addAction(action);
        // The toolbar creates the button itself, so it can be fetched only after addAction.
        // Without auto-raise its frame is drawn all the time, not just under the mouse.
        if (auto* button = qobject_cast<QToolButton*>(ToolBar1->widgetForAction(action))) {
            button->setAutoRaise(false);
        }
    };
    // The frame has no parent when created; addWidget hands it to the toolbar, which deletes it.
    auto divider = [this] {
        ToolBar1->addSeparator();
        auto* line = new QFrame;
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        ToolBar1->addWidget(line);
        ToolBar1->addSeparator();
    };
    add(AddPlayer);
    add(EditPlayer);
    add(AcOpenFile);
    add(ClearAll);
    divider();
    add(BuildTour);
    add(UndoTour);
    add(UndoMark);
    add(RedoMark);
    divider();
    add(Statistics);
    add(AcSaveRes);
    divider();
    add(AcShowRoom);
    add(ShowRoomLineups);
    add(ShowRoomStandings);
    add(ShowRoomNames);
    add(AcRoomServer);
    add(AcPrintLineups);
    divider();
    add(AcOpenTournament);
    add(AcSaveCopy);
    divider();
    // This action belongs to About, not to BuildActions, so About must have been created by now.
    add(About->Action);
}
