// SPDX-License-Identifier: GPL-3.0-or-later
#include "RoomData.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

#include "TourData.h"

using namespace TourData;

// Reads the core's tables into plain lists for display and paper. Players, teams and tours count
// from 1 in those tables; Distr is indexed [tour][player] and gives the team, while TourS is
// indexed [team][tour]. TourLineups and TourNamesInOrder leave out players whose team number is
// outside 1..Nteam. CurrentStandings lists every player and first has the core recompute its
// figures, so it does more than read.
QList<TTeamLineup> TourLineups(int tour) {
    QList<TTeamLineup> teams;
    if (tour < 1 || tour > ToursBuilt) return teams;
    // Every team gets its entry, even without players, so team j is found at j - 1.
    for (int j = 1; j <= Nteam; ++j) teams.append(TTeamLineup{j, {}});
    for (int i = 1; i <= Nplayers; ++i) {
        const int team = Distr[tour][i];
        if (team >= 1 && team <= Nteam)
            teams[team - 1].Names.append(QString::fromStdString(Players[i].Name));
    }
    return teams;
}

QList<TStandingRow> CurrentStandings() {
    for (int t = 1; t <= ToursBuilt; ++t) {
        for (int j = 1; j <= Nteam; ++j) TeamTourScore(j, t);
    }
    SumAnswers();
    SumRatings();
    RankPlayers();

    // Taken after RankPlayers, like the rows below, so places and figures belong to the same
    // ranking.
    const auto shared = SharedPlaces();
    QList<TStandingRow> rows;
    for (int i = 1; i <= Nplayers; ++i) {
        const TPlayer& player = Players[i];
        TStandingRow row{player.Place,
                         QString::fromStdString(PlaceText(shared[i])),
                         QString::fromStdString(player.Name),
                         player.Sum,
                         player.R,
                         {}};
        for (int t = 1; t <= ToursBuilt; ++t) {
            const int team = Distr[t][i];
            // A player in no team that tour gets 0, which keeps one entry per tour.
            row.TourAnswers.append(team != 0 ? TourS[team][t] : 0);
        }
        rows.append(row);
    }
    // Places form a permutation; the player number breaks a tie should one ever occur.
    std::stable_sort(rows.begin(), rows.end(), [](const TStandingRow& a, const TStandingRow& b) {
        return a.Place < b.Place;
    });
    return rows;
}

QList<TNameTeam> TourNamesInOrder(int tour) {
    QList<TNameTeam> names;
    if (tour < 1 || tour > ToursBuilt) return names;
    for (int i = 1; i <= Nplayers; ++i) {
        const int team = Distr[tour][i];
        if (team >= 1 && team <= Nteam)
            names.append({QString::fromStdString(Players[i].Name), team});
    }
    QCollator collator{QLocale(QLocale::Russian, QLocale::Russia)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The collation may set "ё" after all of "е"; a reader looks for it among them.
    auto key = [](QString name) { return name.replace(u'ё', u'е').replace(u'Ё', u'Е'); };
    // The keys are changed copies, so the names returned keep their "ё"; namesakes stay in
    // player-number order.
    std::stable_sort(names.begin(), names.end(), [&](const TNameTeam& a, const TNameTeam& b) {
        return collator.compare(key(a.Name), key(b.Name)) < 0;
    });
    return names;
}
