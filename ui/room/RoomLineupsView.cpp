// SPDX-License-Identifier: GPL-3.0-or-later
#include "RoomLineupsView.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QVBoxLayout>
#include <algorithm>

#include "RoomStyle.h"

TRoomLineupsView::TRoomLineupsView(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    auto* heading = new QHBoxLayout;
    Title = new QLabel(this);
    Title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    PageLabel = new QLabel(this);
    SetRoomDim(PageLabel);
    heading->addWidget(Title, 1);
    heading->addWidget(PageLabel, 0, Qt::AlignRight | Qt::AlignBottom);
    layout->addLayout(heading);
    layout->addStretch(1);
    connect(&pageTimer, &QTimer::timeout, this, &TRoomLineupsView::NextPage);
}

void TRoomLineupsView::ShowTour(int newTour, const QList<TTeamLineup>& newTeams, int newSeats) {
    const bool same = newTour == tour && newSeats == seats && newTeams.size() == teams.size() &&
                      std::equal(newTeams.begin(), newTeams.end(), teams.begin(),
                                 [](const TTeamLineup& a, const TTeamLineup& b) {
                                     return a.Team == b.Team && a.Names == b.Names;
                                 });
    if (same && blocks) return;
    if (newTour != tour) page = 0;  // a new draw starts with team 1
    tour = newTour;
    teams = newTeams;
    seats = newSeats;
    Arrange();
}

void TRoomLineupsView::SetPageInterval(int milliseconds) {
    interval = std::max(milliseconds, 1);
    pageTimer.setInterval(RoundInterval(interval, PageCount()));
}

void TRoomLineupsView::NextPage() {
    page = (page + 1) % PageCount();
    Build();
}

void TRoomLineupsView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!building) {
        Arrange();
    } else if (!rearrange) {
        // Resized by the layout of the blocks being built: once that is done.
        rearrange = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                rearrange = false;
                Arrange();
            },
            Qt::QueuedConnection);
    }
}

void TRoomLineupsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    RunTimer();
}

void TRoomLineupsView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    pageTimer.stop();
}

void TRoomLineupsView::RunTimer() {
    pageTimer.setInterval(RoundInterval(interval, PageCount()));
    if (isVisible() && PageCount() > 1) {
        if (!pageTimer.isActive()) pageTimer.start();
    } else {
        pageTimer.stop();
    }
}

void TRoomLineupsView::Arrange() {
    const QRect area = contentsRect();
    const int margin = RoomMargin(size());
    layout()->setContentsMargins(margin, margin / 2, margin, margin);

    QFont titleFont = RoomFont(std::max(RoomTitlePixels(size()), RoomReadablePixels(size())));
    titleFont.setBold(true);
    Title->setFont(titleFont);
    PageLabel->setFont(RoomFont(RoomReadablePixels(size())));
    PageLabel->setMinimumWidth(
        QFontMetrics(PageLabel->font()).horizontalAdvance("команды 88–88 из 88"));
    const int titleHeight = QFontMetrics(titleFont).height();
    Title->setFixedHeight(titleHeight);
    const int spacing = titleHeight / 3;
    static_cast<QVBoxLayout*>(layout())->setSpacing(spacing);
    room = QSize(area.width() - 2 * margin,
                 area.height() - margin / 2 - margin - titleHeight - 2 * spacing);

    // As many teams to a group as fit at the readable size, the groups about equal.
    groups.clear();
    const int readable = RoomReadablePixels(size());
    const int lines = seats + 1;
    const TLineupFit all = FitLineups(RoomFont(0), room, teams, lines, readable, RoomMaxPixels);
    if (all.Whole || teams.size() <= 1) {
        if (!teams.isEmpty()) groups.append(teams);
    } else {
        const int rows =
            std::max((room.height() + all.BlockGap) / (lines * all.LineHeight + all.BlockGap), 1);
        const int most = std::max(all.Columns * rows, 1);
        const int count = (teams.size() + most - 1) / most;
        const int each = (teams.size() + count - 1) / count;
        for (int first = 0; first < teams.size(); first += each)
            groups.append(teams.mid(first, each));
    }
    page = std::min(page, PageCount() - 1);
    Build();
    RunTimer();
}

void TRoomLineupsView::Build() {
    const QScopedValueRollback<bool> guard(building, true);
    Title->setText(tour >= 1 ? QStringLiteral("Тур %1").arg(tour)
                             : QStringLiteral("Составы появятся после жеребьёвки"));
    delete blocks;
    blocks = nullptr;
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

    fit =
        FitLineups(RoomFont(0), room, shown, seats + 1, RoomReadablePixels(size()), RoomMaxPixels);
    const QFont nameFont = RoomFont(fit.PixelSize);
    const QFont captionFont = CaptionFont(nameFont);
    const QFontMetrics nameMetrics(nameFont);

    blocks = new QWidget(this);
    auto* grid = new QGridLayout(blocks);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(fit.ColumnGap);
    grid->setVerticalSpacing(0);
    for (int c = 0; c < fit.Columns; ++c) grid->setColumnStretch(c, 1);
    auto addLabel = [&](const QString& text, const QFont& font, int row, int column) {
        auto* label = new QLabel(blocks);
        label->setTextFormat(Qt::PlainText);  // a name is never markup
        label->setText(text);
        label->setFont(font);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        label->setFixedHeight(fit.LineHeight);
        grid->addWidget(label, row, column);
        return label;
    };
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
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, blocks);
    blocks->show();
    layout()->activate();
}
