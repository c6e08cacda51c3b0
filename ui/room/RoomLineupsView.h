// SPDX-License-Identifier: GPL-3.0-or-later
// The display's line-ups view: "Тур n" and every team of the tour with its players, the type as
// large as the view allows with every name whole. When all teams would need type smaller than
// the back of the room reads, they show in groups ("1–6 из 35") that turn by themselves.
#pragma once

#include <QList>
#include <QTimer>
#include <QWidget>

#include "LineupFit.h"
#include "RoomData.h"

class QGridLayout;
class QLabel;

class TRoomLineupsView : public QWidget {
    Q_OBJECT
public:
    explicit TRoomLineupsView(QWidget* parent = nullptr);

    // `seats`: the lines each team needs below its caption.
    void ShowTour(int tour, const QList<TTeamLineup>& teams, int seats);
    void SetPageInterval(int milliseconds);
    int PageInterval() const { return interval; }
    void NextPage();  // the next group of teams; after the last the first again
    int Page() const { return page; }
    int PageCount() const { return std::max<int>(groups.size(), 1); }

    QLabel* Title = nullptr;
    QLabel* PageLabel = nullptr;  // "1–6 из 35", empty when every team shows at once
    QList<QLabel*> NameLabels() const { return nameLabels; }
    QList<QLabel*> CaptionLabels() const { return captionLabels; }
    TLineupFit Fit() const { return fit; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Arrange();  // splits the teams into groups for the view's size
    void Build();    // the labels of the current group
    void RunTimer();

    int tour = 0, seats = 0;
    bool building = false, rearrange = false;
    QList<TTeamLineup> teams;
    QList<QList<TTeamLineup>> groups;
    int page = 0, interval = 10'000;
    QSize room;  // for the team blocks
    QTimer pageTimer;
    QWidget* blocks = nullptr;  // the team blocks, rebuilt by Build
    QList<QLabel*> nameLabels, captionLabels;
    TLineupFit fit;
};
