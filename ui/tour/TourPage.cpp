// SPDX-License-Identifier: GPL-3.0-or-later
#include "TourPage.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "GridCells.h"
#include "LineupDelegate.h"

using namespace TourData;

namespace {

const QString Separator = QStringLiteral("---------------------------------");
constexpr int GlyphSide = 64;
constexpr int MaxTeamsPerColumnView = 15;  // above it the distribution shows two teams a column
constexpr int ButtonGap = 10;
constexpr int QuestionGridWidth = 160, TeamColumnWidth = 120, MarkColumnWidth = 25;
constexpr int CaptionPointSize = 16, SmallestCaptionPointSize = 5;
constexpr int ButtonPaddingHeight = 8;  // around the picture, frame included
// Pixel sizes of the grid's font: the line-ups grow up to the larger one where there is room.
constexpr int SmallestGridPixels = 6, SmallestLineupPixels = 8, LargestLineupPixels = 20;
constexpr double HeadingScale = 1.6;  // the heading's font against the window's

QString TeamCaption(int team) { return QStringLiteral("Команда %1").arg(team); }

QString QuestionLabel(int q, int team, bool shortForm) {
    const QString prefix =
        shortForm ? (q < 10 ? "Вопр. 0" : "Вопр. ") : (q < 10 ? "Вопрос 0" : "Вопрос ");
    return prefix + QString::number(q) + " : " + QChar::fromLatin1(MarkChar(team, q));
}

}  // namespace

TButtonPlace ButtonPlace(int team, int teams, QSize area) {
    const int columns = teams <= 8 ? 1 : teams <= 18 ? 2 : 3;
    const int rows = std::max((teams + columns - 1) / columns, 1);
    const int column = (team - 1) / rows, row = (team - 1) % rows;
    const int columnStep = std::max(area.width(), 0) / columns;
    const int rowStep = std::max(area.height(), 0) / rows;
    return {column * columnStep, std::max(columnStep - ButtonGap, 0),
            std::max(rowStep - ButtonGap, 0), row * rowStep};
}

TTourPage::TTourPage(int tour, const QList<QIcon>& tabPictures, const QIcon& minus,
                     const QIcon& plus, QWidget* parent)
    : QWidget(parent), TourNumber(tour), TeamCount(Nteam), Minus(minus), Plus(plus) {
    auto* pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);

    Tabs = new QTabBar(this);
    Tabs->setProperty("Tag", tour);
    Tabs->setExpanding(false);
    Tabs->addTab(tabPictures.value(0), QStringLiteral("Распределение в туре %1").arg(tour));
    for (int k = 1; k <= TourLength(tour); ++k) {
        const int q = QuestionIndex(tour, k);
        Tabs->addTab(tabPictures.value(k),
                     (q < 10 ? "Вопрос № 0" : "Вопрос № ") + QString::number(q));
    }

    // Beside the tabs, so that it costs the buttons no height: which tour and question a key
    // marks, readable from a step away.
    Heading = new QLabel(this);
    Heading->setTextFormat(Qt::PlainText);
    QFont headingFont = Heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * HeadingScale);
    Heading->setFont(headingFont);
    Heading->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Heading->setContentsMargins(ButtonGap, 0, ButtonGap, 0);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(Tabs, 1);
    top->addWidget(Heading);
    Tabs->setUsesScrollButtons(true);

    // No scroll area anywhere: every button and every row of a question stays where it is.
    auto* client = new QWidget(this);
    pageLayout->addLayout(top);
    pageLayout->addWidget(client, 1);
    auto* clientLayout = new QHBoxLayout(client);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->setSpacing(ButtonGap);
    Grid = NewGrid(client);
    // Only shows: the keys typed on the page mark answers instead of searching the grid.
    Grid->setFocusPolicy(Qt::NoFocus);
    Grid->setTextElideMode(Qt::ElideNone);  // separators end at the cell's border
    LineupNames = new TLineupDelegate(Grid);
    Grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    ButtonArea = new QWidget(client);
    clientLayout->addWidget(Grid);
    clientLayout->addWidget(ButtonArea, 1);
    Grid->installEventFilter(this);
    ButtonArea->installEventFilter(this);

    // Never shown: it measures what a caption and picture need.
    Probe = new QToolButton(this);
    Probe->hide();
    Probe->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Probe->setText(TeamCaption(TeamCount));
    Probe->setIcon(Minus);
    for (int j = 1; j <= TeamCount; ++j) {
        auto* button = new QToolButton(ButtonArea);
        Buttons[j] = button;
        button->setProperty("Tag", j);
        button->setCheckable(true);
        button->setText(TeamCaption(j));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        QFont font = button->font();
        font.setPointSize(CaptionPointSize);
        button->setFont(font);
        button->setIcon(Minus);
        button->installEventFilter(this);
        connect(button, &QToolButton::clicked, this, [this, button, j] {
            button->setChecked(!button->isChecked());  // the handler alone sets the look
            emit TeamPressed(j);
        });
    }
    connect(Tabs, &QTabBar::currentChanged, this, &TTourPage::DropTyped);
    connect(Tabs, &QTabBar::currentChanged, this, &TTourPage::ShowHeading);
    DistributionLayout();
    ShowHeading();
}

int TTourPage::Question() const {
    const int k = Tabs->currentIndex();
    return k >= 1 ? QuestionIndex(TourNumber, k) : 0;
}

void TTourPage::ShowHeading() {
    const int q = Question();
    Heading->setText(q == 0 ? QStringLiteral("Тур %1 · Составы").arg(TourNumber)
                            : QStringLiteral("Тур %1 · Вопрос %2").arg(TourNumber).arg(q));
}

bool TTourPage::eventFilter(QObject* watched, QEvent* event) {
    if (auto* button = qobject_cast<QToolButton*>(watched);
        button && button->parent() == ButtonArea && SwallowPress(button, event))
        return true;
    if (event->type() == QEvent::Resize) {
        if (watched == ButtonArea) PlaceButtons();
        if (watched == Grid) FitGrid();
    }
    return QWidget::eventFilter(watched, event);
}

void TTourPage::PlaceButtons() {
    if (TeamCount < 1) return;
    const QSize area = ButtonArea->size();
    // Every button has the same size, so the widest caption, bold as a marked answer shows it,
    // decides the font and the picture of all.
    const TButtonPlace cell = ButtonPlace(1, TeamCount, area);
    QFont font = Probe->font();
    font.setBold(true);
    int glyph = std::clamp(cell.Height - ButtonPaddingHeight, 0, GlyphSide);
    Probe->setIconSize(QSize(glyph, glyph));
    auto fits = [&] {
        const QSize needed = Probe->sizeHint();
        return needed.width() <= cell.Width && needed.height() <= cell.Height;
    };
    for (int points = CaptionPointSize; points >= SmallestCaptionPointSize; --points) {
        font.setPointSize(points);
        Probe->setFont(font);
        if (fits()) break;
    }
    // Where even the smallest caption does not fit beside the picture, the picture yields.
    while (glyph > 0 && !fits()) {
        glyph = std::max(glyph - 2, 0);
        Probe->setIconSize(QSize(glyph, glyph));
    }
    for (int j = 1; j <= TeamCount; ++j) {
        QToolButton* button = Buttons[j];
        const TButtonPlace place = ButtonPlace(j, TeamCount, area);
        button->setGeometry(place.Left, place.Top, place.Width, place.Height);
        button->setIconSize(QSize(glyph, glyph));
        QFont own = button->font();
        own.setPointSize(font.pointSize());
        button->setFont(own);
    }
}

void TTourPage::ChangeTabular() {
    const int k = Tabs->currentIndex();
    if (k >= 1) {
        QuestionLayout(k);
    } else {
        DistributionLayout();
        if (TourNumber == CurTour) ShowDistribution();
    }
}

void TTourPage::DistributionLayout() {
    Grid->verticalHeader()->hide();
    ResetGrid(Grid, TeamCount <= MaxTeamsPerColumnView ? TeamCount : (TeamCount + 1) / 2, 0);
    Grid->horizontalHeader()->show();
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid->setMinimumWidth(0);
    Grid->setMaximumWidth(QWIDGETSIZE_MAX);
    Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The grid fills the page: hidden, the buttons cannot be pressed from the keyboard either.
    ButtonArea->hide();
    FitGrid();
}

void TTourPage::QuestionLayout(int k) {
    Grid->verticalHeader()->show();
    Grid->verticalHeader()->setFixedWidth(TeamColumnWidth);
    // The fixed row holds nothing on a question tab: its height goes to the teams' rows.
    Grid->horizontalHeader()->hide();
    for (int r = 0; r < Grid->rowCount(); ++r) Grid->setItemDelegateForRow(r, nullptr);
    ResetGrid(Grid, 1, TeamCount + 1);
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid->setColumnWidth(0, MarkColumnWidth);
    Grid->setFixedWidth(QuestionGridWidth);
    // The rows are sized to fit: no scroll bar can take their room.
    Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    const int q = QuestionIndex(TourNumber, k);
    for (int j = 1; j <= TeamCount; ++j) {
        SetCell(Grid, 0, j, TeamCaption(j));
        SetCell(Grid, 1, j, QString(QChar::fromLatin1(MarkChar(j, q))));
    }
    SetCell(Grid, 1, TeamCount + 1, QString::number(QValue[q]));
    for (int j = 1; j <= TeamCount; ++j) {
        QToolButton* button = Buttons[j];
        if (Answer[j][q] == 0) ShowAnswerState(button, false);
        if (Answer[j][q] == 1) ShowAnswerState(button, true);
    }
    ButtonArea->show();
    FitGrid();
}

void TTourPage::ShowAnswerState(QToolButton* button, bool answered) {
    button->setChecked(answered);
    button->setIcon(answered ? Plus : Minus);
    QFont font = button->font();
    font.setBold(answered);
    button->setFont(font);
}

void TTourPage::ShowDistribution() {
    const int t = TourNumber;
    // Drawn only into the distribution layout, whose columns it relies on.
    if (Tabs->currentIndex() != 0) return;
    const bool twoPerColumn = TeamCount > MaxTeamsPerColumnView;
    const int columns = Grid->columnCount();
    const int h = Ninte + Nqint + 5;
    Grid->setRowCount((twoPerColumn ? 2 * h : h) - 1);  // the header is the first row
    // The names' rows, model rows counted without the header, may take two lines.
    for (int r = 0; r < Grid->rowCount(); ++r) {
        const int inBlock = r % h;
        Grid->setItemDelegateForRow(r, inBlock < Ninte ? LineupNames : nullptr);
    }

    // One team's block: header, S line between separators, the tour's questions.
    auto drawTeam = [&](int team, int column, int top, bool lower) {
        SetCell(Grid, column, top, TeamCaption(team));
        if (!lower) TeamTourScore(team, t);
        for (int k = 1; k <= TourLength(t); ++k) {
            SetCell(Grid, column, top + Ninte + 3 + k,
                    QuestionLabel(QuestionIndex(t, k), team, twoPerColumn));
        }
        SetCell(Grid, column, top + Ninte + 1, Separator);
        SetCell(Grid, column, top + Ninte + 2,
                twoPerColumn
                    ? QStringLiteral("S = %1").arg(TourS[team][t])
                    : QStringLiteral("S = %1; R = %2").arg(TourS[team][t]).arg(TourR[team][t]));
        SetCell(Grid, column, top + Ninte + 3, Separator);
    };
    if (!twoPerColumn) {
        for (int j = 1; j <= TeamCount; ++j) drawTeam(j, j - 1, 0, false);
    } else {
        for (int i = 0; i < columns; ++i) {
            drawTeam(i + 1, i, 0, false);
            if (columns + i + 1 <= TeamCount) drawTeam(columns + i + 1, i, h, true);
        }
    }

    std::array<int, MaxTeams + 1> seat{};
    for (int i = 1; i <= Nplayers; ++i) {
        const int j = Distr[t][i];
        if (j == 0 || j > TeamCount) continue;
        const int row = ++seat[j];
        const QString name = QString::fromStdString(Players[i].Name);
        if (!twoPerColumn || j <= columns) {
            SetCell(Grid, j - 1, row, name);
        } else {
            SetCell(Grid, j - columns - 1, h + row, name);
        }
    }
    FitGrid();
}

void TTourPage::FitGrid() {
    if (Grid->verticalHeader()->isHidden()) {
        FitDistributionGrid();
    } else {
        FitQuestionGrid();
    }
}

void TTourPage::FitQuestionGrid() {
    const int rows = std::max(Grid->rowCount(), 1);
    const int rowHeight = std::max(Grid->maximumViewportSize().height() / rows, 1);
    QFont font = Grid->font();
    font.setPixelSize(
        std::clamp(rowHeight - 4, SmallestGridPixels, QFontInfo(this->font()).pixelSize()));
    Grid->setFont(font);
    Grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid->verticalHeader()->setMinimumSectionSize(1);
    Grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    for (int r = 0; r < Grid->rowCount(); ++r) Grid->setRowHeight(r, rowHeight);
}

void TTourPage::FitDistributionGrid() {
    const int columns = Grid->columnCount(), rows = Grid->rowCount();
    if (columns < 1) return;
    // What has to show whole: the names on up to two lines; the team headers and every other
    // cell but the separators on one.
    QStringList names, lines, headers;
    for (int c = 0; c < columns; ++c) {
        if (const QTableWidgetItem* header = Grid->horizontalHeaderItem(c))
            headers << header->text();
        for (int r = 0; r < rows; ++r) {
            const QTableWidgetItem* item = Grid->item(r, c);
            if (!item || item->text() == Separator) continue;
            (Grid->itemDelegateForRow(r) ? names : lines) << item->text();
        }
    }
    int nameRows = 0;
    for (int r = 0; r < rows; ++r) nameRows += Grid->itemDelegateForRow(r) ? 1 : 0;
    const int margins = TLineupDelegate::Margins(Grid);
    // A header keeps more room around its text than a cell does.
    QHeaderView* top = Grid->horizontalHeader();
    const int headerMargins = std::max(
        top->sectionSizeHint(0) - top->fontMetrics().horizontalAdvance(headers.value(0)), margins);
    const QSize room = Grid->contentsRect().size();
    const int columnRoom = room.width() / columns;

    QFont font = Grid->font();
    int lineWidth = 0, nameLines = 1;
    for (int pixels = LargestLineupPixels; pixels >= SmallestLineupPixels; --pixels) {
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        lineWidth = 0;
        for (const QString& text : lines)
            lineWidth = std::max(lineWidth, metrics.horizontalAdvance(text) + margins);
        for (const QString& text : headers)
            lineWidth = std::max(lineWidth, metrics.horizontalAdvance(text) + headerMargins);
        nameLines = 1;
        for (const QString& name : names)
            nameLines =
                std::max(nameLines, TLineupDelegate::LinesNeeded(name, font, columnRoom - margins));
        const int line = metrics.lineSpacing() + 4;
        const int height =
            line * (rows + 1 - nameRows) + nameRows * (nameLines * metrics.lineSpacing() + 4);
        if (lineWidth <= columnRoom && nameLines <= 2 && height <= room.height()) break;
    }
    Grid->setFont(font);
    const QFontMetrics metrics(font);
    // In a narrow window the columns keep what their texts need, and the grid scrolls.
    int columnWidth = std::max(columnRoom, lineWidth);
    nameLines = 1;
    for (const QString& name : names)
        nameLines =
            std::max(nameLines, TLineupDelegate::LinesNeeded(name, font, columnWidth - margins));
    if (nameLines > 2) {
        for (const QString& name : names)
            columnWidth = std::max(columnWidth, metrics.horizontalAdvance(name) + margins);
        nameLines = 1;
    }
    for (int c = 0; c < columns; ++c) Grid->setColumnWidth(c, columnWidth);

    // The rows share the height the page has.
    const int line = metrics.lineSpacing() + 4;
    const int nameLine = nameLines * metrics.lineSpacing() + 4;
    const int used = Grid->horizontalHeader()->sizeHint().height() + line * (rows - nameRows) +
                     nameLine * nameRows;
    const int spare = rows > 0 ? std::max(room.height() - used, 0) / rows : 0;
    Grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid->verticalHeader()->setMinimumSectionSize(1);
    for (int r = 0; r < rows; ++r)
        Grid->setRowHeight(r, (Grid->itemDelegateForRow(r) ? nameLine : line) + spare);
}

bool TTourPage::Press(int team) {
    const int t = TourNumber;
    if (team < 1 || team > TeamCount) return false;
    const int k = Tabs->currentIndex();
    const int q = k >= 1 ? QuestionIndex(t, k) : 0;
    if (k < 1 || Answer[team][q] > 1) return false;  // no question shown, or a mark not ours
    const bool answered = Answer[team][q] == 0;
    ShowAnswerState(Buttons[team], answered);
    SetCell(Grid, 1, team, answered ? "+" : "0");
    ToggleAnswer(team, t, k);
    SetCell(Grid, 1, TeamCount + 1, QString::number(QValue[q]));
    return true;
}
