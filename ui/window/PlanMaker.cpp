// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlanMaker.h"

#include <QComboBox>
#include <QSpinBox>
#include <QStatusBar>
#include <QtConcurrent/QtConcurrentRun>

#include "DrawChoice.h"
#include "ParametersPage.h"
#include "TourData.h"

using namespace TourData;

namespace {

// The plan depends on the field alone, so it is made before the players are all registered.
bool PlanWanted() { return DrawMethod == DrawPlanned && Nteam >= 2 && Ninte >= 2 && Ntour >= 2; }

}  // namespace

TPlanMaker::TPlanMaker(QObject* parent) : QObject(parent), Make(PlannedTours) {
    connect(&watcher, &QFutureWatcher<int>::finished, this, &TPlanMaker::Finished);
}

void TPlanMaker::Watch(TParametersPage* page, QStatusBar* statusBar) {
    status = statusBar;
    // Queued: the window's own handlers put the inputs into the core first.
    const auto refresh = [this] { Refresh(); };
    connect(page->GroupBoxDraw->Method, &QComboBox::currentIndexChanged, this, refresh,
            Qt::QueuedConnection);
    connect(page->SpNteam, &QSpinBox::valueChanged, this, refresh, Qt::QueuedConnection);
    connect(page->CbNinte, &QComboBox::currentIndexChanged, this, refresh, Qt::QueuedConnection);
    connect(page->CbNqint, &QComboBox::currentIndexChanged, this, refresh, Qt::QueuedConnection);
    connect(page->SpNques, &QSpinBox::valueChanged, this, refresh, Qt::QueuedConnection);
}

void TPlanMaker::Refresh() {
    // One at a time: when it ends, Finished looks again at the figures, which may have changed.
    if (watcher.isRunning() || !PlanWanted() || PlanMade(Nteam, Ninte, Ntour)) return;
    watcher.setFuture(QtConcurrent::run(Make, int{Nteam}, int{Ninte}, int{Ntour}));
}

bool TPlanMaker::Hold(std::function<void()> start) {
    if (ToursBuilt < 1 || !PlanWanted() || PlanMade(Nteam, Ninte, Ntour)) return false;
    held = std::move(start);
    if (status)
        status->showMessage("Составляется план жеребьёвки: тур начнётся, когда он будет готов");
    Refresh();
    return true;
}

void TPlanMaker::Finished() {
    Refresh();
    if (!held || watcher.isRunning()) return;
    const std::function<void()> start = std::move(held);
    held = nullptr;
    if (status) status->clearMessage();
    start();
}
