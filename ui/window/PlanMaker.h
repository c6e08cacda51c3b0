// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the planned draw's schedule in a background thread as soon as the plan is chosen or the
// field changes, so that the window never waits for it. Tour 1 draws without it; a later tour
// started before it is made is held back and starts when it is.
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <functional>

class QStatusBar;
class TParametersPage;

class TPlanMaker : public QObject {
    Q_OBJECT
public:
    // What makes the plan for a field, in the background: the core's PlannedTours. A test puts
    // in one that waits for its word.
    using Job = std::function<int(int teams, int perTeam, int tours)>;
    explicit TPlanMaker(QObject* parent = nullptr);

    Job Make;

    // Follows the page's inputs (after the core has read them) and says on the status bar when a
    // tour waits for the plan.
    void Watch(TParametersPage* page, QStatusBar* status);
    // Starts making the plan for the core's figures when it is chosen and not made yet.
    void Refresh();
    // Whether the next tour must wait for the plan; then `start` runs once it is made.
    bool Hold(std::function<void()> start);
    bool Busy() const { return watcher.isRunning(); }

private:
    void Finished();

    QFutureWatcher<int> watcher;
    std::function<void()> held;
    QStatusBar* status = nullptr;
};
