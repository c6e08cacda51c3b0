// SPDX-License-Identifier: GPL-3.0-or-later
// The standings sheet: blocks of the table side by side, as many as the page's width holds.
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

#include "PrintSheet.h"
#include "Printing.h"
#include "RoomData.h"
#include "TourData.h"

namespace {

// Measures the standings at a type size, breaks them into blocks and pages, and paints the result.
// LayOut does one size; LayOutStandings tries sizes from the largest down and keeps the first that
// takes no more pages than the smallest. SetUpStandingsPage compares the page counts of both
// orientations, and PaintStandings lays out again on the device as it then is, so a page changed
// in between is honoured. Painting uses the widths and heights stored in TStandingsSheet, so both
// steps must keep the same fonts and column order.
constexpr double MaxStandingsPoints = 11, PointStep = 0.5;

struct TPlacedRow {
    int Row = -1;  // -1: the columns' header
    QPoint At;
};

// The measures are in pixels of the device they were taken on, so a sheet is valid only for that
// device and page. Names is indexed by the row in the standings, not by the place on a page.
struct TStandingsSheet {
    double Points = 0;
    QList<int> Widths;  // of the columns
    int Gap = 0, TableWidth = 0, LineHeight = 0, Padding = 0;
    QList<QStringList> Names;  // [row]: the lines of the name
    QList<QList<TPlacedRow>> Pages;
};

QStringList Headers(int tours) {
    QStringList headers{"Место", "Игрок", "Sum", "R"};
    for (int t = 1; t <= tours; ++t) headers << QStringLiteral("Т%1").arg(t);
    return headers;
}

TStandingsSheet LayOut(const QPaintDevice& device, const QList<TStandingRow>& rows, int tours,
                       double points) {
    TStandingsSheet sheet;
    sheet.Points = points;
    const int top = SheetHeadingHeight(device) + Pixels(device, 4);
    const QRect area(0, top, device.width(), device.height() - top);
    const QFontMetrics bold(PrintFont(device, points, true), &device);
    const QFontMetrics plain(PrintFont(device, points), &device);
    sheet.Gap = plain.horizontalAdvance("  ");
    for (const QString& header : Headers(tours)) sheet.Widths << bold.horizontalAdvance(header) + 1;
    // The figures are not measured, unlike the places and names: room is kept for three digits in
    // the sum, five in R and two in a tour.
    sheet.Widths[2] = std::max(sheet.Widths[2], plain.horizontalAdvance("888"));
    sheet.Widths[3] = std::max(sheet.Widths[3], plain.horizontalAdvance("88888"));
    for (int c = 4; c < sheet.Widths.size(); ++c)
        sheet.Widths[c] = std::max(sheet.Widths[c], plain.horizontalAdvance("88"));
    for (const TStandingRow& row : rows) {
        sheet.Widths[0] = std::max(sheet.Widths[0], plain.horizontalAdvance(row.Places));
        sheet.Widths[1] = std::max(sheet.Widths[1], plain.horizontalAdvance(row.Name));
    }
    int others = sheet.Gap * (sheet.Widths.size() - 1);
    for (int c = 0; c < sheet.Widths.size(); ++c)
        if (c != 1) others += sheet.Widths[c];
    // A name too long for the page's width goes on over more lines.
    sheet.Widths[1] = std::clamp(sheet.Widths[1] + 2 * sheet.Gap, bold.horizontalAdvance("Игрок"),
                                 std::max(area.width() - others, bold.horizontalAdvance("Игрок")));
    sheet.TableWidth = others + sheet.Widths[1];
    const int blockGap = 3 * sheet.Gap;
    // The last block needs no gap after it, so one gap is added to the width: 1000 wide with
    // tables of 300 and gaps of 30 gives 1030 / 330 = 3 blocks, which take 960. A table wider than
    // the page still gets one block.
    const int blocks = std::max((area.width() + blockGap) / (sheet.TableWidth + blockGap), 1);
    sheet.LineHeight = plain.height();
    sheet.Padding = plain.height() / 5;

    sheet.Pages.append(QList<TPlacedRow>());
    int block = 0, y = 0;
    const int headerHeight = sheet.LineHeight + sheet.Padding;
    auto at = [&] {
        return QPoint(area.left() + block * (sheet.TableWidth + blockGap), area.top() + y);
    };
    for (int r = 0; r < rows.size(); ++r) {
        sheet.Names << WrapText(plain, rows[r].Name, sheet.Widths[1]);
        const int height = sheet.Names.last().size() * sheet.LineHeight + sheet.Padding;
        // y is 0 only at the top of a block, so a first row too tall for the block is placed there
        // instead of leaving an empty block behind.
        if (y > 0 && y + height > area.height()) {
            y = 0;
            if (++block == blocks) {
                block = 0;
                sheet.Pages.append(QList<TPlacedRow>());
            }
        }
        if (y == 0) {  // every block has the columns' header
            sheet.Pages.last().append(TPlacedRow{-1, at()});
            y += headerHeight;
        }
        sheet.Pages.last().append(TPlacedRow{r, at()});
        y += height;
    }
    // With no players the sheet still shows its columns' header on one page.
    if (rows.isEmpty()) sheet.Pages.last().append(TPlacedRow{-1, at()});
    return sheet;
}

TStandingsSheet LayOutStandings(const QPaintDevice& device, const QList<TStandingRow>& rows) {
    const int fewest = LayOut(device, rows, TourData::ToursBuilt, MinPrintPoints).Pages.size();
    // Halves are exact in binary, so the steps reach 9.5 and stop at MinPrintPoints without drift.
    for (double points = MaxStandingsPoints; points > MinPrintPoints; points -= PointStep) {
        TStandingsSheet sheet = LayOut(device, rows, TourData::ToursBuilt, points);
        if (sheet.Pages.size() <= fewest) return sheet;
    }
    return LayOut(device, rows, TourData::ToursBuilt, MinPrintPoints);
}

}  // namespace

void SetUpStandingsPage(QPagedPaintDevice& device) {
    // Whichever way round takes fewer sheets; down the sheet when it is all the same.
    const QList<TStandingRow> rows = CurrentStandings();
    SetUpPage(device, QPageLayout::Landscape);
    // Landscape is measured first, so the portrait page is already in place when the counts are
    // equal.
    const int across = LayOutStandings(device, rows).Pages.size();
    SetUpPage(device, QPageLayout::Portrait);
    if (LayOutStandings(device, rows).Pages.size() > across)
        SetUpPage(device, QPageLayout::Landscape);
}

bool PaintStandings(QPagedPaintDevice& device) {
    const QList<TStandingRow> rows = CurrentStandings();
    const int tours = TourData::ToursBuilt;
    const TStandingsSheet sheet = LayOutStandings(device, rows);
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const QRect page(0, 0, device.width(), device.height());
    const QFont plainFont = PrintFont(device, sheet.Points);
    const QFont boldFont = PrintFont(device, sheet.Points, true);
    const QPen thin(Qt::black, std::max(1, Pixels(device, 0.5)));
    const QString title = tours > 0 ? QStringLiteral("Таблица после тура %1").arg(tours)
                                    : QStringLiteral("Участники турнира");
    const QStringList headers = Headers(tours);

    auto drawRow = [&](QPoint at, const QStringList& cells, const QStringList& nameLines) {
        int x = at.x();
        for (int c = 0; c < cells.size(); ++c) {
            const int align = (c == 1 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignTop;
            // The name's own cell is passed only to keep the columns in step; its wrapped lines
            // are drawn instead.
            const QStringList lines = c == 1 ? nameLines : QStringList{cells[c]};
            for (int k = 0; k < lines.size(); ++k)
                painter.drawText(QRect(x, at.y() + sheet.Padding / 2 + k * sheet.LineHeight,
                                       sheet.Widths[c], sheet.LineHeight),
                                 align | Qt::TextSingleLine, lines[k]);
            x += sheet.Widths[c] + sheet.Gap;
        }
    };
    for (int p = 0; p < sheet.Pages.size(); ++p) {
        // The device starts on its first page, so only the later ones ask for a new one.
        if (p > 0 && !device.newPage()) return false;
        DrawSheetHeading(painter, page, title, p, sheet.Pages.size());
        for (const TPlacedRow& placed : sheet.Pages[p]) {
            if (placed.Row < 0) {
                painter.setFont(boldFont);
                drawRow(placed.At, headers, {headers[1]});
                painter.setPen(thin);
                const int y = placed.At.y() + sheet.LineHeight + sheet.Padding - 1;
                painter.drawLine(placed.At.x(), y, placed.At.x() + sheet.TableWidth, y);
                continue;
            }
            const TStandingRow& row = rows[placed.Row];
            const QStringList& lines = sheet.Names[placed.Row];
            // The shade goes first, or it would cover the text. It follows the row's number in the
            // standings, so the pattern runs on from block to block.
            if (placed.Row % 2 == 1)  // every other row shaded, to follow a row across
                painter.fillRect(QRect(placed.At.x(), placed.At.y(), sheet.TableWidth,
                                       lines.size() * sheet.LineHeight + sheet.Padding),
                                 QColor(236, 236, 236));
            painter.setFont(plainFont);
            QStringList cells{row.Places, row.Name, QString::number(row.Sum),
                              QString::number(row.R)};
            // One cell per started tour, as in the headers, so each cell finds its width in
            // Widths.
            for (const int answered : row.TourAnswers) cells << QString::number(answered);
            drawRow(placed.At, cells, lines);
        }
    }
    return painter.end();
}

bool PrintStandingsToPdf(const QString& fileName) {
    return PrintToPdf(fileName, SetUpStandingsPage, PaintStandings);
}
