#include "RoomLineupsView.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "RoomStyle.h"

TRoomLineupsView::TRoomLineupsView(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    Title = new QLabel(this);
    Title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    layout->addWidget(Title);
    layout->addStretch(1);
}

void TRoomLineupsView::ShowTour(int newTour, const QList<TTeamLineup>& newTeams, int newSeats) {
    const bool same = newTour == tour && newSeats == seats && newTeams.size() == teams.size() &&
                      std::equal(newTeams.begin(), newTeams.end(), teams.begin(),
                                 [](const TTeamLineup& a, const TTeamLineup& b) {
                                     return a.Team == b.Team && a.Names == b.Names;
                                 });
    if (same && blocks) return;
    tour = newTour;
    teams = newTeams;
    seats = newSeats;
    Arrange();
}

void TRoomLineupsView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Arrange();
}

void TRoomLineupsView::Arrange() {
    const QRect area = contentsRect();
    const int margin = RoomMargin(size());
    layout()->setContentsMargins(margin, margin / 2, margin, margin);

    QFont titleFont = RoomFont(RoomTitlePixels(size()));
    titleFont.setBold(true);
    Title->setFont(titleFont);
    Title->setText(tour >= 1 ? QStringLiteral("Тур %1").arg(tour)
                             : QStringLiteral("Составы появятся после жеребьёвки"));
    const int titleHeight = QFontMetrics(titleFont).height();
    Title->setFixedHeight(titleHeight);
    const int spacing = titleHeight / 3;
    static_cast<QVBoxLayout*>(layout())->setSpacing(spacing);

    delete blocks;
    blocks = nullptr;
    nameLabels.clear();
    captionLabels.clear();
    if (teams.isEmpty()) return;

    const QSize room(area.width() - 2 * margin,
                     area.height() - margin / 2 - margin - titleHeight - 2 * spacing);
    fit = FitLineups(RoomFont(0), room, teams, seats + 1, RoomMinPixels, RoomMaxPixels);
    const QFont nameFont = RoomFont(fit.PixelSize);
    const QFont captionFont = CaptionFont(nameFont);
    const QFontMetrics nameMetrics(nameFont);

    blocks = new QWidget(this);
    auto* grid = new QGridLayout(blocks);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(fit.ColumnGap);
    grid->setVerticalSpacing(0);
    for (int c = 0; c < fit.Columns; ++c) grid->setColumnStretch(c, 1);
    auto addLabel = [&](const QString& text, const QFont& font, int row, int column) {
        auto* label = new QLabel(text, blocks);
        label->setFont(font);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        label->setFixedHeight(fit.LineHeight);
        grid->addWidget(label, row, column);
        return label;
    };
    const int linesPerBlock = seats + 1;
    for (int index = 0; index < teams.size(); ++index) {
        const int blockRow = index / fit.Columns, column = index % fit.Columns;
        // Each block row is followed by a gap row.
        const int top = blockRow * (linesPerBlock + 1);
        QLabel* caption = addLabel(TeamCaption(teams[index].Team), captionFont, top, column);
        SetRoomAccent(caption);
        captionLabels.append(caption);
        for (int s = 0; s < teams[index].Names.size(); ++s) {
            QString name = teams[index].Names[s];
            // Only a name too long for the smallest type is shortened, visibly.
            if (!fit.Whole) name = nameMetrics.elidedText(name, Qt::ElideRight, fit.ColumnWidth);
            nameLabels.append(addLabel(name, nameFont, top + 1 + s, column));
        }
        for (int s = teams[index].Names.size(); s < seats; ++s)
            grid->setRowMinimumHeight(top + 1 + s, fit.LineHeight);
        if (blockRow + 1 < fit.Rows) grid->setRowMinimumHeight(top + linesPerBlock, fit.BlockGap);
    }
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, blocks);
    blocks->show();
    layout()->activate();
}
