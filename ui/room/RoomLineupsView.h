// SPDX-License-Identifier: GPL-3.0-or-later
// The display's line-ups view: "Тур n" and every team of the tour with its players, the type as
// large as the view allows with every name whole. When all teams would need type smaller than
// the back of the room reads, they show in groups ("1–6 из 35") that turn by themselves.
#pragma once

#include <QList>

#include "LineupFit.h"
#include "RoomData.h"
#include "RoomPagedView.h"

class QLabel;

class TRoomLineupsView : public TRoomPagedView {
    Q_OBJECT
public:
    explicit TRoomLineupsView(QWidget* parent = nullptr);

    // `seats`: the lines each team needs below its caption.
    void ShowTour(int tour, const QList<TTeamLineup>& teams, int seats);
    // A page is a group of teams; PageLabel: "команды 1–6 из 35".
    int PageCount() const override { return std::max<int>(groups.size(), 1); }

    QList<QLabel*> NameLabels() const { return nameLabels; }
    QList<QLabel*> CaptionLabels() const { return captionLabels; }
    TLineupFit Fit() const { return fit; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Arrange() override;   // splits the teams into groups for the view's size
    void ShowPage() override;  // builds the labels of the current group

    int tour = 0, seats = 0;
    bool building = false, rearrange = false;
    QList<TTeamLineup> teams;
    QList<QList<TTeamLineup>> groups;
    QSize room;  // for the team blocks
    QList<QLabel*> nameLabels, captionLabels;
    TLineupFit fit;
};
