// SPDX-License-Identifier: GPL-3.0-or-later
#include "Pictures.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <algorithm>
#include <cmath>

namespace {

struct TPicture {
    int Index;
    const char* File;
};
constexpr TPicture MainPictureFiles[] = {
    {0, "build"}, {1, "add"},    {3, "tour"},  {5, "clear"}, {7, "results"},
    {8, "pairs"}, {9, "params"}, {13, "save"}, {14, "open"}, {17, "edit"},
};
constexpr int MainPictureCount = 19;
constexpr int TabPictureCount = 9;

// Relative luminance of the sRGB colour, 0 for black to 1 for white.
double Luminance(const QColor& colour) {
    auto linear = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The marks follow the palette at paint time, so a theme changed while the program runs
// repaints them readable too.
class TMarkEngine : public QIconEngine {
public:
    explicit TMarkEngine(bool answered) : answered_(answered) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        const QPalette palette = QGuiApplication::palette();
        const QColor ground = palette.color(QPalette::Button);
        QColor colour = answered_ ? QColor(47, 111, 214) : QColor(140, 140, 140);
        // A style shades a button's face: lighter towards its top (Fusion's by half again),
        // darker while it is pressed or checked. The mark reads on every shade of it.
        for (const QColor& shade : {ground.lighter(160), ground.darker(130)})
            colour = Readable(colour, shade);
        if (mode == QIcon::Disabled)
            colour = palette.color(QPalette::Disabled, QPalette::ButtonText);
        // Drawn on a 64-unit square, as the toolbar's pictures are.
        QPainterPath shape;
        if (answered_) {
            shape.addPolygon(QPolygonF({{26, 8},
                                        {38, 8},
                                        {38, 26},
                                        {56, 26},
                                        {56, 38},
                                        {38, 38},
                                        {38, 56},
                                        {26, 56},
                                        {26, 38},
                                        {8, 38},
                                        {8, 26},
                                        {26, 26}}));
            shape.closeSubpath();
        } else {
            shape.addRoundedRect(QRectF(8, 26, 48, 12), 4, 4);
        }
        const double side = std::min(rect.width(), rect.height());
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.x() + (rect.width() - side) / 2,
                           rect.y() + (rect.height() - side) / 2);
        painter->scale(side / 64, side / 64);
        painter->fillPath(shape, colour);
        painter->restore();
    }

    // Qt's own leaves the pixmap's pixels as they come: the mark goes on a transparent square.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap square(size);
        square.fill(Qt::transparent);
        QPainter painter(&square);
        paint(&painter, square.rect(), mode, state);
        return square;
    }

    QIconEngine* clone() const override { return new TMarkEngine(answered_); }

private:
    bool answered_;
};

}  // namespace

QIcon MarkPicture(bool answered) { return QIcon(new TMarkEngine(answered)); }

QColor Readable(const QColor& colour, const QColor& other, double ratio) {
    // Towards black against a light colour, towards white against a dark one: whichever end
    // stands out more from `other` (the luminance at which both stand out equally is 0.179).
    const bool darken = Luminance(other) > 0.179;
    const QColor hsl = colour.toHsl();
    QColor moved = colour;
    for (int step = 1; step <= 50 && Contrast(moved, other) < ratio; ++step) {
        const double t = step / 50.0;
        const double lightness =
            darken ? hsl.lightnessF() * (1 - t) : hsl.lightnessF() + (1 - hsl.lightnessF()) * t;
        moved = QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), lightness).toRgb();
    }
    return moved;
}

QIcon Picture(const char* name) { return QIcon(QStringLiteral(":/icons/%1.svg").arg(name)); }

QList<QIcon> MainPictures() {
    QList<QIcon> pictures;
    for (int i = 0; i < MainPictureCount; ++i) pictures.append(QIcon());
    for (const TPicture& picture : MainPictureFiles)
        pictures[picture.Index] = Picture(picture.File);
    return pictures;
}

QList<QIcon> PaintTabPictures() {
    QList<QIcon> pictures;
    pictures.append(Picture("distribution"));
    for (int k = 1; k < TabPictureCount; ++k) {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(46, 110, 190));
        painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
        QFont font = painter.font();
        font.setPixelSize(12);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(pixmap.rect(), Qt::AlignCenter, QString::number(k));
        painter.end();
        pictures.append(QIcon(pixmap));
    }
    return pictures;
}
