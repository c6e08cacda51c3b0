// SPDX-License-Identifier: GPL-3.0-or-later
#include "RoomNamesView.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <algorithm>

#include "LineupFit.h"
#include "RoomStyle.h"

namespace {
// Writes the names, in the order they are given, down the columns of a page with each team's
// number beside them. ShowNames passes new data to Arrange, which also runs on a resize: it
// searches for the type size, then builds the label pairs for one page. ShowPage only changes the
// texts of those labels, so turning a page creates no widgets.
constexpr int MaxPixels = 72;
constexpr double NumberScale = 1.25;  // the team's number, to the name's size
}  // namespace

TRoomNamesView::TRoomNamesView(QWidget* parent) : TRoomPagedView(parent) {}

void TRoomNamesView::ShowNames(int newTour, const QList<TNameTeam>& newEntries) {
    auto same = [](const TNameTeam& a, const TNameTeam& b) {
        return a.Name == b.Name && a.Team == b.Team;
    };
    if (Blocks() && newTour == tour && newEntries.size() == entries.size() &&
        std::equal(newEntries.begin(), newEntries.end(), entries.begin(), same))
        return;
    if (newTour != tour) page = 0;
    tour = newTour;
    entries = newEntries;
    Arrange();
}

int TRoomNamesView::PageCount() const {
    return std::max<int>((entries.size() + PerPage() - 1) / PerPage(), 1);
}

void TRoomNamesView::Arrange() {
    const int readable = RoomReadablePixels(size());
    const QSize room = ArrangeHeading(QStringLiteral("888–888 из 888"));
    const int width = room.width(), height = room.height();

    // The largest type, from the readable size up, that keeps the fewest pages.
    auto shape = [&](int pixels, int& perColumn, int& across, int& rowHeight, int& numberWidth) {
        // Measures one type size: fills in the grid it allows and returns how many pages the
        // entries then take.
        const QFontMetrics names(RoomFont(pixels));
        QFont numberFont = CaptionFont(RoomFont(pixels * NumberScale));
        const QFontMetrics numbers(numberFont);
        numberWidth = numbers.horizontalAdvance("88");
        int widest = 1;
        for (const TNameTeam& entry : entries)
            widest = std::max(widest, names.horizontalAdvance(entry.Name));
        widest += std::max(2, pixels / 8);
        rowHeight = std::max(names.height(), numbers.height());
        perColumn = std::max(height / rowHeight, 1);
        const int gap = pixels * 2;
        // n columns need n - 1 gaps: with a width of 1840, a gap of 80 and 500 for a name with its
        // number, 1920 / 580 gives 3 columns, which take 1660.
        across = std::clamp((width + gap) / (widest + pixels + numberWidth + gap), 1, 6);
        return (static_cast<int>(entries.size()) + perColumn * across - 1) /
               std::max(perColumn * across, 1);
    };
    int perColumn = 1, across = 1, rowHeight = 1, numberWidth = 1;
    const int fewest = std::max(shape(readable, perColumn, across, rowHeight, numberWidth), 1);
    int pixels = std::max(MaxPixels, readable);
    while (pixels > readable && shape(pixels, perColumn, across, rowHeight, numberWidth) > fewest)
        --pixels;
    // Measured once more: when the search runs down to the readable size, the values left over are
    // those of one pixel larger.
    shape(pixels, perColumn, across, rowHeight, numberWidth);
    rowsPerColumn = perColumn;
    // No more columns than the entries fill: 25 entries at 10 to a column take 3, even where 4
    // would fit, and the names get the spare width.
    columns = std::min<int>(across, std::max<int>((entries.size() + perColumn - 1) / perColumn, 1));
    // Only now do PerPage() and so PageCount() answer for the new grid.
    page = std::min(page, PageCount() - 1);

    nameLabels.clear();
    teamLabels.clear();
    QGridLayout* grid = NewBlocks(pixels);
    const QFont nameFont = RoomFont(pixels);
    const QFont numberFont = CaptionFont(RoomFont(pixels * NumberScale));
    for (int c = 0; c < columns; ++c) {
        // Three grid columns to each column of names: the name, the number and, except after the
        // last, a gap.
        grid->setColumnStretch(3 * c, 1);
        grid->setColumnMinimumWidth(3 * c + 1, numberWidth);
        if (c + 1 < columns) grid->setColumnMinimumWidth(3 * c + 2, pixels);
        for (int r = 0; r < rowsPerColumn; ++r) {
            auto* name = new QLabel(Blocks());
            name->setTextFormat(Qt::PlainText);  // a name is never markup
            name->setFont(nameFont);
            name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            name->setFixedHeight(rowHeight);
            auto* team = new QLabel(Blocks());
            team->setFont(numberFont);
            team->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            team->setFixedHeight(rowHeight);
            SetRoomAccent(team);
            grid->addWidget(name, r, 3 * c);
            grid->addWidget(team, r, 3 * c + 1);
            // Appended down each column in turn, so with 10 rows the label at index 12 is the
            // third in the second column and the list reads downwards.
            nameLabels << name;
            teamLabels << team;
        }
    }
    PlaceBlocks();
    ShowPage();
    layout()->activate();
    RunTimer();
}

void TRoomNamesView::ShowPage() {
    Title->setText(tour >= 1 ? QStringLiteral("Тур %1: игроки по алфавиту").arg(tour)
                             : QStringLiteral("Список появится после жеребьёвки"));
    const int first = page * PerPage();
    const int last = std::min<int>(first + PerPage(), entries.size());
    PageLabel->setText(
        PageCount() > 1 ? QStringLiteral("%1–%2 из %3").arg(first + 1).arg(last).arg(entries.size())
                        : QString());
    // On the last page the labels left over are emptied: with 210 entries at 60 to a page, the
    // fourth page fills the first 30 and clears the rest.
    for (int k = 0; k < nameLabels.size(); ++k) {
        const int index = first + k;
        if (index < last) {
            nameLabels[k]->setText(entries[index].Name);
            teamLabels[k]->setText(QString::number(entries[index].Team));
        } else {
            nameLabels[k]->clear();
            teamLabels[k]->clear();
        }
    }
}
