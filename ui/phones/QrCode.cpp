// SPDX-License-Identifier: GPL-3.0-or-later
#include "QrCode.h"

#include <qrencode.h>

#include <QPainter>
#include <memory>

// Encodes the text with libqrencode and paints each dark module as a filled square on a white
// image. The library's result is freed on every return path by the unique_ptr.
QImage QrCodeImage(const QString& text, int moduleSide) {
    constexpr int QuietZone = 4;
    const QByteArray bytes = text.toUtf8();
    // Version 0 lets the library choose the smallest symbol that holds the text.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_M), &QRcode_free);
    if (!code || moduleSide < 1) return {};
    const int modules = code->width;
    // The quiet zone counts on both sides: 25 modules at 8 pixels give (25 + 8) * 8 = 264.
    const int side = (modules + 2 * QuietZone) * moduleSide;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            if (code->data[y * modules + x] & 1)  // the lowest bit marks a dark module
                painter.fillRect((QuietZone + x) * moduleSide, (QuietZone + y) * moduleSide,
                                 moduleSide, moduleSide, Qt::black);
        }
    }
    return image;
}
