// SPDX-License-Identifier: GPL-3.0-or-later
// A QR code of a short text (the players' page address), as a picture to show on a screen.
#pragma once

#include <QImage>
#include <QString>

// Black modules on white, each `moduleSide` pixels, with the four-module quiet zone a reader
// needs around it. A null image when the text cannot be encoded.
QImage QrCodeImage(const QString& text, int moduleSide = 8);
