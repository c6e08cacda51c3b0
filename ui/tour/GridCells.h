// SPDX-License-Identifier: GPL-3.0-or-later
// The grids of the main window: cells addressed with the fixed row (the horizontal header) and the
// fixed column (the vertical header, while it is shown) counted in, as the handlers address them.
#pragma once

class QString;
class QTableWidget;
class QWidget;

// A read-only grid whose Tab key moves on to the next control.
QTableWidget* NewGrid(QWidget* parent);
// Cell (c, r) counted with the fixed row and column.
void SetCell(QTableWidget* grid, int c, int r, const QString& text);
// Empties every cell, headers included; blank header items keep row and column numbers away.
void ResetGrid(QTableWidget* grid, int columns, int rows);
