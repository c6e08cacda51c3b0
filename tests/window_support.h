// SPDX-License-Identifier: GPL-3.0-or-later
// What the window tests share: fresh forms for every test, the operator's steps to start a tour
// and mark an answer, and grid cells read the way the handlers address them.
#pragma once

#include <QHeaderView>
#include <QRegularExpression>
#include <QTableWidget>
#include <QtTest>

#include "Unit1.h"
#include "Unit2.h"

// Creates both forms as the program does; any Qt warning fails the test, except the offscreen
// platform's note on size hints.
inline void CreateForms() {
    QTest::failOnWarning(
        QRegularExpression("^(?!This plugin does not support propagateSizeHints)"));
    Form1 = new TForm1;
    Form2 = new TForm2;
    // No question box may block a test; the tests of the questions set their own answers.
    Form1->ConfirmClearAll = [] { return true; };
    Form1->ConfirmUndoTour = [](int) { return true; };
    // A clock that moves a second at every look: no key falls into the quiet time after the
    // window comes forward, except in the tests that stop the clock.
    Form1->Now = [now = qint64(0)]() mutable { return now += 1000; };
    Form2->ConfirmDuplicate = [](const QString& question) {
        qWarning("Unexpected question: %s", qPrintable(question));
        return false;
    };
}

inline void DestroyForms() {
    delete Form2;
    delete Form1;
    Form1 = nullptr;
    Form2 = nullptr;
}

// Grid cell (c, r) counted with the fixed row (the horizontal header) and the fixed column (the
// vertical header, when it is shown).
inline QString Cell(const QTableWidget* grid, int c, int r) {
    const int fixedColumns = grid->verticalHeader()->isHidden() ? 0 : 1;
    const QTableWidgetItem* item = r == 0             ? grid->horizontalHeaderItem(c - fixedColumns)
                                   : c < fixedColumns ? grid->verticalHeaderItem(r - 1)
                                                      : grid->item(r - 1, c - fixedColumns);
    return item ? item->text() : QString();
}

inline QString PlayerName(int i) { return QStringLiteral("Игрок %1").arg(i, 3, 10, QChar('0')); }

// The tournament's parameters set as the operator sets them, each input's handler running.
inline void SetParameters(int teams, int perTeam, int perTour, int questions) {
    Form1->SpNteam->setValue(teams);
    Form1->CbNinte->setCurrentText(QString::number(perTeam));
    Form1->CbNqint->setCurrentText(QString::number(perTour));
    Form1->SpNques->setValue(questions);
}

// A player added through "Добавить игрока", the dialog answered with `name`.
inline void AddPlayerNamed(const QString& name) {
    Form1->ExecPlayerDialog = [name](TForm2*) {
        DlgName = name.toStdString();
        DlgT0 = 0;
        EnterPressed = false;
        return int(QDialog::Accepted);
    };
    QVERIFY(Form1->AddPlayer->isEnabled());
    Form1->AddPlayer->trigger();
}

// Presses team `team`'s button on question k of `tour`, as the operator does: its page shown,
// the question's tab chosen.
inline void PressTeam(int tour, int k, int team) {
    Form1->PageControlMain->setCurrentIndex(tour + 1);
    Form1->TourTabs[tour]->setCurrentIndex(k);
    Form1->TeamButtons[tour][team]->click();
}
