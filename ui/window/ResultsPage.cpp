// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultsPage.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "GridCells.h"
#include "TourData.h"

using namespace TourData;

// Fills a single grid with the standings computed from the core's tables. Each showing sums
// answers and ratings and ranks the players before writing rows, because a player's place decides
// his row.
TResultsPage::TResultsPage(QWidget* parent) : QWidget(parent) {
    Grid = NewGrid(this);
    Grid->verticalHeader()->setFixedWidth(40);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(Grid);
}

void TResultsPage::ShowStandings() {
    QTableWidget* grid = Grid;
    // Sum, name and R come before the tours, so 4 tours need 7 columns. SetCell counts those from
    // 1, while setColumnWidth counts from 0.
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
        // Row 0 holds the headings, so place 3 goes to row 3; two equal places would overwrite
        // each other.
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
