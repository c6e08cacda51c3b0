// SPDX-License-Identifier: GPL-3.0-or-later
#include "RoomStandingsView.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <algorithm>

#include "LineupFit.h"
#include "RoomStyle.h"

namespace {
// Draws the standings as a table in up to four blocks side by side, a header on each.
// ShowStandings rebuilds the grid through Arrange when the names differ, and otherwise has
// ShowPage write the new figures into the labels there are. Arrange settles the type and the
// column widths first, then the rows and the number of blocks, and keeps `nameWidth` for ShowPage
// to shorten names by. The four label lists share one index, a row of the page.
constexpr int MaxPixels = 64;
constexpr int MaxBlocks = 4;
constexpr int ColumnsPerBlock = 5;  // place, name, Sum, R and the gap to the next block
}  // namespace

TRoomStandingsView::TRoomStandingsView(QWidget* parent) : TRoomPagedView(parent) {}

void TRoomStandingsView::ShowStandings(const QList<TStandingRow>& newRows, int tours) {
    // The type is sized for the longest name: a new or renamed player sizes it again.
    auto names = [](const QList<TStandingRow>& list) {
        QStringList sorted;
        for (const TStandingRow& row : list) sorted << row.Name;
        sorted.sort();
        return sorted;
    };
    // Compared in sorted order: players who merely change places leave the longest name as it was,
    // and the labels can stay.
    const bool reshape = !Blocks() || names(newRows) != names(rows);
    rows = newRows;
    toursPlayed = tours;
    if (reshape) {
        Arrange();  // the longest name may have changed too
    } else {
        ShowPage();
    }
    RunTimer();
}

int TRoomStandingsView::PageCount() const {
    return std::max<int>((rows.size() + RowsPerPage() - 1) / RowsPerPage(), 1);
}

void TRoomStandingsView::Arrange() {
    const int readable = RoomReadablePixels(size());
    const QSize room = ArrangeHeading(QStringLiteral("888–888 из 888"));
    const int width = room.width(), height = room.height();

    // The type grows with the height, but shrinks (to no less than the readable size) until the
    // longest name fits a single block.
    int pixels = std::clamp(height / 28, readable, std::max(readable, MaxPixels));
    QFont font;
    int placeWidth = 0, sumWidth = 0, ratingWidth = 0, innerGap = 0, blockGap = 0, widest = 0;
    // Ends at the readable size at the latest, whether or not the name fits; the widths left over
    // are those of the chosen size.
    for (;; --pixels) {
        font = RoomFont(pixels);
        const QFontMetrics metrics(font);
        const QFontMetrics bold(CaptionFont(font));
        placeWidth = bold.horizontalAdvance("Место");
        for (const TStandingRow& row : rows)
            placeWidth = std::max(placeWidth, metrics.horizontalAdvance(row.Places));
        // The figures' columns as wide as their widest value: room for a second block.
        sumWidth = bold.horizontalAdvance("Sum");
        ratingWidth = bold.horizontalAdvance("R");
        for (const TStandingRow& row : rows) {
            sumWidth = std::max(sumWidth, metrics.horizontalAdvance(QString::number(row.Sum)));
            ratingWidth = std::max(ratingWidth, metrics.horizontalAdvance(QString::number(row.R)));
        }
        innerGap = pixels / 2;
        blockGap = pixels * 3 / 2;
        widest = bold.horizontalAdvance("Игрок");
        for (const TStandingRow& row : rows)
            widest = std::max(widest, metrics.horizontalAdvance(row.Name));
        widest += std::max(2, pixels / 8);
        if (pixels <= readable ||
            placeWidth + widest + sumWidth + ratingWidth + 3 * innerGap <= width)
            break;
    }
    const QFontMetrics metrics(font);
    const int rowHeight = metrics.height() + pixels / 10;
    const int numbers = placeWidth + sumWidth + ratingWidth + 3 * innerGap;
    // A height of 900 with rows of 50 gives 18 - 1 = 17 players to a block.
    rowsPerBlock = std::max(height / rowHeight - 1, 1);  // the header takes a row
    // One gap is added because n blocks have n - 1 between them: with a width of 1800, a gap of
    // 60, 250 for the figures and 500 for the name, 1860 / 810 gives 2 blocks.
    blockCount = std::clamp((width + blockGap) / (numbers + widest + blockGap), 1, MaxBlocks);
    const int needed = std::max<int>((rows.size() + rowsPerBlock - 1) / rowsPerBlock, 1);
    // Not more than the rows fill: 10 players at 17 to a block keep one block, and it takes the
    // whole width.
    blockCount = std::min(blockCount, needed);
    // The name gets what is left: (1800 - 60) / 2 - 250 = 620 with two blocks of the widths above.
    // In a single block at the readable size it can be less than the longest name.
    nameWidth = (width - (blockCount - 1) * blockGap) / blockCount - numbers;
    page = std::min(page, PageCount() - 1);

    placeLabels.clear();
    nameLabels.clear();
    sumLabels.clear();
    ratingLabels.clear();
    QGridLayout* grid = NewBlocks(innerGap);
    auto addLabel = [&](int row, int column, Qt::Alignment alignment, bool header) {
        auto* label = new QLabel(Blocks());
        label->setTextFormat(Qt::PlainText);  // a name is never markup
        label->setFont(header ? CaptionFont(font) : font);
        label->setAlignment(alignment | Qt::AlignVCenter);
        // The texts do not push the columns: the minimum widths and the stretch of the name column
        // decide them.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        label->setFixedHeight(rowHeight);
        if (header) SetRoomAccent(label);
        grid->addWidget(label, row, column);
        return label;
    };
    for (int b = 0; b < blockCount; ++b) {
        const int base = b * ColumnsPerBlock;
        grid->setColumnMinimumWidth(base, placeWidth);
        grid->setColumnStretch(base + 1, 1);
        grid->setColumnMinimumWidth(base + 2, sumWidth);
        grid->setColumnMinimumWidth(base + 3, ratingWidth);
        // The grid's own spacing stands on both sides of this column: with type of 40, 20 + 20 +
        // 20 makes the blockGap of 60.
        if (b + 1 < blockCount) grid->setColumnMinimumWidth(base + 4, blockGap - 2 * innerGap);
        addLabel(0, base, Qt::AlignRight, true)->setText("Место");
        addLabel(0, base + 1, Qt::AlignLeft, true)->setText("Игрок");
        addLabel(0, base + 2, Qt::AlignRight, true)->setText("Sum");
        addLabel(0, base + 3, Qt::AlignRight, true)->setText("R");
        for (int r = 1; r <= rowsPerBlock; ++r) {
            // All the rows of a block come before the next block, so the places run down and then
            // across.
            placeLabels.append(addLabel(r, base, Qt::AlignRight, false));
            nameLabels.append(addLabel(r, base + 1, Qt::AlignLeft, false));
            sumLabels.append(addLabel(r, base + 2, Qt::AlignRight, false));
            ratingLabels.append(addLabel(r, base + 3, Qt::AlignRight, false));
        }
    }
    PlaceBlocks();
    // The new labels are empty until this fills them.
    ShowPage();
    layout()->activate();
    RunTimer();
}

void TRoomStandingsView::ShowPage() {
    Title->setText(toursPlayed > 0 ? QStringLiteral("Таблица после тура %1").arg(toursPlayed)
                                   : QStringLiteral("Участники турнира"));
    const int first = page * RowsPerPage();
    const int last = std::min<int>(first + RowsPerPage(), rows.size());
    PageLabel->setText(PageCount() > 1
                           ? QStringLiteral("%1–%2 из %3").arg(first + 1).arg(last).arg(rows.size())
                           : QString());
    const QFontMetrics metrics(nameLabels.isEmpty() ? font() : nameLabels.first()->font());
    // Labels beyond the last player are emptied, or the previous page's rows would stay in them.
    for (int k = 0; k < nameLabels.size(); ++k) {
        const int index = first + k;
        if (index < last) {
            const TStandingRow& row = rows[index];
            placeLabels[k]->setText(row.Places);
            // Only a name too long for the smallest type is shortened, visibly.
            nameLabels[k]->setText(metrics.horizontalAdvance(row.Name) <= nameWidth
                                       ? row.Name
                                       : metrics.elidedText(row.Name, Qt::ElideRight, nameWidth));
            sumLabels[k]->setText(QString::number(row.Sum));
            ratingLabels[k]->setText(QString::number(row.R));
        } else {
            placeLabels[k]->clear();
            nameLabels[k]->clear();
            sumLabels[k]->clear();
            ratingLabels[k]->clear();
        }
    }
}
