#include "RoomData.h"

#include <algorithm>

#include "TourData.h"

using namespace TourData;

QList<TTeamLineup> TourLineups(int tour) {
    QList<TTeamLineup> teams;
    if (tour < 1 || tour > ToursBuilt) return teams;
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

    QList<TStandingRow> rows;
    for (int i = 1; i <= Nplayers; ++i) {
        const TPlayer& player = Players[i];
        TStandingRow row{
            player.Place, QString::fromStdString(player.Name), player.Sum, player.R, {}};
        for (int t = 1; t <= ToursBuilt; ++t) {
            const int team = Distr[t][i];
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
