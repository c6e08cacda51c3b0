// The display's look: light type on a dark ground in one clear font, sized from the window.
#pragma once

#include <QColor>
#include <QFont>
#include <QSize>

class QWidget;

constexpr int RoomMinPixels = 12, RoomMaxPixels = 160;

// DejaVu Sans at `pixels` (when positive).
QFont RoomFont(int pixels);
// The space kept free along the window's edges, and the size of a view's title.
int RoomMargin(QSize window);
int RoomTitlePixels(QSize window);

// The dark ground with light text, for the display window and everything in it.
void ApplyRoomPalette(QWidget* widget);
// Captions and headers stand out in a warm colour; page figures step back in grey.
void SetRoomAccent(QWidget* widget);
void SetRoomDim(QWidget* widget);
