// SPDX-License-Identifier: GPL-3.0-or-later
// The display's standings view: place, name, Sum and R of every player in order, side by side in
// as many blocks as the width holds; when the page cannot hold them all, it turns by itself.
#pragma once

#include <QList>
#include <QTimer>
#include <QWidget>

#include "RoomData.h"

class QGridLayout;
class QLabel;

class TRoomStandingsView : public QWidget {
    Q_OBJECT
public:
    explicit TRoomStandingsView(QWidget* parent = nullptr);

    void ShowStandings(const QList<TStandingRow>& rows, int toursPlayed);
    void SetPageInterval(int milliseconds);
    int PageInterval() const { return interval; }
    int TurnInterval() const { return pageTimer.interval(); }  // shorter when a round is long
    void NextPage();  // after the last page the first one again

    int Page() const { return page; }  // from 0
    int PageCount() const;
    int RowsPerPage() const { return rowsPerBlock * blockCount; }

    QLabel* Title = nullptr;
    QLabel* PageLabel = nullptr;  // "1–40 из 210", empty when one page holds every player
    QList<QLabel*> NameLabels() const { return nameLabels; }
    QList<QLabel*> PlaceLabels() const { return placeLabels; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Arrange();  // sizes and builds the labels for the view's size
    void Fill();     // puts the rows of the current page into them
    void RunTimer();

    QList<TStandingRow> rows;
    int toursPlayed = 0;
    int page = 0, interval = 10'000;
    int rowsPerBlock = 1, blockCount = 1, nameWidth = 0;
    QTimer pageTimer;
    QWidget* blocks = nullptr;  // rebuilt by Arrange
    QList<QLabel*> placeLabels, nameLabels, sumLabels, ratingLabels;
};
