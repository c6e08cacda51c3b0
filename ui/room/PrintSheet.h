// SPDX-License-Identifier: GPL-3.0-or-later
// What every printed sheet shares: its type, its page, a heading repeated on each page, names
// broken into lines that fit, and a PDF written whole or not at all.
#pragma once

#include <QFont>
#include <QPageLayout>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

class QFontMetrics;
class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

// Device pixels of a type size in points on `device`.
int Pixels(const QPaintDevice& device, double points);
QFont PrintFont(const QPaintDevice& device, double points, bool bold = false);

void SetUpPage(QPagedPaintDevice& device, QPageLayout::Orientation orientation);

// `text` in lines no wider than `width`: broken between words or after a hyphen, and only a word
// wider than the whole width between its letters. Never loses a letter.
QStringList WrapText(const QFontMetrics& metrics, const QString& text, int width);

// The heading's height on `device`.
int SheetHeadingHeight(const QPaintDevice& device);
// The title on the left (with " — стр. i из N" when there is more than one page), the date on
// the right, a rule below. Returns the top of the space left under it.
int DrawSheetHeading(QPainter& painter, const QRect& page, const QString& title, int pageIndex,
                     int pages);

// Paints into `fileName` through a file that replaces the old one only when it is complete.
bool PrintToPdf(const QString& fileName, const std::function<void(QPagedPaintDevice&)>& setUp,
                const std::function<bool(QPagedPaintDevice&)>& paint);
