// SPDX-License-Identifier: GPL-3.0-or-later
// The display's list by name: every player of the newest tour in alphabetical order with his
// team's number in large type, in as many columns as the width holds; when the page cannot hold
// them all, it turns by itself.
#pragma once

#include <QList>
#include <QTimer>
#include <QWidget>

#include "RoomData.h"

class QLabel;

class TRoomNamesView : public QWidget {
    Q_OBJECT
public:
    explicit TRoomNamesView(QWidget* parent = nullptr);

    void ShowNames(int tour, const QList<TNameTeam>& entries);
    void SetPageInterval(int milliseconds);
    int TurnInterval() const { return pageTimer.interval(); }  // shorter when a round is long
    void NextPage();  // after the last page the first one again
    int Page() const { return page; }
    int PageCount() const;
    int PerPage() const { return rowsPerColumn * columns; }

    QLabel* Title = nullptr;
    QLabel* PageLabel = nullptr;  // "1–60 из 210", empty when one page holds every player
    QList<QLabel*> NameLabels() const { return nameLabels; }
    QList<QLabel*> TeamLabels() const { return teamLabels; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Arrange();  // sizes and builds the labels for the view's size
    void Fill();     // puts the entries of the current page into them
    void RunTimer();

    int tour = 0;
    QList<TNameTeam> entries;
    int page = 0, interval = 10'000;
    int rowsPerColumn = 1, columns = 1;
    QTimer pageTimer;
    QWidget* blocks = nullptr;  // rebuilt by Arrange
    QList<QLabel*> nameLabels, teamLabels;
};
