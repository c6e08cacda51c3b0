/*
 * Turns the shared TourData tables into one compact JSON object: the line-ups of the latest tour
 * built and the standings of all players. RoomDataJson joins the two parts; before the first tour
 * the line-ups are an empty array. Building the standings also recalculates scores, sums and
 * places in TourData, so a call is not read-only.
 */
#include "RoomData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <algorithm>
#include <vector>

#include "TourData.h"

using namespace TourData;

namespace {

QString Name(int player) { return QString::fromStdString(Players[player].Name); }

QJsonArray LineUps(int tour) {
    QJsonArray teams;
    if (tour < 1) return teams;
    // Indexed by team number, so slot 0 stays unused; a team without players still gets an entry,
    // with an empty list.
    std::vector<QJsonArray> members(Nteam + 1);
    for (int i = 1; i <= Nplayers; ++i) {
        const int team = Distr[tour][i];
        if (team >= 1 && team <= Nteam) members[team].append(Name(i));
    }
    for (int j = 1; j <= Nteam; ++j)
        teams.append(QJsonObject{{"team", j}, {"players", members[j]}});
    return teams;
}

QJsonArray Standings() {
    // Every team's rating of every tour, not only of the tour on the operator's screen: a mark
    // given in an earlier tour counts as soon as it is given.
    for (int t = 1; t <= ToursBuilt; ++t) {
        for (int j = 1; j <= Nteam; ++j) TeamTourScore(j, t);
    }
    SumAnswers();
    SumRatings();
    RankPlayers();
    std::vector<int> byPlace;
    for (int i = 1; i <= Nplayers; ++i) byPlace.push_back(i);
    // Stable, so players with equal Place keep the order of their numbers.
    std::stable_sort(byPlace.begin(), byPlace.end(),
                     [](int a, int b) { return Players[a].Place < Players[b].Place; });
    QJsonArray rows;
    for (int i : byPlace) {
        const TPlayer& player = Players[i];
        rows.append(QJsonObject{
            {"place", player.Place}, {"name", Name(i)}, {"sum", player.Sum}, {"r", player.R}});
    }
    return rows;
}

}  // namespace

QByteArray RoomDataJson() {
    const QJsonObject data{{"tour", ToursBuilt},
                           {"tours", Ntour},
                           {"teams", LineUps(ToursBuilt)},
                           {"standings", Standings()}};
    return QJsonDocument(data).toJson(QJsonDocument::Compact);
}
