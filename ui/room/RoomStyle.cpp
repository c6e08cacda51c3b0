// SPDX-License-Identifier: GPL-3.0-or-later
#include "RoomStyle.h"

#include <QFontMetrics>
#include <QPalette>
#include <QWidget>
#include <algorithm>

namespace {
// Sizes and colours for the room display come from here. Type and margins are worked out from the
// window's size and clamped, so very small or very large windows still get usable values. Colours
// go through each widget's own palette, so the base palette belongs before an accent or dim
// colour, which it would overwrite.
const QColor Ground(16, 20, 26);
const QColor Text(244, 244, 240);
const QColor Accent(255, 200, 87);
const QColor Dim(160, 170, 182);

void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}
}  // namespace

QFont RoomFont(int pixels) {
    // Condensed: a long name in large type still leaves room for a second column.
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setStyleHint(QFont::SansSerif);
    if (pixels > 0) font.setPixelSize(pixels);
    return font;
}

int RoomReadablePixels(QSize window) {
    // Adding 1079 rounds the division up: 720 lines give 20160 / 1080 = 18.67, so 19 pixels.
    const int cap = std::max(1, (window.height() * ReadableCapHeight1080 + 1079) / 1080);
    // Capitals are lower than the font's pixel size, so the search starts at the wanted cap height
    // and grows until the measured capitals reach it or the size hits RoomMaxPixels.
    int pixels = cap;
    while (QFontMetrics(RoomFont(pixels)).capHeight() < cap && pixels < RoomMaxPixels) ++pixels;
    return std::max(pixels, RoomMinPixels);
}

int RoundInterval(int interval, int pages) {
    if (pages <= 1) return interval;
    // With a 15000 ms interval, 6 pages get 10000 ms each; 20 pages would get 3000, so MinPageMs
    // lifts them to 4000. An interval already shorter is kept.
    return std::min(interval, std::max(MaxRoundMs / pages, MinPageMs));
}

int RoomMargin(QSize window) {
    return std::clamp(std::min(window.width(), window.height()) / 40, 4, 40);
}

int RoomTitlePixels(QSize window) { return std::clamp(window.height() / 22, 14, 72); }

void ApplyRoomPalette(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Ground);
    palette.setColor(QPalette::WindowText, Text);
    palette.setColor(QPalette::Base, Ground);
    palette.setColor(QPalette::Text, Text);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void SetRoomAccent(QWidget* widget) { SetTextColour(widget, Accent); }

void SetRoomDim(QWidget* widget) { SetTextColour(widget, Dim); }
