// SPDX-License-Identifier: GPL-3.0-or-later
// What the players' web page shows, as UTF-8 JSON: the newest tour's line-ups and the standings.
#pragma once

#include <QByteArray>

// {"tour": n, "tours": total,
//  "teams": [{"team": j, "players": [name, ...]}, ...],             the newest tour, by team
//  "standings": [{"place": p, "places": "1–24", "name": name, "sum": s, "r": r}, ...]}  by place
//  ("places": the place shared with those equal in Sum and R)
// Brings the players' totals and places up to date first, as the results page does.
QByteArray PhonesPageJson();
