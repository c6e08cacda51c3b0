// SPDX-License-Identifier: GPL-3.0-or-later
// The display's look: light type on a dark ground in one clear font, sized from the window.
#pragma once

#include <QColor>
#include <QFont>
#include <QSize>

class QWidget;

constexpr int RoomMinPixels = 12, RoomMaxPixels = 160;

// DejaVu Sans Condensed at `pixels` (when positive).
QFont RoomFont(int pixels);
// The smallest type read from the back of a room: capitals 28 px tall on a 1080-line screen,
// in proportion on others.
constexpr int ReadableCapHeight1080 = 28;
int RoomReadablePixels(QSize window);
// The pause before the next page, so that a whole round of `pages` pages takes no more than
// MaxRoundMs: `interval`, or shorter.
constexpr int MaxRoundMs = 60'000, MinPageMs = 4'000;
int RoundInterval(int interval, int pages);
// The space kept free along the window's edges, and the size of a view's title.
int RoomMargin(QSize window);
int RoomTitlePixels(QSize window);

// The dark ground with light text, for the display window and everything in it.
void ApplyRoomPalette(QWidget* widget);
// Captions and headers stand out in a warm colour; page figures step back in grey.
void SetRoomAccent(QWidget* widget);
void SetRoomDim(QWidget* widget);
