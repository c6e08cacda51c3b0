// SPDX-License-Identifier: GPL-3.0-or-later
// The display's list by name: every player of the newest tour in alphabetical order with his
// team's number in large type, in as many columns as the width holds; when the page cannot hold
// them all, it turns by itself.
#pragma once

#include <QList>

#include "RoomData.h"
#include "RoomPagedView.h"

class QLabel;

class TRoomNamesView : public TRoomPagedView {
    Q_OBJECT
public:
    explicit TRoomNamesView(QWidget* parent = nullptr);

    void ShowNames(int tour, const QList<TNameTeam>& entries);
    // PageLabel: "1–60 из 210".
    int PageCount() const override;
    int PerPage() const { return rowsPerColumn * columns; }

    QList<QLabel*> NameLabels() const { return nameLabels; }
    QList<QLabel*> TeamLabels() const { return teamLabels; }

private:
    void Arrange() override;   // sizes and builds the labels for the view's size
    void ShowPage() override;  // puts the entries of the current page into them

    int tour = 0;
    QList<TNameTeam> entries;
    int rowsPerColumn = 1, columns = 1;
    QList<QLabel*> nameLabels, teamLabels;
};
