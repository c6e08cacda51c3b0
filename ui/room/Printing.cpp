// SPDX-License-Identifier: GPL-3.0-or-later
#include "Printing.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

#include "LineupFit.h"
#include "PrintSheet.h"
#include "RoomData.h"
#include "TourData.h"

namespace {

// Lays out and paints two sheets for a tour: blocks of team line-ups, and a list of names with
// team numbers. For each, the data is read first, a layout function places everything at a given
// type size, LargestWithFewestPages picks the size, and only then does a painter begin. The placed
// items hold indexes into the data and positions in device pixels, so painting must use the same
// lists, device and fonts as the layout. The PDF functions hand a page setup and a paint function
// to PrintToPdf.
constexpr double MaxLineupPoints = 24, MaxNamesPoints = 16, PointStep = 0.5;
constexpr double TeamNumberScale = 1.8;  // the by-name sheet's team numbers, to the names' size

// The printable area below the heading.
QRect SheetArea(const QPagedPaintDevice& device) {
    const int top = SheetHeadingHeight(device) + Pixels(device, 4);
    return QRect(0, top, device.width(), device.height() - top);
}

// The largest size from `largest` down to MinPrintPoints that needs no more pages than the
// smallest does: one page when any size fits one.
template <typename Layout>
auto LargestWithFewestPages(double largest, const Layout& layout) {
    // The page count at the smallest size is the target: if it is 2 and the largest size takes 3,
    // sizes go down by half a point until one takes 2.
    const int fewest = static_cast<int>(layout(MinPrintPoints).Pages.size());
    for (double points = largest; points > MinPrintPoints; points -= PointStep) {
        auto sheet = layout(points);
        if (static_cast<int>(sheet.Pages.size()) <= fewest) return sheet;
    }
    // The first layout was kept only as a page count, so the smallest size is laid out again.
    return layout(MinPrintPoints);
}

// ---- line-ups ----

struct TPlacedBlock {
    int Team = 0;  // index into the tour's teams
    QPoint At;
};

// ColumnWidth is shared by all columns and LineHeight by captions and names, so a block's height
// is a count of lines.
struct TLineupSheet {
    double Points = 0;
    int ColumnWidth = 0, LineHeight = 0;
    QList<QList<QStringList>> Names;  // [team][player]: the lines of a name
    QList<QList<TPlacedBlock>> Pages;
};

TLineupSheet LayOutLineups(const QPagedPaintDevice& device, const QList<TTeamLineup>& teams,
                           int seats, double points) {
    TLineupSheet sheet;
    sheet.Points = points;
    const QRect area = SheetArea(device);
    const QFontMetrics names(PrintFont(device, points), &device);
    const QFontMetrics captions(PrintFont(device, points, true), &device);
    const int gap = Pixels(device, points), blockGap = Pixels(device, points * 0.6);
    sheet.LineHeight = std::max(names.height(), captions.height());
    int widest = 1;
    for (const TTeamLineup& team : teams) {
        widest = std::max(widest, captions.horizontalAdvance(TeamCaption(team.Team)));
        for (const QString& name : team.Names)
            widest = std::max(widest, names.horizontalAdvance(name));
    }
    // At least 1, as std::clamp needs an upper bound no lower than its lower one even when there
    // are no teams.
    const int count = std::max<int>(teams.size(), 1);
    // One gap is added because the last column has none after it: an area of 1000 with texts of
    // 230 and gaps of 20 gives 1020 / 250 = 4 columns, and the 940 left without gaps make each 235
    // wide. A name wider than the area gives 0, raised to one column, and is wrapped.
    const int columns = std::clamp((area.width() + gap) / (widest + gap), 1, count);
    sheet.ColumnWidth = (area.width() - (columns - 1) * gap) / columns;

    QList<int> heights;
    for (const TTeamLineup& team : teams) {
        QList<QStringList> lines;
        int used = 0;
        for (const QString& name : team.Names) {
            lines << WrapText(names, name, sheet.ColumnWidth);
            used += lines.last().size();
        }
        sheet.Names << lines;
        // One line for the caption, then room for every seat even if fewer players are listed;
        // wrapped names can take more. With 6 seats and 5 names, one of them in two lines, the
        // block is 7 lines high.
        heights << (1 + std::max(used, seats)) * sheet.LineHeight;
    }
    // Rows of blocks, each row on one page; a row that does not fit starts the next page.
    sheet.Pages.append(QList<TPlacedBlock>());
    int y = 0;
    for (int first = 0; first < teams.size(); first += columns) {
        const int last = std::min<int>(first + columns, teams.size());
        // The tallest block sets the height of its row. The range is never empty, since first is
        // below the number of teams.
        const int rowHeight = *std::max_element(heights.begin() + first, heights.begin() + last);
        // No gap is counted below the row, so it may end at the very bottom of the page. A first
        // row taller than the page is placed all the same, so no empty page comes before it.
        if (y > 0 && y + rowHeight > area.height()) {
            sheet.Pages.append(QList<TPlacedBlock>());
            y = 0;
        }
        for (int index = first; index < last; ++index) {
            const int x = area.left() + (index - first) * (sheet.ColumnWidth + gap);
            sheet.Pages.last().append(TPlacedBlock{index, QPoint(x, area.top() + y)});
        }
        y += rowHeight + blockGap;
    }
    return sheet;
}

// ---- the players by name ----

struct TPlacedName {
    int Entry = 0;
    QPoint At;
};

struct TNamesSheet {
    double Points = 0;
    int NameWidth = 0, NumberWidth = 0, Gap = 0;
    QList<QStringList> Lines;  // [entry]: the lines of the name
    QList<int> Heights;        // [entry]
    QList<QList<TPlacedName>> Pages;
};

TNamesSheet LayOutNames(const QPagedPaintDevice& device, const QList<TNameTeam>& entries,
                        double points) {
    TNamesSheet sheet;
    sheet.Points = points;
    const QRect area = SheetArea(device);
    const QFontMetrics names(PrintFont(device, points), &device);
    const QFontMetrics numbers(PrintFont(device, points * TeamNumberScale, true), &device);
    sheet.Gap = Pixels(device, points);
    const int columnGap = 2 * sheet.Gap;
    sheet.NumberWidth = numbers.horizontalAdvance("88");
    int widest = 1;
    for (const TNameTeam& entry : entries)
        widest = std::max(widest, names.horizontalAdvance(entry.Name));
    const int columnWidth =
        std::min(widest + sheet.Gap + sheet.NumberWidth, static_cast<int>(area.width()));
    const int columns = std::max((area.width() + columnGap) / (columnWidth + columnGap), 1);
    // The width left over is shared out among the columns and goes to the names; the number's
    // width stays as measured.
    const int width = (area.width() - (columns - 1) * columnGap) / columns;
    sheet.NameWidth = width - sheet.Gap - sheet.NumberWidth;

    // Down each column, then across, then on to the next page.
    sheet.Pages.append(QList<TPlacedName>());
    int column = 0, y = 0;
    for (int index = 0; index < entries.size(); ++index) {
        sheet.Lines << WrapText(names, entries[index].Name, sheet.NameWidth);
        // Digits have no descenders, so nine tenths of the number font's line is taken as enough:
        // one name line of 40 beside a number line of 70 makes a row of 63.
        const int height =
            std::max<int>(sheet.Lines.last().size() * names.height(), numbers.height() * 9 / 10);
        sheet.Heights << height;
        // A full column starts the next, and a full last column a new page. At the top of a column
        // an entry is placed whatever its height.
        if (y > 0 && y + height > area.height()) {
            y = 0;
            if (++column == columns) {
                column = 0;
                sheet.Pages.append(QList<TPlacedName>());
            }
        }
        sheet.Pages.last().append(
            TPlacedName{index, QPoint(area.left() + column * (width + columnGap), area.top() + y)});
        y += height;
    }
    return sheet;
}

}  // namespace

void SetUpLineupsPage(QPagedPaintDevice& device) { SetUpPage(device, QPageLayout::Landscape); }

void SetUpNamesPage(QPagedPaintDevice& device) { SetUpPage(device, QPageLayout::Portrait); }

bool PaintLineups(QPagedPaintDevice& device, int tour) {
    const QList<TTeamLineup> teams = TourLineups(tour);
    const int seats = TourData::Ninte;
    const TLineupSheet sheet = LargestWithFewestPages(MaxLineupPoints, [&](double points) {
        return LayOutLineups(device, teams, seats, points);
    });
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const QRect page(0, 0, device.width(), device.height());
    const QFont nameFont = PrintFont(device, sheet.Points);
    const QFont captionFont = PrintFont(device, sheet.Points, true);
    const QPen thin(Qt::black, std::max(1, Pixels(device, 0.5)));
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    for (int p = 0; p < sheet.Pages.size(); ++p) {
        if (p > 0 && !device.newPage()) return false;
        DrawSheetHeading(painter, page, QStringLiteral("Тур %1").arg(tour), p, sheet.Pages.size());
        for (const TPlacedBlock& block : sheet.Pages[p]) {
            // y steps down one line before each name line, so the caption keeps the first line and
            // the rule falls between it and the names.
            int y = block.At.y();
            const int x = block.At.x(), width = sheet.ColumnWidth;
            painter.setFont(captionFont);
            painter.drawText(QRect(x, y, width, sheet.LineHeight), flags,
                             TeamCaption(teams[block.Team].Team));
            painter.setPen(thin);
            painter.drawLine(x, y + sheet.LineHeight, x + width, y + sheet.LineHeight);
            painter.setFont(nameFont);
            for (const QStringList& lines : sheet.Names[block.Team]) {
                for (const QString& line : lines) {
                    y += sheet.LineHeight;
                    painter.drawText(QRect(x, y, width, sheet.LineHeight), flags, line);
                }
            }
        }
    }
    return painter.end();
}

bool PaintNames(QPagedPaintDevice& device, int tour) {
    const QList<TNameTeam> entries = TourNamesInOrder(tour);
    const TNamesSheet sheet = LargestWithFewestPages(
        MaxNamesPoints, [&](double points) { return LayOutNames(device, entries, points); });
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const QRect page(0, 0, device.width(), device.height());
    const QFont nameFont = PrintFont(device, sheet.Points);
    const QFont numberFont = PrintFont(device, sheet.Points * TeamNumberScale, true);
    // The same font as in LayOutNames, so the line heights match those the row heights were made
    // from.
    const QFontMetrics names(nameFont, &device);
    // A dotted leader takes the eye from a name to its team.
    const QPen leader(QColor(150, 150, 150), std::max(1, Pixels(device, 0.6)), Qt::DotLine);
    const QString title = QStringLiteral("Список игроков по алфавиту, тур %1").arg(tour);
    for (int p = 0; p < sheet.Pages.size(); ++p) {
        if (p > 0 && !device.newPage()) return false;
        DrawSheetHeading(painter, page, title, p, sheet.Pages.size());
        for (const TPlacedName& placed : sheet.Pages[p]) {
            const QStringList& lines = sheet.Lines[placed.Entry];
            const int height = sheet.Heights[placed.Entry];
            const int x = placed.At.x(), top = placed.At.y();
            // Centres the name's lines in the row, which the larger number may have made taller:
            // one line of 40 in a row of 63 starts 11 pixels down.
            const int lineTop = top + (height - lines.size() * names.height()) / 2;
            painter.setPen(Qt::black);
            painter.setFont(nameFont);
            for (int k = 0; k < lines.size(); ++k)
                painter.drawText(
                    QRect(x, lineTop + k * names.height(), sheet.NameWidth, names.height()),
                    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, lines[k]);
            const int numberX = x + sheet.NameWidth + sheet.Gap;
            const int baseline = lineTop + (lines.size() - 1) * names.height() + names.ascent();
            // The leader runs from half a gap after the last line to half a gap before the number.
            // With NameWidth 300, Gap 20 and x 0 the number is at 320: a last line of 250 gets
            // dots from 260 to 310, while one of 300 would start at 310 and gets none.
            const int lineEnd = x + names.horizontalAdvance(lines.last()) + sheet.Gap / 2;
            if (lineEnd < numberX - sheet.Gap / 2) {
                painter.setPen(leader);
                painter.drawLine(lineEnd, baseline, numberX - sheet.Gap / 2, baseline);
            }
            painter.setPen(Qt::black);
            painter.setFont(numberFont);
            painter.drawText(QRect(numberX, top, sheet.NumberWidth, height),
                             Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                             QString::number(entries[placed.Entry].Team));
        }
    }
    return painter.end();
}

bool PrintLineupsToPdf(int tour, const QString& fileName) {
    return PrintToPdf(fileName, SetUpLineupsPage,
                      [tour](QPagedPaintDevice& device) { return PaintLineups(device, tour); });
}

bool PrintNamesToPdf(int tour, const QString& fileName) {
    return PrintToPdf(fileName, SetUpNamesPage,
                      [tour](QPagedPaintDevice& device) { return PaintNames(device, tour); });
}
