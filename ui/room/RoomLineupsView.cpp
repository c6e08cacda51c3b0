// SPDX-License-Identifier: GPL-3.0-or-later
#include "RoomLineupsView.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <algorithm>

#include "RoomStyle.h"

// Shows a tour's teams as blocks in a grid, each a caption over its names. ShowTour stores the
// data and calls Arrange, which measures the room, splits the teams into groups, one to a page,
// and goes on to ShowPage. ShowPage deletes the old labels and builds new ones for the current
// group, also when the timer turns the page. Laying out those labels can resize the view itself,
// so resizeEvent puts off its own Arrange while `building` is set.
TRoomLineupsView::TRoomLineupsView(QWidget* parent) : TRoomPagedView(parent) {}

void TRoomLineupsView::ShowTour(int newTour, const QList<TTeamLineup>& newTeams, int newSeats) {
    const bool same = newTour == tour && newSeats == seats && newTeams.size() == teams.size() &&
                      std::equal(newTeams.begin(), newTeams.end(), teams.begin(),
                                 [](const TTeamLineup& a, const TTeamLineup& b) {
                                     return a.Team == b.Team && a.Names == b.Names;
                                 });
    // Unchanged data leaves the labels and the current page alone. Without blocks, as before the
    // first build or with no teams, it arranges anyway.
    if (same && Blocks()) return;
    if (newTour != tour) page = 0;  // a new draw starts with team 1
    tour = newTour;
    teams = newTeams;
    seats = newSeats;
    Arrange();
}

void TRoomLineupsView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);  // not the paged view's: it would arrange while building
    if (!building) {
        Arrange();
    } else if (!rearrange) {
        // Resized by the layout of the blocks being built: once that is done.
        rearrange = true;
        // One call is queued however many resizes come during the build. It runs from the event
        // loop, after ShowPage has returned; called directly, Arrange would delete the blocks
        // still being filled.
        QMetaObject::invokeMethod(
            this,
            [this] {
                rearrange = false;
                Arrange();
            },
            Qt::QueuedConnection);
    }
}

void TRoomLineupsView::Arrange() {
    room = ArrangeHeading(QStringLiteral("команды 88–88 из 88"));

    // As many teams to a group as fit at the readable size, the groups about equal.
    groups.clear();
    const int readable = RoomReadablePixels(size());
    const int lines = seats + 1;
    const TLineupFit all = FitLineups(RoomFont(0), room, teams, lines, readable, RoomMaxPixels);
    if (all.Whole || teams.size() <= 1) {
        if (!teams.isEmpty()) groups.append(teams);
    } else {
        // n blocks need n - 1 gaps between them, so one gap is added to the height before
        // dividing. With 7 lines of 40, a gap of 20 and a height of 900: 920 / 300 = 3 rows, which
        // take 880.
        const int rows =
            std::max((room.height() + all.BlockGap) / (lines * all.LineHeight + all.BlockGap), 1);
        const int most = std::max(all.Columns * rows, 1);
        // Rounded up twice: 25 teams with at most 12 to a group make 3 groups of 9, 9 and 7, not
        // 12, 12 and 1.
        const int count = (teams.size() + most - 1) / most;
        const int each = (teams.size() + count - 1) / count;
        for (int first = 0; first < teams.size(); first += each)
            groups.append(teams.mid(first, each));
    }
    // A larger window may need fewer groups than the page number reached.
    page = std::min(page, PageCount() - 1);
    ShowPage();
    RunTimer();
}

void TRoomLineupsView::ShowPage() {
    const QScopedValueRollback<bool> guard(building, true);
    Title->setText(tour >= 1 ? QStringLiteral("Тур %1").arg(tour)
                             : QStringLiteral("Составы появятся после жеребьёвки"));
    DropBlocks();
    // The labels went with the old blocks, so the pointers to them must go too.
    nameLabels.clear();
    captionLabels.clear();
    PageLabel->clear();
    if (groups.isEmpty()) return;
    const QList<TTeamLineup>& shown = groups[page];
    if (groups.size() > 1)
        PageLabel->setText(QStringLiteral("команды %1–%2 из %3")
                               .arg(shown.first().Team)
                               .arg(shown.last().Team)
                               .arg(teams.size()));

    // Fitted again for this group alone: fewer teams may allow larger type than the whole list
    // did.
    fit =
        FitLineups(RoomFont(0), room, shown, seats + 1, RoomReadablePixels(size()), RoomMaxPixels);
    const QFont nameFont = RoomFont(fit.PixelSize);
    const QFont captionFont = CaptionFont(nameFont);
    const QFontMetrics nameMetrics(nameFont);

    QGridLayout* grid = NewBlocks(fit.ColumnGap);
    for (int c = 0; c < fit.Columns; ++c) grid->setColumnStretch(c, 1);
    auto addLabel = [&](const QString& text, const QFont& font, int row, int column) {
        auto* label = new QLabel(Blocks());
        label->setTextFormat(Qt::PlainText);  // a name is never markup
        label->setText(text);
        label->setFont(font);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        label->setFixedHeight(fit.LineHeight);
        grid->addWidget(label, row, column);
        return label;
    };
    // With 6 seats a block is 7 rows and its gap the eighth, so the second row of blocks starts at
    // grid row 8.
    const int linesPerBlock = seats + 1;
    for (int index = 0; index < shown.size(); ++index) {
        const int blockRow = index / fit.Columns, column = index % fit.Columns;
        // Each block row is followed by a gap row.
        const int top = blockRow * (linesPerBlock + 1);
        QLabel* caption = addLabel(TeamCaption(shown[index].Team), captionFont, top, column);
        SetRoomAccent(caption);
        captionLabels.append(caption);
        for (int s = 0; s < shown[index].Names.size(); ++s) {
            QString name = shown[index].Names[s];
            // Only a name too long for the smallest type is shortened, visibly.
            if (!fit.Whole) name = nameMetrics.elidedText(name, Qt::ElideRight, fit.ColumnWidth);
            nameLabels.append(addLabel(name, nameFont, top + 1 + s, column));
        }
        for (int s = shown[index].Names.size(); s < seats; ++s)
            grid->setRowMinimumHeight(top + 1 + s, fit.LineHeight);
        if (blockRow + 1 < fit.Rows) grid->setRowMinimumHeight(top + linesPerBlock, fit.BlockGap);
    }
    PlaceBlocks();
    layout()->activate();
}
