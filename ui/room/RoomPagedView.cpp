// SPDX-License-Identifier: GPL-3.0-or-later
#include "RoomPagedView.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "RoomStyle.h"

// Keeps a heading over a replaceable widget of blocks and turns pages on a timer. A resize calls
// the derived view's Arrange, which sets the heading with ArrangeHeading, gets its grid from
// NewBlocks, puts it in with PlaceBlocks and calls RunTimer once the page count is known. When the
// timer fires, NextPage needs only ShowPage. The timer runs while the view is visible and has more
// than one page.
TRoomPagedView::TRoomPagedView(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    auto* heading = new QHBoxLayout;
    Title = new QLabel(this);
    // A long title is cut at the edge rather than widening the view past the screen.
    Title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    PageLabel = new QLabel(this);
    SetRoomDim(PageLabel);
    heading->addWidget(Title, 1);
    heading->addWidget(PageLabel, 0, Qt::AlignRight | Qt::AlignBottom);
    layout->addLayout(heading);
    layout->addStretch(1);

    pageTimer.setInterval(interval);
    connect(&pageTimer, &QTimer::timeout, this, &TRoomPagedView::NextPage);
}

void TRoomPagedView::SetPageInterval(int milliseconds) {
    interval = std::max(milliseconds, 1);
    pageTimer.setInterval(RoundInterval(interval, PageCount()));
}

void TRoomPagedView::NextPage() {
    // PageCount() must not be 0 here; with a single page the remainder is 0 and the same page is
    // filled again.
    page = (page + 1) % PageCount();
    ShowPage();
}

void TRoomPagedView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Arrange();
}

void TRoomPagedView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Arrange may have run while the view was hidden, when RunTimer does not start the timer.
    RunTimer();
}

void TRoomPagedView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    pageTimer.stop();
}

void TRoomPagedView::RunTimer() {
    pageTimer.setInterval(RoundInterval(interval, PageCount()));
    if (isVisible() && PageCount() > 1) {
        if (!pageTimer.isActive()) pageTimer.start();
    } else {
        pageTimer.stop();
    }
}

QSize TRoomPagedView::ArrangeHeading(const QString& widestPage) {
    const int margin = RoomMargin(size());
    layout()->setContentsMargins(margin, margin / 2, margin, margin);
    const int readable = RoomReadablePixels(size());
    QFont titleFont = RoomFont(std::max(RoomTitlePixels(size()), readable));
    titleFont.setBold(true);
    Title->setFont(titleFont);
    PageLabel->setFont(RoomFont(readable));
    PageLabel->setMinimumWidth(QFontMetrics(PageLabel->font()).horizontalAdvance(widestPage));
    const int titleHeight = QFontMetrics(titleFont).height();
    Title->setFixedHeight(titleHeight);
    const int spacing = titleHeight / 3;
    static_cast<QVBoxLayout*>(layout())->setSpacing(spacing);
    // contentsRect() knows nothing of the layout's margins, so they come off here. A height of
    // 1080 with a margin of 40 and a title of 60 leaves 1080 - 20 - 40 - 60 - 40 = 920.
    return QSize(contentsRect().width() - 2 * margin,
                 contentsRect().height() - margin / 2 - margin - titleHeight - 2 * spacing);
}

QGridLayout* TRoomPagedView::NewBlocks(int columnGap) {
    DropBlocks();
    blocks = new QWidget(this);
    auto* grid = new QGridLayout(blocks);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(columnGap);
    grid->setVerticalSpacing(0);
    return grid;
}

void TRoomPagedView::PlaceBlocks() {
    // Index 1 lies between the heading and the stretch. The widget needs its own show(), being a
    // child added to a parent that may be visible already.
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, blocks);
    blocks->show();
}

void TRoomPagedView::DropBlocks() {
    // Takes the grid and the labels in it along, so views that keep pointers to labels clear their
    // lists around this call.
    delete blocks;
    blocks = nullptr;
}
