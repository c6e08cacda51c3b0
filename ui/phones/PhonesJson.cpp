// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhonesJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "RoomData.h"
#include "TourData.h"

// Copies the line-ups of the newest tour and the standings out of the core's tables into one JSON
// object, keeping the order in which the core returns the rows. The result is self-contained bytes
// that PhonesServer can keep between requests.
QByteArray PhonesPageJson() {
    using TourData::ToursBuilt;
    QJsonArray teams;
    for (const TTeamLineup& team : TourLineups(ToursBuilt))
        teams.append(
            QJsonObject{{"team", team.Team}, {"players", QJsonArray::fromStringList(team.Names)}});
    QJsonArray standings;
    for (const TStandingRow& row : CurrentStandings())
        standings.append(QJsonObject{{"place", row.Place},
                                     {"places", row.Places},
                                     {"name", row.Name},
                                     {"sum", row.Sum},
                                     {"r", row.R}});
    const QJsonObject data{{"tour", ToursBuilt},
                           {"tours", TourData::Ntour},
                           {"teams", teams},
                           {"standings", standings}};
    // PhonesServer compares these bytes with its last ones, so a value that varied by itself, such
    // as a time, would make every poll a full download.
    return QJsonDocument(data).toJson(QJsonDocument::Compact);
}
