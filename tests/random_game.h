// SPDX-License-Identifier: GPL-3.0-or-later
// A tournament played through the windows as a list of single operator actions drawn from a
// seed: the parameters, players added by the dialog, tours started (one taken back and started
// again), question tabs shown, answers marked and taken back, a late player, a renamed player,
// the standings looked at. Each action is one change (or none) of the tournament, and every
// action is absolute, so a game can be carried on from any action with the window as it was.
#pragma once

#include <QComboBox>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "Unit1.h"
#include "Unit2.h"

inline void AddPlayerByDialog(const std::string& name, int t0) {
    Form1->ExecPlayerDialog = [name, t0](TForm2*) {
        AddMode = true;
        DlgName = name;
        DlgT0 = static_cast<std::uint8_t>(t0);
        EnterPressed = false;
        return int(QDialog::Accepted);
    };
    Form1->AddPlayer->trigger();
}

inline std::vector<std::function<void()>> GameActions(std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::vector<std::function<void()>> actions;
    auto add = [&actions](std::function<void()> action) { actions.push_back(std::move(action)); };
    add([] { Form1->SpNteam->setValue(4); });
    add([] { Form1->CbNinte->setCurrentIndex(1); });  // 5 players a team
    add([] { Form1->SpNques->setValue(26); });        // 6 tours of 4, the last two of 5
    for (int i = 1; i <= 18; ++i)
        add([i] { AddPlayerByDialog("Игрок " + std::to_string(i), i % 7); });
    for (int t = 1; t <= 6; ++t) {
        // The draw is seeded per tour, so a game carried on after a restart draws the same.
        auto start = [seed, t] {
            TourData::SeedRandom(seed * 100 + t);
            Form1->BuildTour->trigger();
        };
        add(start);
        if (t == 3) {
            add([] {
                Form1->ConfirmUndoTour = [](int) { return true; };
                Form1->UndoTour->trigger();
            });
            add(start);
        }
        add([t] { Form1->PageControlMain->setCurrentIndex(t + 1); });
        for (int k = 1; k <= (t > 4 ? 5 : 4); ++k) {
            add([t, k] { Form1->TourTabs[t]->setCurrentIndex(k); });
            for (int team = 1; team <= 4; ++team) {
                if (random() % 2) add([t, team] { Form1->TeamButtons[t][team]->click(); });
            }
            if (random() % 5 == 0) {
                const int team = 1 + random() % 4;  // pressed twice: marked, then taken back
                add([t, team] { Form1->TeamButtons[t][team]->click(); });
                add([t, team] { Form1->TeamButtons[t][team]->click(); });
            }
        }
        if (random() % 2) add([] { Form1->PageControlMain->setCurrentIndex(1); });
        if (t == 2) add([] { AddPlayerByDialog("Опоздавший", 3); });
        if (t == 4) {
            add([] {
                Form1->ExecPlayerDialog = [](TForm2*) {
                    AddMode = false;
                    DlgSel = 5;
                    DlgName = "Переименованный";
                    DlgT0 = 2;
                    EnterPressed = false;
                    return int(QDialog::Accepted);
                };
                Form1->EditPlayer->trigger();
            });
        }
    }
    add([] { Form1->PageControlMain->setCurrentIndex(1); });
    return actions;
}
