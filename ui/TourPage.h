// One tour's page: a tab strip (the distribution, then one tab per question of the tour) over a
// client area that holds the grid and one answer button per team.
#pragma once

#include <QIcon>
#include <QList>
#include <QWidget>
#include <array>

#include "TourData.h"

class QTabBar;
class QTableWidget;
class QToolButton;

// Where a team's answer button stands, in the coordinates of the area the buttons share.
struct TButtonPlace {
    int Left = 0, Width = 0, Height = 0, Top = 0;
};

class TTourPage : public QWidget {
    Q_OBJECT
public:
    // `tabPictures` by tab position; `minus` and `plus` are the looks of an unmarked and a marked
    // answer.
    TTourPage(int tour, const QList<QIcon>& tabPictures, const QIcon& minus, const QIcon& plus,
              QWidget* parent = nullptr);

    QTabBar* Tabs = nullptr;
    QWidget* Client = nullptr;  // the area under the tabs
    QTableWidget* Grid = nullptr;
    std::array<QToolButton*, TourData::MaxTeams + 1> Buttons{};  // by team, index 0 unused

    int Tour() const { return TourNumber; }
    // Lays the grid and the buttons out for the selected tab: the line-ups or one question.
    void ChangeTabular();
    // Draws the line-ups into the grid; only while the distribution tab is selected.
    void ShowDistribution();
    // Marks the team's answer to the question shown, or takes the mark back, as a press on its
    // button does; false when no question is shown or the mark is not one a press changes.
    bool Press(int team);
    void PlaceButton(int team, const TButtonPlace& place);
    void FitClientToButtons();

signals:
    // A team's button was pressed; the main window decides what a press does.
    void TeamPressed(int team);

private:
    void DistributionLayout();
    void QuestionLayout(int k);
    void ShowAnswerState(QToolButton* button, bool answered);

    int TourNumber = 0;
    QIcon Minus, Plus;
};
