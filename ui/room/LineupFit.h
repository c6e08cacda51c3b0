// SPDX-License-Identifier: GPL-3.0-or-later
// How the teams of a tour share an area, on the display and on paper: columns of team blocks (the
// team's caption over its players), with the largest font at which every text shows whole.
#pragma once

#include <QFont>
#include <QList>
#include <QSize>

#include "RoomData.h"

class QPaintDevice;

struct TLineupFit {
    int Columns = 1, Rows = 1;  // of team blocks
    int PixelSize = 0;          // of the font of names and captions
    int LineHeight = 0, ColumnGap = 0, BlockGap = 0;
    int ColumnWidth = 0;
    bool Whole = true;  // false: even the smallest font cuts a text, which must be elided
};

QString TeamCaption(int team);
// The font of a team's caption: the names' font, bold.
QFont CaptionFont(QFont font);

// The largest pixel size in minPixels..maxPixels at which the teams, each `lines` lines high
// (caption included), fit `area` with every caption and name whole, measured on `device` (the
// screen when null); minPixels when none does.
TLineupFit FitLineups(const QFont& font, QSize area, const QList<TTeamLineup>& teams, int lines,
                      int minPixels, int maxPixels, QPaintDevice* device = nullptr);
