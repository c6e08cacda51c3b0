/*
 * Draws one tour's page: a tab bar, a grid and a button for each team, all filled from the shared
 * TourData tables. Tab 0 shows the line-ups and tab k the tour's k-th question; ChangeTabular lays
 * the same grid out anew for whichever is current. A click only emits TeamPressed, while Press
 * changes the stored answer and the page together. ShowDistribution needs DistributionLayout to
 * have run first, because it takes the number of columns from the grid.
 */
#include "TourPage.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollArea>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "GridCells.h"

using namespace TourData;

namespace {

const QString Separator = QStringLiteral("---------------------------------");
constexpr int GlyphSide = 64;
constexpr int MaxTeamsPerColumnView = 15;  // above it the distribution shows two teams a column

QString TeamCaption(int team) { return QStringLiteral("Команда %1").arg(team); }

// Pads the number to two digits so that the marks line up: question 5 gives "Вопрос 05 : " and
// then the mark. The short form is for columns that hold two teams.
QString QuestionLabel(int q, int team, bool shortForm) {
    const QString prefix =
        shortForm ? (q < 10 ? "Вопр. 0" : "Вопр. ") : (q < 10 ? "Вопрос 0" : "Вопрос ");
    return prefix + QString::number(q) + " : " + QChar::fromLatin1(MarkChar(team, q));
}

}  // namespace

TTourPage::TTourPage(int tour, const QList<QIcon>& tabPictures, const QIcon& minus,
                     const QIcon& plus, QWidget* parent)
    : QWidget(parent), TourNumber(tour), Minus(minus), Plus(plus) {
    auto* pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);

    Tabs = new QTabBar(this);
    Tabs->setProperty("Tag", tour);
    Tabs->setExpanding(false);
    Tabs->addTab(tabPictures.value(0), QStringLiteral("Распределение в туре %1").arg(tour));
    for (int k = 1; k <= TourLength(tour); ++k) {
        const int q = QuestionIndex(tour, k);
        // value(k) gives an empty icon when the list has fewer pictures than the tour has tabs.
        Tabs->addTab(tabPictures.value(k),
                     (q < 10 ? "Вопрос № 0" : "Вопрос № ") + QString::number(q));
    }

    // The client sits in a scroll area: where the window is too low for the placed buttons, the
    // lowest ones can still be scrolled to instead of being cut off.
    auto* scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    Client = new QWidget;
    scroller->setWidget(Client);
    pageLayout->addWidget(Tabs);
    pageLayout->addWidget(scroller, 1);
    auto* clientLayout = new QHBoxLayout(Client);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    Grid = NewGrid(Client);
    clientLayout->addWidget(Grid);

    for (int j = 1; j <= Nteam; ++j) {
        auto* button = new QToolButton(Client);
        Buttons[j] = button;
        button->setProperty("Tag", j);
        button->setCheckable(true);
        button->setText(TeamCaption(j));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        QFont font = button->font();
        font.setPointSize(16);
        button->setFont(font);
        button->setIcon(Minus);
        connect(button, &QToolButton::clicked, this, [this, button, j] {
            // Qt has already flipped a checkable button when clicked arrives. Flipping it back
            // keeps the button true to the stored answer if the press is refused.
            button->setChecked(!button->isChecked());  // the handler alone sets the look
            emit TeamPressed(j);
        });
    }
    // Comes last because it hides the buttons, which must exist by then.
    DistributionLayout();
}

void TTourPage::PlaceButton(int team, const TButtonPlace& place) {
    QToolButton* button = Buttons[team];
    button->setGeometry(place.Left, place.Top, place.Width, place.Height);
    // The picture leaves 6 pixels of the height free, within 8 to 64: height 40 gives 34, height
    // 100 gives 64.
    const int glyph = std::clamp(place.Height - 6, 8, GlyphSide);
    button->setIconSize(QSize(glyph, glyph));
}

void TTourPage::FitClientToButtons() {
    QSize needed(0, 0);
    for (int j = 1; j <= Nteam; ++j) {
        const QToolButton* button = Buttons[j];
        // isHidden, not isVisible: a shown button counts even while the whole page is out of
        // sight. QRect::right() is left + width - 1, hence the + 1 below.
        if (button && !button->isHidden())
            needed = needed.expandedTo(
                QSize(button->geometry().right() + 1, button->geometry().bottom() + 1));
    }
    Client->setMinimumSize(needed);
}

void TTourPage::ChangeTabular() {
    const int k = Tabs->currentIndex();
    if (k >= 1) {
        QuestionLayout(k);
    } else {
        DistributionLayout();
        // Must follow the layout, which resets the grid to no rows and sets the columns the
        // drawing uses.
        if (TourNumber == CurTour) ShowDistribution();
    }
}

void TTourPage::DistributionLayout() {
    Grid->verticalHeader()->hide();
    // With two teams a column an odd number rounds up: 35 teams take 18 columns, the last holding
    // one team.
    ResetGrid(Grid, Nteam <= MaxTeamsPerColumnView ? Nteam : (Nteam + 1) / 2, 0);
    // Equal columns across the whole view, also after the window is resized.
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Lifts the fixed width of 160 that QuestionLayout sets; otherwise the columns would stay
    // squeezed into it.
    Grid->setMinimumWidth(0);
    Grid->setMaximumWidth(QWIDGETSIZE_MAX);
    Client->layout()->setAlignment(Grid, Qt::Alignment());
    // The grid covers the buttons: hidden, they cannot be pressed from the keyboard either.
    for (int j = 1; j <= Nteam; ++j) Buttons[j]->hide();
    Client->setMinimumSize(0, 0);
}

void TTourPage::QuestionLayout(int k) {
    Grid->verticalHeader()->show();
    Grid->verticalHeader()->setFixedWidth(120);
    ResetGrid(Grid, 1, Nteam + 1);
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Grid->setColumnWidth(0, 25);
    Grid->setFixedWidth(160);
    Client->layout()->setAlignment(Grid, Qt::AlignLeft);

    const int q = QuestionIndex(TourNumber, k);
    for (int j = 1; j <= Nteam; ++j) {
        // Column 0 is the vertical header while it is shown, so the marks go to column 1 here,
        // though the grid has a single column.
        SetCell(Grid, 0, j, TeamCaption(j));
        SetCell(Grid, 1, j, QString(QChar::fromLatin1(MarkChar(j, q))));
    }
    SetCell(Grid, 1, Nteam + 1, QString::number(QValue[q]));
    for (int j = 1; j <= Nteam; ++j) {
        QToolButton* button = Buttons[j];
        if (Answer[j][q] == 0) ShowAnswerState(button, false);
        if (Answer[j][q] == 1) ShowAnswerState(button, true);
        button->show();
    }
    // Only after the loop, since hidden buttons are not measured.
    FitClientToButtons();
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
    const bool twoPerColumn = Nteam > MaxTeamsPerColumnView;
    const int columns = Grid->columnCount();
    // Height of a team's block. With Ninte 5 and Nqint 4 it is 14: caption in row 0, names in 1 to
    // 5, the S line between separators in 6 to 8, questions from 9, which leaves row 13 for a
    // fifth question.
    const int h = Ninte + Nqint + 5;
    Grid->setRowCount((twoPerColumn ? 2 * h : h) - 1);  // the header is the first row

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
        for (int j = 1; j <= Nteam; ++j) drawTeam(j, j - 1, 0, false);
    } else {
        for (int i = 0; i < columns; ++i) {
            drawTeam(i + 1, i, 0, false);
            // The lower half continues the numbering: with 18 columns, team 19 stands under team
            // 1. The check skips the empty place under the last column when the number of teams is
            // odd.
            if (columns + i + 1 <= Nteam) drawTeam(columns + i + 1, i, h, true);
        }
    }

    // Names already placed for each team; the increment comes first, so the first name lands in
    // row 1, under the caption.
    std::array<int, MaxTeams + 1> seat{};
    for (int i = 1; i <= Nplayers; ++i) {
        const int j = Distr[t][i];
        if (j == 0 || j > Nteam) continue;
        const int row = ++seat[j];
        const QString name = QString::fromStdString(Players[i].Name);
        if (!twoPerColumn || j <= columns) {
            SetCell(Grid, j - 1, row, name);
        } else {
            // With 18 columns, team 20 goes to column 1, below team 2.
            SetCell(Grid, j - columns - 1, h + row, name);
        }
    }
}

bool TTourPage::Press(int team) {
    const int t = TourNumber;
    if (team < 1 || team > Nteam) return false;
    const int k = Tabs->currentIndex();
    const int q = k >= 1 ? QuestionIndex(t, k) : 0;
    // The k < 1 test stands first so that question 0 is never looked up. A refused press returns
    // false and changes nothing.
    if (k < 1 || Answer[team][q] > 1) return false;  // no question shown, or a mark not ours
    // Read before ToggleAnswer changes the stored answer; taken afterwards, the look would be
    // reversed.
    const bool answered = Answer[team][q] == 0;
    ShowAnswerState(Buttons[team], answered);
    SetCell(Grid, 1, team, answered ? "+" : "0");
    ToggleAnswer(team, t, k);
    // The question's value is read after the toggle, so the bottom row shows it with this mark
    // counted.
    SetCell(Grid, 1, Nteam + 1, QString::number(QValue[q]));
    return true;
}
