// What the window tests share: fresh forms for every test, and grid cells read the way the
// handlers address them.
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
