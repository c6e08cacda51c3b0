// SPDX-License-Identifier: GPL-3.0-or-later
// What the window benchmarks start from: the largest game, 35 teams of 6 registered through the
// player dialog's seam, two tours started, the first question of tour 2 on screen.
#pragma once

#include <QDialog>
#include <QTabBar>
#include <QTabWidget>
#include <string>

#include "TourData.h"
#include "Unit1.h"
#include "Unit2.h"

constexpr int LargestTeams = 35, LargestPerTeam = 6;

inline QString LargestGameName(int i) { return QStringLiteral("Жемчужникова %1").arg(i); }

// Fresh forms (any earlier ones deleted) holding the largest game.
inline void SetUpLargestGame() {
    delete Form2;
    delete Form1;
    Form1 = new TForm1;
    Form2 = new TForm2;
    TourData::SeedRandom(12);
    Form1->SpNteam->setValue(LargestTeams);
    Form1->CbNinte->setCurrentText(QString::number(LargestPerTeam));
    Form1->CbNqint->setCurrentText("4");
    Form1->SpNques->setValue(48);
    for (int i = 1; i <= LargestTeams * LargestPerTeam; ++i) {
        Form1->ExecPlayerDialog = [i](TForm2*) {
            DlgName = LargestGameName(i).toStdString();
            DlgT0 = 0;
            EnterPressed = false;
            return int(QDialog::Accepted);
        };
        Form1->AddPlayerExecute();
    }
    Form1->BuildTourExecute();
    Form1->BuildTourExecute();
    Form1->PageControlMain->setCurrentIndex(3);
    Form1->TourTabs[2]->setCurrentIndex(1);
}
