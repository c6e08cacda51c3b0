// SPDX-License-Identifier: GPL-3.0-or-later
// What the room is shown on the display and given on paper, read from the core's tables.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A team of a tour and its players, in player-number order.
struct TTeamLineup {
    int Team = 0;
    QStringList Names;
};

// Teams 1..Nteam of `tour`; empty for a tour not started.
QList<TTeamLineup> TourLineups(int tour);

struct TStandingRow {
    int Place = 0;
    QString Places;  // the place shared with those equal in Sum and R: "7" or "1–24"
    QString Name;
    int Sum = 0;
    int R = 0;
    QList<int> TourAnswers;  // the answered count of tours 1..ToursBuilt
};

// Every player in the order of the places, with fresh figures: the ratings of every started tour
// are recomputed from the marks and the places ranked again, as the results page does.
QList<TStandingRow> CurrentStandings();

// A player of the tour and his team, for the sheet where everyone finds himself by name.
struct TNameTeam {
    QString Name;
    int Team = 0;
};
// Every player of `tour` in Russian alphabetical order ("ё" as "е", case aside); empty for a
// tour not started.
QList<TNameTeam> TourNamesInOrder(int tour);
