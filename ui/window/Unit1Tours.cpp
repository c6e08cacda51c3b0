// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's tour pages: starting a tour and taking it back, the page per tour, and the
// handlers its views and answer buttons run.
#include <QAction>
#include <QApplication>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "ActionHint.h"
#include "ParametersPage.h"
#include "PlanMaker.h"
#include "TournamentFile.h"
#include "Unit1.h"

using namespace TourData;

void TForm1::BuildTourExecute() {
    if (!NextTourCanStart()) return;
    if (PlanMaker->Hold([this] { BuildTourExecute(); })) return;
    paramPage->SetChangeable(false);
    AcOpenFile->setEnabled(false);
    ClearAll->setEnabled(false);
    Statistics->setEnabled(true);

    StartNextTour();
    ShowWhyNoPlayer();
    const int n = ToursBuilt;
    if (n == Ntour) {
        BuildTour->setEnabled(false);
        SetHint(BuildTour, QString());
    } else {
        SetHint(BuildTour, QStringLiteral("Начать %1-ый тур...").arg(n + 1));
    }
    BuildTourPage(n);
    ForgetMarks();
    // The tour you see is the tour you mark: its line-ups, where keys mark nothing. Shown
    // without a commit of its own, so that the file holds the started tour in one commit.
    {
        const QSignalBlocker blockPages(PageControlMain);
        PageControlMain->setCurrentIndex(n + 1);
    }
    ShowPage();
    emit TournamentChanged();
    FocusWhereUseful();
}

void TForm1::UndoTourExecute() {
    const int n = ToursBuilt;
    if (!LastTourUnmarked()) return;
    const bool confirmed = ConfirmUndoTour(n);
    MuteMarkingBriefly();  // what was typed at the question must not run on into the page
    if (!confirmed || !UndoLastTour()) return;
    // Off the page before it goes: back to the parameters with the first tour, else the tour
    // before.
    if (PageControlMain->currentWidget() == TourSheets[n])
        PageControlMain->setCurrentIndex(n == 1 ? 0 : n);
    TTourPage* page = TourPages[n];
    TourPages[n] = nullptr;
    TourSheets[n] = nullptr;
    TourTabs[n] = nullptr;
    TourGrids[n] = nullptr;
    TeamButtons[n].fill(nullptr);
    delete page;
    ForgetMarks();

    SetHint(BuildTour, QStringLiteral("Начать %1-ый тур...").arg(n));
    BuildTour->setEnabled(NextTourCanStart());
    if (ToursBuilt == 0) {
        paramPage->SetChangeable(true);
        AcOpenFile->setEnabled(true);
        ClearAll->setEnabled(true);
        Statistics->setEnabled(false);
    }
    ChangeResTabExecute();
    emit TournamentChanged();
    FocusWhereUseful();
}

void TForm1::FocusWhereUseful() {
    const QWidget* focus = focusWidget();
    if (focus && focus->isEnabled() && focus->isVisibleTo(this)) return;
    const int index = PageControlMain->currentIndex();
    if (index >= 2 && index - 1 <= ToursBuilt) {
        TourTabs[index - 1]->setFocus();
    } else if (index == 0 && GroupBoxIn->isEnabled()) {
        SpNteam->setFocus();
    } else {
        PageControlMain->setFocus();  // the page tabs: Ctrl+Tab and the arrows go on from there
    }
}

void TForm1::BuildTourPage(int tour) {
    auto* page = new TTourPage(tour, ImageQ, SpeedMINUS->icon(), SpeedPLUS->icon());
    TourPages[tour] = page;
    TourSheets[tour] = page;
    TourTabs[tour] = page->Tabs;
    TourGrids[tour] = page->Grid;
    for (int j = 1; j <= Nteam; ++j) TeamButtons[tour][j] = page->Buttons[j];
    connect(page, &TTourPage::TeamPressed, this, [this, tour](int team) { MarkTeam(tour, team); });
    page->Muted = [this] { return MarkingMuted(); };
    connect(page, &TTourPage::Message, this, [this](const QString& text, int timeout) {
        if (text.isEmpty()) {
            statusBar()->clearMessage();
        } else {
            statusBar()->showMessage(text, timeout);
        }
    });
    PageControlMain->addTab(page, ImageListMain[3], QStringLiteral("Тур %1").arg(tour));
    connect(page->Tabs, &QTabBar::currentChanged, this,
            [this, tour] { ChangeTabularExecute(tour); });
}

TButtonPlace TForm1::ButtonLayout(int team) const {
    const int tour = CurTour >= 1 && CurTour <= ToursBuilt ? CurTour : ToursBuilt;
    if (tour < 1 || !TourPages[tour]) return {};
    return ButtonPlace(team, Nteam, TourPages[tour]->ButtonArea->size());
}

void TForm1::ChangeFormExecute() {
    if (PageControlMain->count() <= 2) return;
    for (int t = 1; t <= ToursBuilt; ++t) {
        if (TourPages[t]) TourPages[t]->PlaceButtons();
    }
}

void TForm1::PageChange() {
    ShowPage();
    TournamentFile->Commit();
}

void TForm1::ShowPage() {
    for (int j = 1; j <= Nteam; ++j) TeamTourScore(j, CurTour);
    SumRatings();
    const int index = PageControlMain->currentIndex();
    if (index == 1) {
        ChangeResTabExecute();
    } else if (index >= 2 && index - 1 <= ToursBuilt) {
        CurTour = static_cast<std::uint8_t>(index - 1);
        TourTabs[CurTour]->setCurrentIndex(0);  // from a question tab this redraws the layout
        ShowDistrExecute();
        // Typed numbers and PageUp/PageDown reach the page shown.
        if (!TourSheets[CurTour]->isAncestorOf(QApplication::focusWidget()))
            TourTabs[CurTour]->setFocus();
    }
}

void TForm1::ChangeTabularExecute(int tour) {
    if (tour < 1 || tour > ToursBuilt) return;
    TourPages[tour]->ChangeTabular();
    TournamentFile->Commit();  // the question shown is kept, to resume on it
}

void TForm1::ShowDistrExecute() {
    if (CurTour < 1 || CurTour > ToursBuilt) return;
    TourPages[CurTour]->ShowDistribution();
}
