// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineupFit.h"

#include <QFontMetrics>
#include <algorithm>

namespace {

QFontMetrics Metrics(const QFont& font, QPaintDevice* device) {
    return device ? QFontMetrics(font, device) : QFontMetrics(font);
}

// The shape at one pixel size: the most columns the widest text allows, and the rows they need.
TLineupFit ShapeAt(const QFont& base, int pixels, QSize area, const QList<TTeamLineup>& teams,
                   int lines, QPaintDevice* device) {
    QFont font = base;
    font.setPixelSize(pixels);
    const QFontMetrics names = Metrics(font, device);
    const QFontMetrics captions = Metrics(CaptionFont(font), device);
    int widest = 0;
    for (const TTeamLineup& team : teams) {
        widest = std::max(widest, captions.horizontalAdvance(TeamCaption(team.Team)));
        for (const QString& name : team.Names)
            widest = std::max(widest, names.horizontalAdvance(name));
    }
    // A pixel or two more than measured: the layout rounds the columns' widths.
    widest += std::max(2, pixels / 8);

    TLineupFit fit;
    fit.PixelSize = pixels;
    fit.LineHeight = std::max(names.height(), captions.height());
    fit.ColumnGap = pixels;
    fit.BlockGap = fit.LineHeight / 2;
    const int count = std::max<int>(teams.size(), 1);
    // Columns of width w with gaps g fill the width W when C*w + (C-1)*g <= W.
    fit.Columns = std::clamp((area.width() + fit.ColumnGap) / (widest + fit.ColumnGap), 1, count);
    fit.Rows = (count + fit.Columns - 1) / fit.Columns;
    fit.ColumnWidth = (area.width() - (fit.Columns - 1) * fit.ColumnGap) / fit.Columns;
    const int height = fit.Rows * lines * fit.LineHeight + (fit.Rows - 1) * fit.BlockGap;
    fit.Whole = fit.ColumnWidth >= widest && height <= area.height();
    return fit;
}

}  // namespace

QString TeamCaption(int team) { return QStringLiteral("Команда %1").arg(team); }

QFont CaptionFont(QFont font) {
    font.setBold(true);
    return font;
}

TLineupFit FitLineups(const QFont& font, QSize area, const QList<TTeamLineup>& teams, int lines,
                      int minPixels, int maxPixels, QPaintDevice* device) {
    // Larger type never fits where smaller does not: the largest fitting size is found by halving.
    int low = minPixels, high = maxPixels;
    TLineupFit best = ShapeAt(font, minPixels, area, teams, lines, device);
    if (!best.Whole) return best;
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        TLineupFit fit = ShapeAt(font, middle, area, teams, lines, device);
        if (fit.Whole) {
            low = middle;
            best = fit;
        } else {
            high = middle - 1;
        }
    }
    return best;
}
