// SPDX-License-Identifier: GPL-3.0-or-later
// What the room display costs the operator: a press on an answer button with the display open
// (it only asks for a redraw later) against one with no display, and the redraws themselves at
// 210 players, which happen at most four times a second however fast the presses come.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

#include "RoomData.h"
#include "RoomDisplay.h"
#include "RoomLineupsView.h"
#include "TourData.h"
#include "Unit1.h"
#include "Unit2.h"
#include "largest_game.h"

using namespace TourData;

namespace {

// 35 teams of 6, two tours started, the first question of tour 2 shown.
void SetUpTournament() { SetUpLargestGame(); }

TRoomDisplay* OpenDisplay(QAction* view) {
    view->trigger();
    Form1->RoomDisplay->resize(1920, 1080);
    Form1->RoomDisplay->Refresh();
    return Form1->RoomDisplay;
}

void Press(benchmark::State& state, bool withDisplay) {
    SetUpTournament();
    if (withDisplay) OpenDisplay(Form1->ShowRoomStandings);
    int team = 0;
    for (auto _ : state) {
        Form1->PressBtnExecute(team % 35 + 1);
        ++team;
    }
}

void StandingsRedraw(benchmark::State& state) {
    SetUpTournament();
    TRoomDisplay* display = OpenDisplay(Form1->ShowRoomStandings);
    int team = 0;
    for (auto _ : state) {
        Form1->PressBtnExecute(team++ % 35 + 1);  // the figures change each time
        display->Refresh();
    }
}

// A new line-up: every label of the view made again and the type fitted.
void LineupsRedraw(benchmark::State& state) {
    SetUpTournament();
    TRoomDisplay* display = OpenDisplay(Form1->ShowRoomLineups);
    int tour = 0;
    for (auto _ : state) {
        ++tour;
        display->LineupsView->ShowTour(tour % 2 + 1, TourLineups(tour % 2 + 1), Ninte);
    }
}

}  // namespace

BENCHMARK_CAPTURE(Press, without_display, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Press, with_display, true)->Unit(benchmark::kMicrosecond);
BENCHMARK(StandingsRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(LineupsRedraw)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
