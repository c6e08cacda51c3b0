// SPDX-License-Identifier: GPL-3.0-or-later
#include "GridCells.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QString>
#include <QTableWidget>

// Builds the tables and fills them through one addressing scheme, in which row 0 is the horizontal
// header and column 0 the vertical header while that is shown. Show or hide the vertical header
// first, then size the grid with ResetGrid, then write with SetCell, because the header's state
// decides which model column a cell lands in.
QTableWidget* NewGrid(QWidget* parent) {
    auto* grid = new QTableWidget(parent);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Nothing to edit in the cells: Tab moves on to the next control (the answer buttons)
    // instead of keeping the focus inside the grid.
    grid->setTabKeyNavigation(false);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->verticalHeader()->setHighlightSections(false);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    return grid;
}

void SetCell(QTableWidget* grid, int c, int r, const QString& text) {
    // With the vertical header shown, (1, 3) is model cell (2, 0); with it hidden, (0, 3) is. The
    // corner (0, 0) has no item, so text for it is dropped.
    const int fixedColumns = grid->verticalHeader()->isHidden() ? 0 : 1;
    if (r == 0) {
        if (c >= fixedColumns)
            grid->setHorizontalHeaderItem(c - fixedColumns, new QTableWidgetItem(text));
        return;
    }
    if (c < fixedColumns) {
        grid->setVerticalHeaderItem(r - 1, new QTableWidgetItem(text));
        return;
    }
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // The table takes ownership of the item and deletes the one it replaces.
    grid->setItem(r - 1, c - fixedColumns, item);
}

void ResetGrid(QTableWidget* grid, int columns, int rows) {
    grid->clear();
    grid->setColumnCount(columns);
    grid->setRowCount(rows);
    for (int c = 0; c < columns; ++c) grid->setHorizontalHeaderItem(c, new QTableWidgetItem());
    for (int r = 0; r < rows; ++r) grid->setVerticalHeaderItem(r, new QTableWidgetItem());
}
