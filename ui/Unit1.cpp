#include "Unit1.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QScrollArea>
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

#include "ActionHint.h"
#include "RoomServer.h"
#include "Unit2.h"

using namespace TourData;

TForm1* Form1 = nullptr;

namespace {

const QColor RuleFailsColour(166, 202, 240);  // sky blue
const QString Separator = QStringLiteral("---------------------------------");
constexpr int MinButtonSide = 16;
constexpr int GlyphSide = 64;
constexpr int MaxTeamsPerColumnView = 15;  // above it the distribution shows two teams a column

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
constexpr int MainPictureCount = 19;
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
        painter.end();
        pictures.append(QIcon(pixmap));
    }
    return pictures;
}

// A label showing a rule is sky blue while the rule fails, button-face otherwise.
void PaintRule(QLabel* label, bool holds) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, holds ? palette.color(QPalette::Button) : RuleFailsColour);
    label->setPalette(palette);
    label->setAutoFillBackground(true);
}

// Grid cell (c, r) counted with the fixed row and column: the fixed row is the horizontal header,
// the fixed column (present while the vertical header is shown) the vertical header.
void SetCell(QTableWidget* grid, int c, int r, const QString& text) {
    const int fixedColumns = grid->verticalHeader()->isHidden() ? 0 : 1;
    if (r == 0) {
        if (c >= fixedColumns)
            grid->setHorizontalHeaderItem(c - fixedColumns, new QTableWidgetItem(text));
        return;
    }
    if (c < fixedColumns) {
        grid->setVerticalHeaderItem(r - 1, new QTableWidgetItem(text));
        return;
    }
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    grid->setItem(r - 1, c - fixedColumns, item);
}

// Empties every cell, headers included, and gives the headers blank items so that no row or
// column numbers show where a fixed cell is empty.
void ResetGrid(QTableWidget* grid, int columns, int rows) {
    grid->clear();
    grid->setColumnCount(columns);
    grid->setRowCount(rows);
    for (int c = 0; c < columns; ++c) grid->setHorizontalHeaderItem(c, new QTableWidgetItem());
    for (int r = 0; r < rows; ++r) grid->setVerticalHeaderItem(r, new QTableWidgetItem());
}

QTableWidget* NewGrid(QWidget* parent) {
    auto* grid = new QTableWidget(parent);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Nothing to edit in the cells: Tab moves on to the next control (the answer buttons)
    // instead of keeping the focus inside the grid.
    grid->setTabKeyNavigation(false);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->verticalHeader()->setHighlightSections(false);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    return grid;
}

// What starting the next tour needs, the same test the core makes before it starts one; a tour
// without teams has nothing to show.
bool NextTourCanStart() {
    return DummiesValid() && ToursValid() && ToursBuilt < Ntour && Nteam > 0;
}

QString TeamCaption(int team) { return QStringLiteral("Команда %1").arg(team); }

QString QuestionLabel(int q, int team, bool shortForm) {
    const QString prefix =
        shortForm ? (q < 10 ? "Вопр. 0" : "Вопр. ") : (q < 10 ? "Вопрос 0" : "Вопрос ");
    return prefix + QString::number(q) + " : " + QChar::fromLatin1(MarkChar(team, q));
}

QString FullPath(const char* fileName) {
    return QDir::toNativeSeparators(
        QDir::current().absoluteFilePath(QString::fromLatin1(fileName)));
}

}  // namespace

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
    ShowError = [this](const QString& text) { QMessageBox::critical(this, "Ошибка", text); };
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

    BuildActions();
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
    resize(962, 471);
    ClearAllExecute();
}

void TForm1::BuildActions() {
    auto make = [this](const QString& hint, int picture, QKeySequence shortcut = {}) {
        auto* action = new QAction(this);
        action->setShortcut(shortcut);
        SetHint(action, hint);
        if (picture >= 0) action->setIcon(ImageListMain[picture]);
        addAction(action);  // shortcuts work whichever page is shown
        return action;
    };
    ClearAll = make("Очистить все", 5);
    AddPlayer = make("Добавить игрока", 1, Qt::Key_F2);
    EditPlayer = make("Редактирование данных игрока", 17);
    AcOpenFile = make("Открыть файл с игроками...", 14, Qt::Key_F4);
    BuildTour = make("Начать 1-ый тур...", 0);
    Statistics = make("Вывести файл со статистикой", 8);
    AcSaveRes = make("Вывести файл с результатами", 13);
    ChangeResTab = make(QString(), -1);
    ShowDistr = make(QString(), -1);
    CalcTours = make(QString(), -1);
    CalcPlayers = make(QString(), -1);
    ChangeTabular = make(QString(), -1);
    PressBtn = make(QString(), -1);
    ChangeForm = make(QString(), -1);
    ChangePage = make(QString(), -1);
    AcRoomServer = make("Табло в телефонах", -1, Qt::Key_F8);
    AcRoomServer->setIcon(Picture("phones"));
    AcRoomServer->setCheckable(true);

    connect(ClearAll, &QAction::triggered, this, &TForm1::ClearAllExecute);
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
    connect(ChangeTabular, &QAction::triggered, this, [this] { ChangeTabularExecute(CurTour); });
    // PressBtn has no team of its own to press: the team buttons call its handler directly.
    connect(ChangeForm, &QAction::triggered, this, &TForm1::ChangeFormExecute);
    connect(ChangePage, &QAction::triggered, this, &TForm1::PageChange);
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
    divider();
    add(Statistics);
    add(AcSaveRes);
    divider();
    add(AcRoomServer);
}

void TForm1::BuildParamPage() {
    TabSheetParam = new QWidget;

    GroupBoxIn = new QGroupBox("Параметры турнира");
    SpNteam = new QSpinBox;
    SpNteam->setRange(0, MaxTeams);
    CbNinte = new QComboBox;
    CbNinte->addItems({"4", "5", "6"});
    CbNqint = new QComboBox;
    CbNqint->addItems({"3", "4", "5", "6"});
    SpNques = new QSpinBox;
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

    auto* page = new QHBoxLayout(TabSheetParam);
    page->addWidget(GroupBoxIn, 0, Qt::AlignTop);
    page->addWidget(GroupBoxOut, 0, Qt::AlignTop);
    page->addStretch();

    connect(SpNteam, &QSpinBox::valueChanged, this, &TForm1::CalcPlayersExecute);
    connect(CbNinte, &QComboBox::currentIndexChanged, this, &TForm1::CalcPlayersExecute);
    connect(CbNqint, &QComboBox::currentIndexChanged, this, &TForm1::CalcToursExecute);
    connect(SpNques, &QSpinBox::valueChanged, this, &TForm1::CalcToursExecute);
}

void TForm1::BuildResultsPage() {
    TabSheetRes = new QWidget;
    StringGridRez = NewGrid(TabSheetRes);
    StringGridRez->verticalHeader()->setFixedWidth(40);
    auto* page = new QVBoxLayout(TabSheetRes);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(StringGridRez);
}

// ---- parameters ----

void TForm1::ClearAllExecute() {
    InitData();
    setWindowTitle("Зельвар");
    BuildTour->setEnabled(false);
    Statistics->setEnabled(false);
    {
        const QSignalBlocker blockTeams(SpNteam), blockInte(CbNinte), blockQint(CbNqint),
            blockQues(SpNques);
        SpNteam->setValue(Nteam);
        CbNinte->setCurrentIndex(2);
        CbNqint->setCurrentIndex(1);
        SpNques->setValue(Nques);
    }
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
}

void TForm1::CalcPlayersExecute() {
    LRegPl->setText(QStringLiteral("Зарегистрировано игроков: %1").arg(Nplayers));
    Nteam = static_cast<std::uint8_t>(SpNteam->value());
    Ninte = static_cast<std::uint8_t>(CbNinte->currentText().toInt());
    CalcDummies();
    AddPlayer->setEnabled(Ndummy != 0);
    PaintRule(LDummy, DummiesValid());
    if (!DummiesValid() || Nteam == 0) {
        BuildTour->setEnabled(false);
    } else if (NextTourCanStart()) {
        BuildTour->setEnabled(true);
    }
    LDummy->setText(QStringLiteral("Число болванов: %1").arg(Ndummy));
}

void TForm1::CalcToursExecute() {
    Nques = static_cast<std::uint8_t>(SpNques->value());
    Nqint = static_cast<std::uint8_t>(CbNqint->currentText().toInt());
    TourData::CalcTours();
    LTour->setText(QStringLiteral("Количество туров: %1").arg(Ntour));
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
}

// ---- players and files ----

void TForm1::AddPlayerExecute() {
    if (!Form2) return;
    AddMode = true;
    const int result = ExecPlayerDialog(Form2);
    if ((result == QDialog::Accepted || EnterPressed) && !DlgName.empty()) {
        if (RegisterPlayer(DlgName, DlgT0)) {
            ChangeResTabExecute();
        } else {
            ShowError(QStringLiteral("Игрок не добавлен: зарегистрировано уже %1 игроков, "
                                     "больше программа не принимает.")
                          .arg(MaxPlayers));
        }
    }
    CalcPlayersExecute();
}

void TForm1::EditPlayerExecute() {
    if (!Form2) return;
    AddMode = false;
    const int result = ExecPlayerDialog(Form2);
    if ((result == QDialog::Accepted || EnterPressed) && !DlgName.empty() && DlgSel >= 1 &&
        DlgSel <= Nplayers) {
        UpdatePlayer(DlgSel, DlgName, DlgT0);
        ChangeResTabExecute();
        RedrawShownDistribution();
    }
}

void TForm1::RedrawShownDistribution() {
    const int index = PageControlMain->currentIndex();
    if (index >= 2 && index - 1 == CurTour && TourTabs[CurTour]->currentIndex() == 0) {
        ShowDistrExecute();
    }
}

void TForm1::AcOpenFileExecute() {
    const QString fileName = AskPlayerFileName();
    if (fileName.isEmpty()) return;
    OpenPlayerFile(fileName);
}

void TForm1::OpenPlayerFile(const QString& fileName) {
    // Loading replaces the player list, which the draws of started tours refer to.
    if (ToursBuilt > 0) return;
    try {
        LoadPlayerFile(std::filesystem::path(QFile::encodeName(fileName).toStdString()));
    } catch (const std::exception& error) {
        ShowError(QString::fromUtf8(error.what()));
        // A read error part-way leaves the lines read so far as the player list: show the
        // figures of the list that is really there.
        CalcPlayersExecute();
        ChangeResTabExecute();
        return;
    }
    CalcPlayersExecute();
    PageChange();
    ChangeResTabExecute();
}

void TForm1::AcSaveResExecute() {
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
    grid->setColumnCount(Ntour + 3);  // the place is the fixed column
    grid->setColumnWidth(0, 40);
    grid->setColumnWidth(1, 200);
    for (int c = 2; c < Ntour + 3; ++c) grid->setColumnWidth(c, 40);
    SetCell(grid, 1, 0, "Sum");
    SetCell(grid, 2, 0, "Фамилия");
    SetCell(grid, 3, 0, "R");
    for (int t = 1; t <= Ntour; ++t) SetCell(grid, 3 + t, 0, QStringLiteral("Т%1").arg(t));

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
            const int team = Distr[t][i];
            SetCell(grid, 3 + t, r, team != 0 ? QString::number(TourS[team][t]) : "0");
        }
        SetCell(grid, 1, r, QString::number(player.Sum));
    }
}

// ---- tours ----

void TForm1::BuildTourExecute() {
    if (!NextTourCanStart()) return;
    AddPlayer->setEnabled(Ndummy != 0);
    GroupBoxIn->setEnabled(false);
    GroupBoxOut->setEnabled(false);
    AcOpenFile->setEnabled(false);
    ClearAll->setEnabled(false);
    Statistics->setEnabled(true);

    StartNextTour();
    const int n = ToursBuilt;
    if (n == Ntour) {
        BuildTour->setEnabled(false);
        SetHint(BuildTour, QString());
    } else {
        SetHint(BuildTour, QStringLiteral("Начать %1-ый тур...").arg(n + 1));
    }
    BuildTourPage(n);
}

void TForm1::BuildTourPage(int tour) {
    auto* page = new QWidget;
    TourSheets[tour] = page;
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);

    auto* tabs = new QTabBar(page);
    TourTabs[tour] = tabs;
    tabs->setProperty("Tag", tour);
    tabs->setExpanding(false);
    tabs->addTab(ImageQ.value(0), QStringLiteral("Распределение в туре %1").arg(tour));
    for (int k = 1; k <= TourLength(tour); ++k) {
        const int q = QuestionIndex(tour, k);
        tabs->addTab(ImageQ.value(k), (q < 10 ? "Вопрос № 0" : "Вопрос № ") + QString::number(q));
    }

    // The client sits in a scroll area: where the window is too low for the placed buttons, the
    // lowest ones can still be scrolled to instead of being cut off.
    auto* scroller = new QScrollArea(page);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    auto* client = new QWidget;
    TourClients[tour] = client;
    scroller->setWidget(client);
    pageLayout->addWidget(tabs);
    pageLayout->addWidget(scroller, 1);
    auto* clientLayout = new QHBoxLayout(client);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    TourGrids[tour] = NewGrid(client);
    clientLayout->addWidget(TourGrids[tour]);

    for (int j = 1; j <= Nteam; ++j) {
        auto* button = new QToolButton(client);
        TeamButtons[tour][j] = button;
        button->setProperty("Tag", j);
        button->setCheckable(true);
        button->setText(TeamCaption(j));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        QFont font = button->font();
        font.setPointSize(16);
        button->setFont(font);
        button->setIcon(SpeedMINUS->icon());
        PlaceButton(tour, j);
        connect(button, &QToolButton::clicked, this, [this, button, j] {
            button->setChecked(!button->isChecked());  // the handler alone sets the look
            PressBtnExecute(j);
        });
    }
    DistributionLayout(tour);

    PageControlMain->addTab(page, ImageListMain[3], QStringLiteral("Тур %1").arg(tour));
    connect(tabs, &QTabBar::currentChanged, this, [this, tour] { ChangeTabularExecute(tour); });
}

TButtonPlace TForm1::ButtonLayout(int team) const {
    const int areaWidth = std::max(width() - 200, 0);
    const int areaHeight = std::max(height() - 100, 0);
    const int columns = Nteam <= 8 ? 1 : Nteam <= 18 ? 2 : 3;
    const int rows = std::max((Nteam + columns - 1) / columns, 1);
    const int column = (team - 1) / rows, row = (team - 1) % rows;
    // In a tiny window the buttons keep a usable size instead of vanishing or overlapping.
    const int columnWidth = std::max(areaWidth / columns, MinButtonSide);
    const int rowStep = std::max(areaHeight / rows, MinButtonSide + 10);
    return {180 + column * columnWidth, columnWidth, rowStep - 10, rowStep * row + 40};
}

void TForm1::PlaceButton(int tour, int team) {
    QToolButton* button = TeamButtons[tour][team];
    const TButtonPlace place = ButtonLayout(team);
    button->setGeometry(place.Left, place.Top, place.Width, place.Height);
    const int glyph = std::clamp(place.Height - 6, 8, GlyphSide);
    button->setIconSize(QSize(glyph, glyph));
}

void TForm1::FitClientToButtons(int tour) {
    QSize needed(0, 0);
    for (int j = 1; j <= Nteam; ++j) {
        const QToolButton* button = TeamButtons[tour][j];
        if (button && !button->isHidden())
            needed = needed.expandedTo(
                QSize(button->geometry().right() + 1, button->geometry().bottom() + 1));
    }
    TourClients[tour]->setMinimumSize(needed);
}

void TForm1::ChangeFormExecute() {
    if (PageControlMain->count() <= 2) return;
    for (int t = 1; t <= ToursBuilt; ++t) {
        for (int j = 1; j <= Nteam; ++j) {
            if (TeamButtons[t][j]) PlaceButton(t, j);
        }
        FitClientToButtons(t);
    }
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    ChangeFormExecute();
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (ToursBuilt > 0 && !ConfirmClose()) {
        event->ignore();
        return;
    }
    event->accept();
}

void TForm1::PageChange() {
    for (int j = 1; j <= Nteam; ++j) TeamTourScore(j, CurTour);
    SumRatings();
    const int index = PageControlMain->currentIndex();
    if (index == 1) {
        ChangeResTabExecute();
    } else if (index >= 2 && index - 1 <= ToursBuilt) {
        CurTour = static_cast<std::uint8_t>(index - 1);
        TourTabs[CurTour]->setCurrentIndex(0);  // from a question tab this redraws the layout
        ShowDistrExecute();
    }
}

void TForm1::DistributionLayout(int tour) {
    QTableWidget* grid = TourGrids[tour];
    grid->verticalHeader()->hide();
    ResetGrid(grid, Nteam <= MaxTeamsPerColumnView ? Nteam : (Nteam + 1) / 2, 0);
    // Equal columns across the whole view, also after the window is resized.
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid->setMinimumWidth(0);
    grid->setMaximumWidth(QWIDGETSIZE_MAX);
    TourClients[tour]->layout()->setAlignment(grid, Qt::Alignment());
    // The grid covers the buttons: hidden, they cannot be pressed from the keyboard either.
    for (int j = 1; j <= Nteam; ++j) TeamButtons[tour][j]->hide();
    TourClients[tour]->setMinimumSize(0, 0);
}

void TForm1::QuestionLayout(int tour, int k) {
    QTableWidget* grid = TourGrids[tour];
    grid->verticalHeader()->show();
    grid->verticalHeader()->setFixedWidth(120);
    ResetGrid(grid, 1, Nteam + 1);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->setColumnWidth(0, 25);
    grid->setFixedWidth(160);
    TourClients[tour]->layout()->setAlignment(grid, Qt::AlignLeft);

    const int q = QuestionIndex(tour, k);
    for (int j = 1; j <= Nteam; ++j) {
        SetCell(grid, 0, j, TeamCaption(j));
        SetCell(grid, 1, j, QString(QChar::fromLatin1(MarkChar(j, q))));
    }
    SetCell(grid, 1, Nteam + 1, QString::number(QValue[q]));
    for (int j = 1; j <= Nteam; ++j) {
        QToolButton* button = TeamButtons[tour][j];
        if (Answer[j][q] == 0) ShowAnswerState(button, false);
        if (Answer[j][q] == 1) ShowAnswerState(button, true);
        button->show();
    }
    FitClientToButtons(tour);
}

void TForm1::ChangeTabularExecute(int tour) {
    if (tour < 1 || tour > ToursBuilt) return;
    const int k = TourTabs[tour]->currentIndex();
    if (k >= 1) {
        QuestionLayout(tour, k);
    } else {
        DistributionLayout(tour);
        if (tour == CurTour) ShowDistrExecute();
    }
}

void TForm1::ShowAnswerState(QToolButton* button, bool answered) {
    button->setChecked(answered);
    button->setIcon(answered ? SpeedPLUS->icon() : SpeedMINUS->icon());
    QFont font = button->font();
    font.setBold(answered);
    button->setFont(font);
}

void TForm1::ShowDistrExecute() {
    const int t = CurTour;
    // Drawn only into the distribution layout, whose columns it relies on.
    if (t < 1 || t > ToursBuilt || TourTabs[t]->currentIndex() != 0) return;
    QTableWidget* grid = TourGrids[t];
    const bool twoPerColumn = Nteam > MaxTeamsPerColumnView;
    const int columns = grid->columnCount();
    const int h = Ninte + Nqint + 5;
    grid->setRowCount((twoPerColumn ? 2 * h : h) - 1);  // the header is the first row

    // One team's block: header, S line between separators, the tour's questions.
    auto drawTeam = [&](int team, int column, int top, bool lower) {
        SetCell(grid, column, top, TeamCaption(team));
        if (!lower) TeamTourScore(team, t);
        for (int k = 1; k <= TourLength(t); ++k) {
            SetCell(grid, column, top + Ninte + 3 + k,
                    QuestionLabel(QuestionIndex(t, k), team, twoPerColumn));
        }
        SetCell(grid, column, top + Ninte + 1, Separator);
        SetCell(grid, column, top + Ninte + 2,
                twoPerColumn
                    ? QStringLiteral("S = %1").arg(TourS[team][t])
                    : QStringLiteral("S = %1; R = %2").arg(TourS[team][t]).arg(TourR[team][t]));
        SetCell(grid, column, top + Ninte + 3, Separator);
    };
    if (!twoPerColumn) {
        for (int j = 1; j <= Nteam; ++j) drawTeam(j, j - 1, 0, false);
    } else {
        for (int i = 0; i < columns; ++i) {
            drawTeam(i + 1, i, 0, false);
            if (columns + i + 1 <= Nteam) drawTeam(columns + i + 1, i, h, true);
        }
    }

    std::array<int, MaxTeams + 1> seat{};
    for (int i = 1; i <= Nplayers; ++i) {
        const int j = Distr[t][i];
        if (j == 0 || j > Nteam) continue;
        const int row = ++seat[j];
        const QString name = QString::fromStdString(Players[i].Name);
        if (!twoPerColumn || j <= columns) {
            SetCell(grid, j - 1, row, name);
        } else {
            SetCell(grid, j - columns - 1, h + row, name);
        }
    }
}

void TForm1::PressBtnExecute(int team) {
    const int t = CurTour;
    if (t < 1 || t > ToursBuilt || team < 1 || team > Nteam) return;
    QToolButton* button = TeamButtons[t][team];
    const int k = TourTabs[t]->currentIndex();
    const int q = k >= 1 ? QuestionIndex(t, k) : 0;
    if (k < 1 || Answer[team][q] > 1) return;  // no question shown, or a mark not ours
    const bool answered = Answer[team][q] == 0;
    ShowAnswerState(button, answered);
    SetCell(TourGrids[t], 1, team, answered ? "+" : "0");
    ToggleAnswer(team, t, k);
    SetCell(TourGrids[t], 1, Nteam + 1, QString::number(QValue[q]));
}

// ---- the players' web page ----

bool TForm1::StartRoomServer(quint16 port) {
    QString error;
    const bool started = roomServer->Start(port, error);
    if (!started) ShowError("Табло в телефонах не включено: " + error);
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
    while (!StartRoomServer(port)) {
        port = static_cast<quint16>(AskRoomServerPort(port));
        if (port == 0) return;
    }
    RoomServer::SavePort(port);
}

void TForm1::ShowRoomServerState() {
    const QSignalBlocker blocker(AcRoomServer);
    AcRoomServer->setChecked(roomServer->IsServing());
    roomServerAddress->setText(roomServer->IsServing()
                                   ? QStringLiteral("Табло в телефонах: %1").arg(RoomServerUrl())
                                   : QString());
}
