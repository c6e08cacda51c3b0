// The display's line-ups view: "Тур n" and every team of the tour with its players, the type as
// large as the view allows with every name whole.
#pragma once

#include <QList>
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

    QLabel* Title = nullptr;
    QList<QLabel*> NameLabels() const { return nameLabels; }
    QList<QLabel*> CaptionLabels() const { return captionLabels; }
    TLineupFit Fit() const { return fit; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Arrange();

    int tour = 0, seats = 0;
    QList<TTeamLineup> teams;
    QWidget* blocks = nullptr;  // the team blocks, rebuilt by Arrange
    QList<QLabel*> nameLabels, captionLabels;
    TLineupFit fit;
};
