// SPDX-License-Identifier: GPL-3.0-or-later
// The display's standings view: place, name, Sum and R of every player in order, side by side in
// as many blocks as the width holds; when the page cannot hold them all, it turns by itself.
#pragma once

#include <QList>

#include "RoomData.h"
#include "RoomPagedView.h"

class QLabel;

class TRoomStandingsView : public TRoomPagedView {
    Q_OBJECT
public:
    explicit TRoomStandingsView(QWidget* parent = nullptr);

    void ShowStandings(const QList<TStandingRow>& rows, int toursPlayed);
    // PageLabel: "1–40 из 210".
    int PageCount() const override;
    int RowsPerPage() const { return rowsPerBlock * blockCount; }

    QList<QLabel*> NameLabels() const { return nameLabels; }
    QList<QLabel*> PlaceLabels() const { return placeLabels; }

private:
    void Arrange() override;   // sizes and builds the labels for the view's size
    void ShowPage() override;  // puts the rows of the current page into them

    QList<TStandingRow> rows;
    int toursPlayed = 0;
    int rowsPerBlock = 1, blockCount = 1, nameWidth = 0;
    QList<QLabel*> placeLabels, nameLabels, sumLabels, ratingLabels;
};
