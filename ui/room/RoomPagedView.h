// SPDX-License-Identifier: GPL-3.0-or-later
// What every view of the display shares: a title with the page figures beside it over a block of
// labels, and pages that turn by themselves while the view shows and there is more than one.
// A view says how many pages it has, fills the current one and builds its blocks for its size.
#pragma once

#include <QTimer>
#include <QWidget>

class QGridLayout;
class QLabel;

class TRoomPagedView : public QWidget {
    Q_OBJECT
public:
    void SetPageInterval(int milliseconds);
    int PageInterval() const { return interval; }
    int TurnInterval() const { return pageTimer.interval(); }  // shorter when a round is long
    void NextPage();                   // after the last page the first one again
    int Page() const { return page; }  // from 0
    virtual int PageCount() const = 0;

    QLabel* Title = nullptr;
    QLabel* PageLabel = nullptr;  // the shown part of the whole, empty when one page holds it all

protected:
    explicit TRoomPagedView(QWidget* parent);

    virtual void Arrange() = 0;   // sizes and builds the blocks for the view's size
    virtual void ShowPage() = 0;  // puts the current page into the blocks

    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    // Sizes the heading for the view's size, `widestPage` the longest page figures it must hold;
    // returns the room left for the blocks.
    QSize ArrangeHeading(const QString& widestPage);
    QGridLayout* NewBlocks(int columnGap);  // in place of the old blocks, shown by PlaceBlocks
    void PlaceBlocks();
    void DropBlocks();
    QWidget* Blocks() const { return blocks; }
    void RunTimer();  // after the page count may have changed

    int page = 0;

private:
    int interval = 10'000;
    QTimer pageTimer;
    QWidget* blocks = nullptr;
};
