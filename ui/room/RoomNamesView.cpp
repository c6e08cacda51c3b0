// SPDX-License-Identifier: GPL-3.0-or-later
#include "RoomNamesView.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "LineupFit.h"
#include "RoomStyle.h"

namespace {
constexpr int MaxPixels = 72;
constexpr double NumberScale = 1.25;  // the team's number, to the name's size
}  // namespace

TRoomNamesView::TRoomNamesView(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QHBoxLayout;
    Title = new QLabel(this);
    Title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    PageLabel = new QLabel(this);
    SetRoomDim(PageLabel);
    heading->addWidget(Title, 1);
    heading->addWidget(PageLabel, 0, Qt::AlignRight | Qt::AlignBottom);
    layout->addLayout(heading);
    layout->addStretch(1);
    connect(&pageTimer, &QTimer::timeout, this, &TRoomNamesView::NextPage);
}

void TRoomNamesView::ShowNames(int newTour, const QList<TNameTeam>& newEntries) {
    auto same = [](const TNameTeam& a, const TNameTeam& b) {
        return a.Name == b.Name && a.Team == b.Team;
    };
    if (blocks && newTour == tour && newEntries.size() == entries.size() &&
        std::equal(newEntries.begin(), newEntries.end(), entries.begin(), same))
        return;
    if (newTour != tour) page = 0;
    tour = newTour;
    entries = newEntries;
    Arrange();
}

void TRoomNamesView::SetPageInterval(int milliseconds) {
    interval = std::max(milliseconds, 1);
    pageTimer.setInterval(RoundInterval(interval, PageCount()));
}

int TRoomNamesView::PageCount() const {
    return std::max<int>((entries.size() + PerPage() - 1) / PerPage(), 1);
}

void TRoomNamesView::NextPage() {
    page = (page + 1) % PageCount();
    Fill();
}

void TRoomNamesView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Arrange();
}

void TRoomNamesView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    RunTimer();
}

void TRoomNamesView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    pageTimer.stop();
}

void TRoomNamesView::RunTimer() {
    pageTimer.setInterval(RoundInterval(interval, PageCount()));
    if (isVisible() && PageCount() > 1) {
        if (!pageTimer.isActive()) pageTimer.start();
    } else {
        pageTimer.stop();
    }
}

void TRoomNamesView::Arrange() {
    const int margin = RoomMargin(size());
    layout()->setContentsMargins(margin, margin / 2, margin, margin);
    const int readable = RoomReadablePixels(size());
    QFont titleFont = RoomFont(std::max(RoomTitlePixels(size()), readable));
    titleFont.setBold(true);
    Title->setFont(titleFont);
    PageLabel->setFont(RoomFont(readable));
    PageLabel->setMinimumWidth(QFontMetrics(PageLabel->font()).horizontalAdvance("888–888 из 888"));
    const int titleHeight = QFontMetrics(titleFont).height();
    Title->setFixedHeight(titleHeight);
    const int spacing = titleHeight / 3;
    static_cast<QVBoxLayout*>(layout())->setSpacing(spacing);
    const int width = contentsRect().width() - 2 * margin;
    const int height = contentsRect().height() - margin / 2 - margin - titleHeight - 2 * spacing;

    // The largest type, from the readable size up, that keeps the fewest pages.
    auto shape = [&](int pixels, int& perColumn, int& across, int& rowHeight, int& numberWidth) {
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
        across = std::clamp((width + gap) / (widest + pixels + numberWidth + gap), 1, 6);
        return (static_cast<int>(entries.size()) + perColumn * across - 1) /
               std::max(perColumn * across, 1);
    };
    int perColumn = 1, across = 1, rowHeight = 1, numberWidth = 1;
    const int fewest = std::max(shape(readable, perColumn, across, rowHeight, numberWidth), 1);
    int pixels = std::max(MaxPixels, readable);
    while (pixels > readable && shape(pixels, perColumn, across, rowHeight, numberWidth) > fewest)
        --pixels;
    shape(pixels, perColumn, across, rowHeight, numberWidth);
    rowsPerColumn = perColumn;
    columns = std::min<int>(across, std::max<int>((entries.size() + perColumn - 1) / perColumn, 1));
    page = std::min(page, PageCount() - 1);

    delete blocks;
    nameLabels.clear();
    teamLabels.clear();
    blocks = new QWidget(this);
    auto* grid = new QGridLayout(blocks);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(pixels);
    grid->setVerticalSpacing(0);
    const QFont nameFont = RoomFont(pixels);
    const QFont numberFont = CaptionFont(RoomFont(pixels * NumberScale));
    for (int c = 0; c < columns; ++c) {
        grid->setColumnStretch(3 * c, 1);
        grid->setColumnMinimumWidth(3 * c + 1, numberWidth);
        if (c + 1 < columns) grid->setColumnMinimumWidth(3 * c + 2, pixels);
        for (int r = 0; r < rowsPerColumn; ++r) {
            auto* name = new QLabel(blocks);
            name->setTextFormat(Qt::PlainText);  // a name is never markup
            name->setFont(nameFont);
            name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            name->setFixedHeight(rowHeight);
            auto* team = new QLabel(blocks);
            team->setFont(numberFont);
            team->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            team->setFixedHeight(rowHeight);
            SetRoomAccent(team);
            grid->addWidget(name, r, 3 * c);
            grid->addWidget(team, r, 3 * c + 1);
            nameLabels << name;
            teamLabels << team;
        }
    }
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, blocks);
    blocks->show();
    Fill();
    layout()->activate();
    RunTimer();
}

void TRoomNamesView::Fill() {
    Title->setText(tour >= 1 ? QStringLiteral("Тур %1: игроки по алфавиту").arg(tour)
                             : QStringLiteral("Список появится после жеребьёвки"));
    const int first = page * PerPage();
    const int last = std::min<int>(first + PerPage(), entries.size());
    PageLabel->setText(
        PageCount() > 1 ? QStringLiteral("%1–%2 из %3").arg(first + 1).arg(last).arg(entries.size())
                        : QString());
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
