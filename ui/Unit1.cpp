/*
 * Builds the main window in code and connects the operator's actions to the tournament core, whose
 * global tables the handlers share. Inputs are read into the core, the core calculates, and the
 * handlers show the outcome in labels, grids and enabled states. A change is then either announced
 * by TournamentChanged, which commits it and refreshes the other views, or committed directly.
 * Page 0 holds the parameters, page 1 the results and page t + 1 tour t; much of the code computes
 * with that rule. Dialogs are reached through function members that can be replaced, so handlers
 * can run without a box on the screen.
 */
#include "Unit1.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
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
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <filesystem>

#include "AboutBox.h"
#include "ActionHint.h"
#include "GridCells.h"
#include "Printing.h"
#include "QrCode.h"
#include "RoomDisplay.h"
#include "RoomServer.h"
#include "TournamentFile.h"
#include "Unit2.h"

using namespace TourData;

TForm1* Form1 = nullptr;

namespace {

const QColor RuleFailsColour(166, 202, 240);  // sky blue
constexpr int GlyphSide = 64;

// Where each picture of the main image list sits; the indices are the ones the actions and pages
// refer to, the other slots stay empty.
struct TPicture {
    int Index;
    const char* File;
};
constexpr TPicture MainPictures[] = {
    {0, "build"}, {1, "add"},    {3, "tour"},  {5, "clear"}, {7, "results"},
    {8, "pairs"}, {9, "params"}, {13, "save"}, {14, "open"}, {17, "edit"},
};
// The constructor fills ImageListMain with this many empty icons and then writes the listed ones
// in by index, so an Index in the table must stay below it; the highest now is 17.
constexpr int MainPictureCount = 19;
// The distribution's picture and the badges 1 to 8. The longest tour the inputs allow has 6 + 1
// questions and needs badges up to 7.
constexpr int TabPictureCount = 9;

QIcon Picture(const char* name) { return QIcon(QStringLiteral(":/icons/%1.svg").arg(name)); }

// The tab pictures of a tour page: the distribution's table, then a numbered badge per question.
QList<QIcon> PaintTabPictures() {
    QList<QIcon> pictures;
    pictures.append(Picture("distribution"));
    for (int k = 1; k < TabPictureCount; ++k) {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(46, 110, 190));
        painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
        QFont font = painter.font();
        font.setPixelSize(12);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(pixmap.rect(), Qt::AlignCenter, QString::number(k));
        // The painter has to let go of the pixmap before the icon takes it over.
        painter.end();
        pictures.append(QIcon(pixmap));
    }
    return pictures;
}

// A label showing a rule is sky blue while the rule fails, button-face otherwise.
void PaintRule(QLabel* label, bool holds) {
    QPalette palette = label->palette();
    // The normal colour comes from the palette's Button role, which is not changed here, so a
    // label can switch between the two colours any number of times.
    palette.setColor(QPalette::Window, holds ? palette.color(QPalette::Button) : RuleFailsColour);
    label->setPalette(palette);
    // A label doesn't paint its background by default, and the Window colour would stay invisible.
    label->setAutoFillBackground(true);
}

// What starting the next tour needs, the same test the core makes before it starts one; a tour
// without teams has nothing to show.
bool NextTourCanStart() {
    return DummiesValid() && ToursValid() && ToursBuilt < Ntour && Nteam > 0;
}

QString FullPath(const char* fileName) {
    return QDir::toNativeSeparators(
        QDir::current().absoluteFilePath(QString::fromLatin1(fileName)));
}

}  // namespace

// The order of construction matters: pictures before the actions and pages that use them,
// TournamentFile and About before the code that connects or shows them, and the pages before
// ClearAllExecute, which writes into their widgets.
TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    ExecPlayerDialog = [](TForm2* dialog) { return dialog->exec(); };
    AskPlayerFileName = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(),
                                            "Text File (*.txt);;All Files (*)");
    };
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
    // Returns 0 when the operator cancels, which no entry can produce because the range starts at
    // 1024. The suggestion is the next port: after 8080 it offers 8081.
    AskRoomServerPort = [this](int busyPort) {
        bool ok = false;
        const int port = QInputDialog::getInt(this, "Табло в телефонах",
                                              "Другой порт для страницы игроков:", busyPort + 1,
                                              1024, 65535, 1, &ok);
        return ok ? port : 0;
    };
    roomServer = new RoomServer(this);

    for (int i = 0; i < MainPictureCount; ++i) ImageListMain.append(QIcon());
    for (const TPicture& picture : MainPictures)
        ImageListMain[picture.Index] = Picture(picture.File);
    ImageQ = PaintTabPictures();
    setWindowIcon(Picture("app"));

    // Made before the actions and the parameter page, which connect to it. Its Commit is thereby
    // connected to TournamentChanged ahead of the slots in BuildActions, and Qt calls slots in the
    // order of connection: if a change is taken back, those slots already read the restored
    // tables.
    TournamentFile = new TTournamentFile(this);
    BuildActions();
    About = new AboutBox(this);
    BuildToolBar();

    PageControlMain = new QTabWidget(this);
    setCentralWidget(PageControlMain);
    BuildParamPage();
    BuildResultsPage();
    PageControlMain->addTab(TabSheetParam, ImageListMain[9], "Параметры");
    PageControlMain->addTab(TabSheetRes, ImageListMain[7], "Результаты");
    connect(PageControlMain, &QTabWidget::currentChanged, this, [this](int index) {
        if (index >= 1) PageChange();  // the parameters page has no show event
    });

    // This button and the next stay hidden and only carry icons: BuildTourPage passes them to each
    // tour page as the looks of an unmarked and a marked answer.
    SpeedMINUS = new QToolButton(this);
    SpeedMINUS->setIcon(Picture("minus"));
    SpeedMINUS->setIconSize(QSize(GlyphSide, GlyphSide));
    SpeedMINUS->hide();
    SpeedPLUS = new QToolButton(this);
    SpeedPLUS->setIcon(Picture("plus"));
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
    // Fills the widgets with the starting values. No file is kept yet, so none is created here;
    // that waits for TTournamentFile::Start.
    ClearAllExecute();
}

void TForm1::BuildActions() {
    // A picture of -1 leaves the icon empty, for actions that get theirs through Picture() further
    // down or have none.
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
    UndoTour = make("Отменить последний тур", -1, QKeySequence(Qt::CTRL | Qt::Key_Z));
    UndoTour->setIcon(Picture("undo"));
    Statistics =
        make("Вывести файл со статистикой", 8, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    AcSaveRes = make("Вывести файл с результатами", 13, QKeySequence(Qt::CTRL | Qt::Key_R));
    // The actions from here to ChangePage have no hint, key or toolbar button. Apart from PressBtn
    // they are connected below, so a trigger() in code runs their handlers.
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
    AcShowRoom->setIcon(Picture("display"));
    ShowRoomLineups->setIcon(Picture("room-lineups"));
    ShowRoomStandings->setIcon(Picture("room-standings"));
    AcPrintLineups->setIcon(Picture("print-lineups"));
    AcPrintStandings->setIcon(Picture("print-standings"));
    // Which view the room sees, at a glance on the toolbar.
    auto* views = new QActionGroup(this);
    for (QAction* view : {ShowRoomLineups, ShowRoomStandings}) {
        view->setCheckable(true);
        views->addAction(view);
    }
    ShowRoomLineups->setChecked(true);
    AcOpenTournament = make("Открыть турнир...", -1, QKeySequence(Qt::CTRL | Qt::Key_O));
    AcOpenTournament->setIcon(Picture("tournament-open"));
    AcSaveCopy =
        make("Сохранить копию турнира...", -1, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    AcSaveCopy->setIcon(Picture("tournament-copy"));
    AcRoomServer = make("Табло в телефонах", -1, Qt::Key_F8);
    AcRoomServer->setIcon(Picture("phones"));
    AcRoomServer->setCheckable(true);

    // With no players registered there is nothing to lose and the question is skipped. The focus
    // is set here rather than in ClearAllExecute, which the constructor and the program start call
    // too.
    connect(ClearAll, &QAction::triggered, this, [this] {
        if (Nplayers > 0 && !ConfirmClearAll()) return;
        ClearAllExecute();
        FocusWhereUseful();
    });
    connect(UndoTour, &QAction::triggered, this, &TForm1::UndoTourExecute);
    // Whether the last tour may be taken back can change with each mark, so the test is repeated
    // on each change; UndoTourExecute makes it once more before it acts.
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
    // The signal carries the checked state as a bool, which would be taken for a tour number if it
    // were connected directly; the lambda passes CurTour instead.
    connect(ChangeTabular, &QAction::triggered, this, [this] { ChangeTabularExecute(CurTour); });
    // PressBtn has no team of its own to press: the team buttons call its handler directly.
    connect(ChangeForm, &QAction::triggered, this, &TForm1::ChangeFormExecute);
    connect(ChangePage, &QAction::triggered, this, &TForm1::PageChange);
    connect(AcShowRoom, &QAction::triggered, this, &TForm1::ShowRoomExecute);
    // ShowRoomExecute goes first, here and for the standings, because it creates RoomDisplay on
    // first use; ShowView needs the object.
    connect(ShowRoomLineups, &QAction::triggered, this, [this] {
        ShowRoomExecute();
        RoomDisplay->ShowView(TRoomDisplay::TView::Lineups);
    });
    connect(ShowRoomStandings, &QAction::triggered, this, [this] {
        ShowRoomExecute();
        RoomDisplay->ShowView(TRoomDisplay::TView::Standings);
    });
    connect(AcPrintLineups, &QAction::triggered, this, &TForm1::AcPrintLineupsExecute);
    connect(AcPrintStandings, &QAction::triggered, this, &TForm1::AcPrintStandingsExecute);
    connect(this, &TForm1::TournamentChanged, this,
            [this] { AcPrintLineups->setEnabled(ToursBuilt > 0); });
    connect(AcOpenTournament, &QAction::triggered, TournamentFile, &TTournamentFile::OpenChosen);
    connect(AcSaveCopy, &QAction::triggered, TournamentFile, &TTournamentFile::SaveCopy);
    connect(AcRoomServer, &QAction::triggered, this, &TForm1::AcRoomServerExecute);
}

void TForm1::BuildToolBar() {
    ToolBar1 = addToolBar("Панель инструментов");
    ToolBar1->setMovable(false);
    // Hidden, the toolbar could not be brought back, and with it the tours and the files.
    ToolBar1->toggleViewAction()->setVisible(false);
    ToolBar1->setIconSize(QSize(32, 32));
    auto add = [this](QAction* action) {
        ToolBar1->addAction(action);
        // The toolbar creates the button for an action itself, so it is fetched back here to give
        // it a permanent frame.
        if (auto* button = qobject_cast<QToolButton*>(ToolBar1->widgetForAction(action))) {
            button->setAutoRaise(false);
        }
    };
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
    divider();
    add(Statistics);
    add(AcSaveRes);
    divider();
    add(AcShowRoom);
    add(ShowRoomLineups);
    add(ShowRoomStandings);
    add(AcRoomServer);
    add(AcPrintLineups);
    divider();
    add(AcOpenTournament);
    add(AcSaveCopy);
    divider();
    add(About->Action);
}

void TForm1::BuildParamPage() {
    TabSheetParam = new QWidget;

    GroupBoxIn = new QGroupBox("Параметры турнира");
    SpNteam = new QSpinBox;
    // Nteam comes from this box and is used as an index into the buttons of a tour page, which has
    // room for MaxTeams.
    SpNteam->setRange(0, MaxTeams);
    CbNinte = new QComboBox;
    CbNinte->addItems({"4", "5", "6"});
    CbNqint = new QComboBox;
    CbNqint->addItems({"3", "4", "5", "6"});
    SpNques = new QSpinBox;
    // CalcToursExecute stores the number in eight bits, so the upper limit must not go beyond 255.
    SpNques->setRange(12, 80);
    LNteam = new QLabel("Количество команд");
    LNinte = new QLabel("Число игроков в команде");
    LNqint = new QLabel("Число вопросов в туре");
    LNques = new QLabel("Количество вопросов");
    auto* inputs = new QFormLayout(GroupBoxIn);
    for (auto [label, input] : {std::pair<QLabel*, QWidget*>{LNteam, SpNteam},
                                {LNinte, CbNinte},
                                {LNqint, CbNqint},
                                {LNques, SpNques}}) {
        label->setBuddy(input);
        inputs->addRow(label, input);
    }

    GroupBoxOut = new QGroupBox("Расчёт");
    LRegPl = new QLabel;
    LDummy = new QLabel;
    LTour = new QLabel;
    LTourDat1 = new QLabel;
    LTourDat2 = new QLabel;
    auto* figures = new QVBoxLayout(GroupBoxOut);
    for (QLabel* label : {LRegPl, LDummy, LTour, LTourDat1, LTourDat2}) figures->addWidget(label);
    figures->addStretch();

    GroupBoxDraw = new TDrawChoice;
    // The choice of a draw method changes none of the figures shown, so it is committed without
    // announcing a change.
    connect(GroupBoxDraw->Method, &QComboBox::currentIndexChanged, TournamentFile,
            &TTournamentFile::Commit);
    auto* left = new QVBoxLayout;
    left->addWidget(GroupBoxIn);
    left->addWidget(GroupBoxDraw);
    left->addStretch();
    auto* page = new QHBoxLayout(TabSheetParam);
    page->addLayout(left);
    page->addWidget(GroupBoxOut, 0, Qt::AlignTop);
    page->addStretch();

    // Connected only after the inputs are filled: the first item added to a combo box becomes
    // current, and setRange(12, 80) lifts a spin box from 0 to 12. Either would run a handler
    // against a window still being built.
    connect(SpNteam, &QSpinBox::valueChanged, this, &TForm1::CalcPlayersExecute);
    connect(CbNinte, &QComboBox::currentIndexChanged, this, &TForm1::CalcPlayersExecute);
    connect(CbNqint, &QComboBox::currentIndexChanged, this, &TForm1::CalcToursExecute);
    connect(SpNques, &QSpinBox::valueChanged, this, &TForm1::CalcToursExecute);
}

void TForm1::BuildResultsPage() {
    TabSheetRes = new QWidget;
    StringGridRez = NewGrid(TabSheetRes);
    // The vertical header plays the part of column 0 in SetCell's counting and shows the place.
    StringGridRez->verticalHeader()->setFixedWidth(40);
    auto* page = new QVBoxLayout(TabSheetRes);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(StringGridRez);
}

// ---- parameters ----

void TForm1::ClearAllExecute() {
    // The old tournament stays in its file; the cleared one gets a file of its own.
    const bool keptInFile = TournamentFile->Close();
    // The tables are reset only after the file is closed. While a file was still kept, the commit
    // inside ChangeResTabExecute would write the emptied tables over the old tournament.
    InitData();
    setWindowTitle("Зельвар");
    BuildTour->setEnabled(false);
    Statistics->setEnabled(false);
    {
        // Each handler reads two inputs at once, so a signal halfway would put a value left from
        // the old tournament back into the tables.
        const QSignalBlocker blockTeams(SpNteam), blockInte(CbNinte), blockQint(CbNqint),
            blockQues(SpNques);
        SpNteam->setValue(Nteam);
        // This and the next line choose by position, not by value: index 2 is 6 players in a team,
        // index 1 is 4 questions in a tour. With signals blocked nothing reads them back, so they
        // must agree with what InitData sets.
        CbNinte->setCurrentIndex(2);
        CbNqint->setCurrentIndex(1);
        SpNques->setValue(Nques);
    }
    GroupBoxDraw->ShowCurrent();
    LRegPl->setText("Зарегистрировано игроков: 0");
    LDummy->setText(QStringLiteral("Число болванов: %1").arg(Ndummy));
    PaintRule(LDummy, DummiesValid());
    LTour->setText(QStringLiteral("Количество туров: %1").arg(Ntour));
    // The reset's parameters keep the tour rule: a colour left from before would tell the
    // operator the opposite.
    PaintRule(LTour, ToursValid());
    LTourDat1->setText(QStringLiteral("%1 туров; %2 вопросов в туре").arg(Ntour).arg(Nqint));
    LTourDat2->clear();
    ChangeResTabExecute();
    // Only a window that kept a file gets a new one. The signal below also serves the case without
    // a file, where nothing else would update the actions that depend on the tournament.
    if (keptInFile) TournamentFile->StartNew();
    emit TournamentChanged();
}

// Reads the team inputs into the core, has it count the dummies and shows the result. It also runs
// when only the player list has changed, because the figures shown follow that list too.
void TForm1::CalcPlayersExecute() {
    LRegPl->setText(QStringLiteral("Зарегистрировано игроков: %1").arg(Nplayers));
    Nteam = static_cast<std::uint8_t>(SpNteam->value());
    Ninte = static_cast<std::uint8_t>(CbNinte->currentText().toInt());
    CalcDummies();
    AddPlayer->setEnabled(Ndummy != 0);
    PaintRule(LDummy, DummiesValid());
    // The action is switched only on a clear answer. When the dummies are valid but no tour can
    // start, for instance because all are built, it keeps the state it had.
    if (!DummiesValid() || Nteam == 0) {
        BuildTour->setEnabled(false);
    } else if (NextTourCanStart()) {
        BuildTour->setEnabled(true);
    }
    LDummy->setText(QStringLiteral("Число болванов: %1").arg(Ndummy));
    TournamentFile->Commit();
}

void TForm1::CalcToursExecute() {
    Nques = static_cast<std::uint8_t>(SpNques->value());
    Nqint = static_cast<std::uint8_t>(CbNqint->currentText().toInt());
    // Qualified because the action member CalcTours hides the core's function of the same name.
    TourData::CalcTours();
    LTour->setText(QStringLiteral("Количество туров: %1").arg(Ntour));
    // The long tours have one question more than Nqint. With 9 tours, 2 of them long, and Nqint 4,
    // the labels show 7 tours of 4 and 2 tours of 5, which makes 38 questions.
    LTourDat1->setText(
        QStringLiteral("%1 туров; %2 вопросов в туре").arg(Ntour - Nlong).arg(Nqint));
    if (Nlong != 0) {
        LTourDat2->setText(
            QStringLiteral("%1 туров; %2 вопросов в туре").arg(Nlong).arg(Nqint + 1));
    } else {
        LTourDat2->clear();
    }
    PaintRule(LTour, ToursValid());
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
    // The same dialog serves for adding and editing, so the mode has to be set before it runs.
    AddMode = true;
    const int result = ExecPlayerDialog(Form2);
    // EnterPressed counts as acceptance even if the dialog returns another result. An empty name
    // registers nobody and brings no message.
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
    // Runs after a cancelled dialog as well, and so refreshes the count of players, the dummies
    // and whether another player may be added.
    CalcPlayersExecute();
    FocusWhereUseful();
}

void TForm1::EditPlayerExecute() {
    if (!Form2) return;
    AdoptPlayerDialog();
    AddMode = false;
    const int result = ExecPlayerDialog(Form2);
    // Players are numbered from 1, so a DlgSel of 0 or beyond Nplayers selects nobody and nothing
    // is written.
    if ((result == QDialog::Accepted || EnterPressed) && !DlgName.empty() && DlgSel >= 1 &&
        DlgSel <= Nplayers) {
        UpdatePlayer(DlgSel, DlgName, DlgT0);
        ChangeResTabExecute();
        RedrawShownDistribution();
        emit TournamentChanged();
    }
    FocusWhereUseful();
}

void TForm1::AdoptPlayerDialog() {
    // Parented, the dialog opens centred over the main window and stays above it.
    if (Form2->parentWidget() != this) Form2->setParent(this, Form2->windowFlags());
}

void TForm1::RedrawShownDistribution() {
    const int index = PageControlMain->currentIndex();
    // Other pages need no redraw: PageChange draws the line-ups when a tour's page is selected.
    // The comparison with CurTour comes before TourTabs is read, so the index is that of the page
    // in front.
    if (index >= 2 && index - 1 == CurTour && TourTabs[CurTour]->currentIndex() == 0) {
        ShowDistrExecute();
    }
}

void TForm1::AcOpenFileExecute() {
    const QString fileName = AskPlayerFileName();
    if (!fileName.isEmpty()) OpenPlayerFile(fileName);
    FocusWhereUseful();
}

void TForm1::OpenPlayerFile(const QString& fileName) {
    // Loading replaces the player list, which the draws of started tours refer to.
    if (ToursBuilt > 0) return;
    FileEncoding encoding = FileEncoding::Utf8;
    try {
        encoding = LoadPlayerFile(std::filesystem::path(QFile::encodeName(fileName).toStdString()));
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
        statusBar()->clearMessage();
    }
    // PageChange refreshes only the page in front, so the standings are redrawn separately for the
    // case that another page is showing.
    CalcPlayersExecute();
    PageChange();
    ChangeResTabExecute();
    emit TournamentChanged();
}

void TForm1::AcSaveResExecute() {
    // Both files are written in one try block. If the second one fails, the first may already be
    // on disk, and the operator sees only the error.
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
    QTableWidget* grid = StringGridRez;
    // SetCell counts the headers as row 0 and column 0, while the table's own columns start behind
    // them: the name is SetCell's column 2 but column 1 for setColumnWidth. With 12 tours the
    // table has 15 columns, the last being SetCell's 3 + 12.
    grid->setColumnCount(Ntour + 3);  // the place is the fixed column
    grid->setColumnWidth(0, 40);
    grid->setColumnWidth(1, 200);
    for (int c = 2; c < Ntour + 3; ++c) grid->setColumnWidth(c, 40);
    SetCell(grid, 1, 0, "Sum");
    SetCell(grid, 2, 0, "Фамилия");
    SetCell(grid, 3, 0, "R");
    for (int t = 1; t <= Ntour; ++t) SetCell(grid, 3 + t, 0, QStringLiteral("Т%1").arg(t));

    // Sums and ratings are brought up to date before the ranking, and the ranking before any row
    // is written, because a player's Place is also his row. The places must therefore be distinct
    // and run from 1 to Nplayers, or rows would overwrite each other.
    SumAnswers();
    SumRatings();
    RankPlayers();

    grid->setRowCount(Nplayers);
    for (int i = 1; i <= Nplayers; ++i) {
        const TPlayer& player = Players[i];
        const int r = player.Place;
        SetCell(grid, 0, r, QString::number(player.Place));
        SetCell(grid, 2, r, QString::fromStdString(player.Name));
        SetCell(grid, 3, r, QString::number(player.R));
        for (int t = 1; t <= Ntour; ++t) {
            // Team 0 means that the player has no team in this tour; he gets a plain "0" and no
            // score is looked up.
            const int team = Distr[t][i];
            SetCell(grid, 3 + t, r, team != 0 ? QString::number(TourS[team][t]) : "0");
        }
        SetCell(grid, 1, r, QString::number(player.Sum));
    }
    TournamentFile->Commit();  // the standings' order is kept too: it decides ties
}

// ---- tours ----

void TForm1::BuildTourExecute() {
    // Tested again here instead of relying on the action's enabled state, which the Calc handlers
    // leave alone in some cases.
    if (!NextTourCanStart()) return;
    AddPlayer->setEnabled(Ndummy != 0);
    // The parameters, the player file and the reset are locked once a tour exists, because the
    // draws refer to them. UndoTourExecute unlocks them when no tour is left.
    GroupBoxIn->setEnabled(false);
    GroupBoxOut->setEnabled(false);
    AcOpenFile->setEnabled(false);
    ClearAll->setEnabled(false);
    Statistics->setEnabled(true);

    // Raises ToursBuilt, so n below is the number of the tour just started and n + 1 the one the
    // hint offers next.
    StartNextTour();
    const int n = ToursBuilt;
    if (n == Ntour) {
        BuildTour->setEnabled(false);
        SetHint(BuildTour, QString());
    } else {
        SetHint(BuildTour, QStringLiteral("Начать %1-ый тур...").arg(n + 1));
    }
    BuildTourPage(n);
    // If the commit is refused, the window is redrawn from the file and the page just added goes
    // again. Nothing after this line may count on tour n still being there.
    emit TournamentChanged();
    FocusWhereUseful();
}

void TForm1::UndoTourExecute() {
    // Read before UndoLastTour lowers ToursBuilt; from then on n is the tour that can be started
    // next, as the hint further down says.
    const int n = ToursBuilt;
    if (!LastTourUnmarked() || !ConfirmUndoTour(n) || !UndoLastTour()) return;
    // Off the page before it goes: back to the parameters with the first tour, else the tour
    // before.
    if (PageControlMain->currentWidget() == TourSheets[n])
        PageControlMain->setCurrentIndex(n == 1 ? 0 : n);
    // The pointers are cleared before the delete, so that no handler can find the dying page
    // through them. The delete also takes its tab out of the tab widget. It happens at once, where
    // ShowTournament defers it, because the request comes from an action and not from one of the
    // page's own buttons.
    TTourPage* page = TourPages[n];
    TourPages[n] = nullptr;
    TourSheets[n] = nullptr;
    TourTabs[n] = nullptr;
    TourGrids[n] = nullptr;
    TeamButtons[n].fill(nullptr);
    delete page;

    SetHint(BuildTour, QStringLiteral("Начать %1-ый тур...").arg(n));
    BuildTour->setEnabled(NextTourCanStart());
    if (ToursBuilt == 0) {
        GroupBoxIn->setEnabled(true);
        GroupBoxOut->setEnabled(true);
        AcOpenFile->setEnabled(true);
        ClearAll->setEnabled(true);
        Statistics->setEnabled(false);
    }
    ChangeResTabExecute();
    emit TournamentChanged();
    FocusWhereUseful();
}

void TForm1::FocusWhereUseful() {
    // Handlers disable or remove widgets that may hold the focus, and typed keys would then go
    // nowhere. A focus that is still usable is left alone; otherwise it moves to the tour's tabs,
    // the team count or the page tabs, depending on the page.
    const QWidget* focus = focusWidget();
    if (focus && focus->isEnabled() && focus->isVisibleTo(this)) return;
    const int index = PageControlMain->currentIndex();
    if (index >= 2 && index - 1 <= ToursBuilt) {
        TourTabs[index - 1]->setFocus();
    } else if (index == 0 && GroupBoxIn->isEnabled()) {
        SpNteam->setFocus();
    } else {
        PageControlMain->setFocus();  // the page tabs: Ctrl+Tab and the arrows go on from there
    }
}

void TForm1::BuildTourPage(int tour) {
    // Made without a parent; addTab below hands the page over to the tab widget, which then owns
    // it.
    auto* page = new TTourPage(tour, ImageQ, SpeedMINUS->icon(), SpeedPLUS->icon());
    TourPages[tour] = page;
    TourSheets[tour] = page;
    TourTabs[tour] = page->Tabs;
    TourGrids[tour] = page->Grid;
    // Only the teams in play are entered here.
    for (int j = 1; j <= Nteam; ++j) TeamButtons[tour][j] = page->Buttons[j];
    connect(page, &TTourPage::TeamPressed, this, &TForm1::PressBtnExecute);
    connect(page, &TTourPage::Message, this, [this](const QString& text, int timeout) {
        if (text.isEmpty()) {
            statusBar()->clearMessage();
        } else {
            statusBar()->showMessage(text, timeout);
        }
    });
    // Appended at the end, so pages have to be built in the order of the tours: the rule that tour
    // t is page t + 1 rests on it.
    PageControlMain->addTab(page, ImageListMain[3], QStringLiteral("Тур %1").arg(tour));
    // The tour is captured by value, so a page's tabs redraw that page even when CurTour names
    // another one.
    connect(page->Tabs, &QTabBar::currentChanged, this,
            [this, tour] { ChangeTabularExecute(tour); });
}

TButtonPlace TForm1::ButtonLayout(int team) const {
    // When CurTour names no built tour, the last one built takes its place. With no tour or no
    // page the result is an empty place, all zeros.
    const int tour = CurTour >= 1 && CurTour <= ToursBuilt ? CurTour : ToursBuilt;
    if (tour < 1 || !TourPages[tour]) return {};
    return ButtonPlace(team, Nteam, TourPages[tour]->ButtonArea->size());
}

void TForm1::ChangeFormExecute() {
    // Two pages are the parameters and the results, so there are no buttons to place yet.
    if (PageControlMain->count() <= 2) return;
    for (int t = 1; t <= ToursBuilt; ++t) {
        // Hidden pages are laid out too, not just the one in front. A tour counted in ToursBuilt
        // may not have its page yet, hence the test.
        if (TourPages[t]) TourPages[t]->PlaceButtons();
    }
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

void TForm1::OpenTournament(const QString& file) { TournamentFile->Open(file); }

void TForm1::PageChange() {
    // CurTour still names the tour shown before, so the marks made on the page being left are
    // counted before the standings or another tour are drawn.
    for (int j = 1; j <= Nteam; ++j) TeamTourScore(j, CurTour);
    SumRatings();
    const int index = PageControlMain->currentIndex();
    if (index == 1) {
        ChangeResTabExecute();
    } else if (index >= 2 && index - 1 <= ToursBuilt) {
        // Set before anything is drawn: ShowDistrExecute draws into the tour that CurTour names,
        // and the commit caused by a change of tab saves that tour's tab.
        CurTour = static_cast<std::uint8_t>(index - 1);
        TourTabs[CurTour]->setCurrentIndex(0);  // from a question tab this redraws the layout
        // Called explicitly because a tab strip already standing at 0 sends no signal, and the
        // line-ups would stay as they were last drawn.
        ShowDistrExecute();
        // Typed numbers and PageUp/PageDown reach the page shown.
        if (!TourSheets[CurTour]->isAncestorOf(QApplication::focusWidget()))
            TourTabs[CurTour]->setFocus();
    }
    // Keeps the number of the page now shown, so that the tournament can be resumed on it.
    TournamentFile->Commit();
}

void TForm1::ChangeTabularExecute(int tour) {
    if (tour < 1 || tour > ToursBuilt) return;
    TourPages[tour]->ChangeTabular();
    TournamentFile->Commit();  // the question shown is kept, to resume on it
}

void TForm1::ShowDistrExecute() {
    // A CurTour outside 1 to ToursBuilt has no page to draw into, so the call does nothing.
    if (CurTour < 1 || CurTour > ToursBuilt) return;
    TourPages[CurTour]->ShowDistribution();
}

void TForm1::PressBtnExecute(int team) {
    if (CurTour < 1 || CurTour > ToursBuilt) return;
    // Press returns false when no mark has changed, and then nothing is committed or refreshed. A
    // refused commit replaces the tour pages during this emit, so the page must not be used after
    // it.
    if (TourPages[CurTour]->Press(team)) emit TournamentChanged();
}

// ---- the room ----

TForm1::~TForm1() { delete RoomDisplay; }

void TForm1::ShowRoomExecute() {
    if (!RoomDisplay) {
        // Created on first use and without a parent, so it is a window of its own that doesn't
        // close with a page. The destructor of the form deletes it.
        RoomDisplay = new TRoomDisplay;
        connect(this, &TForm1::TournamentChanged, RoomDisplay, &TRoomDisplay::ScheduleRefresh);
        // Keeps the checked action in step when the view is changed on the display itself.
        // setChecked sends toggled but not triggered, so the handlers that call ShowView are not
        // run again.
        connect(RoomDisplay, &TRoomDisplay::ViewChanged, this, [this](TRoomDisplay::TView view) {
            (view == TRoomDisplay::TView::Lineups ? ShowRoomLineups : ShowRoomStandings)
                ->setChecked(true);
        });
        ShowRoomServerState();  // the phones' address, when the page is served
        RoomDisplay->ShowFirstTime(screen());
    } else if (RoomDisplay->isHidden()) {
        RoomDisplay->show();
    } else {
        RoomDisplay->raise();  // from behind other windows
    }
}

void TForm1::AcPrintLineupsExecute() {
    // Starts from the last tour built and is replaced by the tour whose page is in front, if there
    // is one. It stays 0 when no tour has started, and nothing is printed.
    int tour = ToursBuilt;
    for (int t = 1; t <= ToursBuilt; ++t) {
        if (PageControlMain->currentWidget() == TourSheets[t]) tour = t;
    }
    if (tour < 1) return;
    QPrinter printer(QPrinter::HighResolution);
    // The page is set up before the dialog opens, so the dialog starts from these settings and the
    // operator's choices come on top.
    SetUpLineupsPage(printer);
    if (!ExecPrintDialog(&printer)) return;
    if (!PaintLineups(printer, tour))
        ShowError(QStringLiteral("Не удалось напечатать составы тура %1.").arg(tour));
}

void TForm1::AcPrintStandingsExecute() {
    QPrinter printer(QPrinter::HighResolution);
    SetUpStandingsPage(printer);
    if (!ExecPrintDialog(&printer)) return;
    if (!PaintStandings(printer)) ShowError("Не удалось напечатать таблицу.");
}

bool TForm1::PrintLineups(int tour, const QString& pdfFile) {
    // The number comes from the caller and not from a page in front, so it is checked against the
    // tours that exist before anything is written.
    if (tour < 1 || tour > ToursBuilt) {
        ShowError(QStringLiteral("Тура %1 нет: начато туров %2.").arg(tour).arg(ToursBuilt));
        return false;
    }
    if (PrintLineupsToPdf(tour, pdfFile)) return true;
    ShowError(QStringLiteral("Не удалось записать файл «%1».").arg(pdfFile));
    return false;
}

bool TForm1::PrintStandings(const QString& pdfFile) {
    if (PrintStandingsToPdf(pdfFile)) return true;
    ShowError(QStringLiteral("Не удалось записать файл «%1».").arg(pdfFile));
    return false;
}

// ---- the players' web page ----

bool TForm1::StartRoomServer(quint16 port) {
    QString error;
    const bool started = roomServer->Start(port, error);
    if (!started) ShowError("Табло в телефонах не включено: " + error);
    // Refreshed after a failure as well: the press has already checked the action, and this takes
    // the check mark back when no address is served.
    ShowRoomServerState();
    return started;
}

void TForm1::StopRoomServer() {
    roomServer->Stop();
    ShowRoomServerState();
}

QString TForm1::RoomServerUrl() const { return roomServer->Url(); }

void TForm1::AcRoomServerExecute(bool on) {
    if (!on) {
        StopRoomServer();
        return;
    }
    quint16 port = RoomServer::SavedPort();
    // StartRoomServer reports each failure itself; the loop then asks for another port until one
    // works or the operator cancels with 0. On cancelling, the action has already been unchecked
    // by the failed attempt.
    while (!StartRoomServer(port)) {
        port = static_cast<quint16>(AskRoomServerPort(port));
        if (port == 0) return;
    }
    // Saved only after a successful start, so a port that failed is not remembered.
    RoomServer::SavePort(port);
}

// The address in the status bar, and with its QR code on the room's display for the phones.
void TForm1::ShowRoomServerState() {
    const QSignalBlocker blocker(AcRoomServer);
    // The address decides everything shown here: an empty one means that no page is served. The
    // check mark, the status bar and the display all follow it, so they can't contradict each
    // other.
    const QString url = RoomServerUrl();
    AcRoomServer->setChecked(!url.isEmpty());
    roomServerAddress->setText(url.isEmpty() ? QString()
                                             : QStringLiteral("Табло в телефонах: %1").arg(url));
    // The display may not exist yet; ShowRoomExecute calls this method again once it has created
    // one.
    if (!RoomDisplay) return;
    if (url.isEmpty()) {
        RoomDisplay->ClearAddress();
    } else {
        RoomDisplay->ShowAddress(url, QrCodeImage(url));
    }
}
