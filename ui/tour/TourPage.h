// SPDX-License-Identifier: GPL-3.0-or-later
// One tour's page: a tab strip (the distribution, then one tab per question of the tour) over a
// client area that holds the grid and one answer button per team.
#pragma once

#include <QIcon>
#include <QList>
#include <QWidget>
#include <array>
#include <functional>

#include "TourData.h"

class QKeyEvent;
class QLabel;
class QTabBar;
class QTableWidget;
class QToolButton;
class TLineupDelegate;

// Where a team's answer button stands, in the coordinates of the area the buttons share.
struct TButtonPlace {
    int Left = 0, Width = 0, Height = 0, Top = 0;
};

// The place of team `team` of `teams` in an area of the given size: 1 column up to 8 teams, 2 up
// to 18, else 3; the teams run down the columns; 10 pixels between buttons.
TButtonPlace ButtonPlace(int team, int teams, QSize area);

class TTourPage : public QWidget {
    Q_OBJECT
public:
    // `tabPictures` by tab position; `minus` and `plus` are the looks of an unmarked and a marked
    // answer.
    TTourPage(int tour, const QList<QIcon>& tabPictures, const QIcon& minus, const QIcon& plus,
              QWidget* parent = nullptr);

    QTabBar* Tabs = nullptr;
    QLabel* Heading = nullptr;  // "Тур n · Вопрос q" or "Тур n · Составы", beside the tabs
    QTableWidget* Grid = nullptr;
    QWidget* ButtonArea = nullptr;  // beside the grid on a question tab
    std::array<QToolButton*, TourData::MaxTeams + 1> Buttons{};  // by team, index 0 unused

    int Tour() const { return TourNumber; }
    // The question of the tab shown, 0 on the line-ups.
    int Question() const;
    // Why a key or a click marks nothing just now (the window was only just brought forward, a
    // dialog only just closed); empty when it may mark. Unset, everything may mark.
    std::function<QString()> Muted;
    // Lays the grid and the buttons out for the selected tab: the line-ups or one question.
    void ChangeTabular();
    // Draws the line-ups into the grid; only while the distribution tab is selected.
    void ShowDistribution();
    // Marks the team's answer to the question shown, or takes the mark back, as a press on its
    // button does; false when no question is shown or the mark is not one a press changes.
    bool Press(int team);
    // Places the buttons in the area they have now; a caption too wide gets a smaller font.
    void PlaceButtons();

signals:
    // A team's button was pressed, or its number typed and Enter; the main window decides what a
    // press does.
    void TeamPressed(int team);
    // What the typing of a team's number shows, for `timeout` ms (0: until the next one); empty
    // when there is nothing to show.
    void Message(const QString& text, int timeout);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // On a question tab a team's number and Enter press its button; Backspace corrects the
    // number, Escape drops it. PageDown / PageUp go to the next / previous tab.
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool TypeAnswerKey(int key);
    void DropTyped();
    void DistributionLayout();
    void QuestionLayout(int k);
    void ShowAnswerState(QToolButton* button, bool answered);
    void ShowHeading();
    // A press on a team's button that must not mark: while muted, and the second press of a
    // double-click, which would silently take the first one back.
    bool SwallowPress(QToolButton* button, QEvent* event);
    // The grid's font and row heights follow the room it has: a question's every row in view;
    // the line-ups as large as the height allows with no name or header cut.
    void FitGrid();
    void FitQuestionGrid();
    void FitDistributionGrid();

    int TourNumber = 0;
    // The teams this page was built for: its buttons, whatever tournament the core holds now.
    int TeamCount = 0;
    QToolButton* lastPressed = nullptr;
    quint64 lastPressTime = 0;
    QString Typed;  // the team number typed so far
    QToolButton* Probe = nullptr;
    TLineupDelegate* LineupNames = nullptr;
    QIcon Minus, Plus;
};
