// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintSheet.h"

#include <QDate>
#include <QFontMetrics>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>

// Turns type sizes in points into device pixels and gives the sheets their font, page, line
// breaking, heading and PDF output. Layouts measure with PrintFont and WrapText on the device they
// later paint on, so measured and drawn pixels agree. SheetHeadingHeight is also what
// DrawSheetHeading adds to the page's top, so a layout can be made before a painter exists.
// PrintToPdf runs the page setup before the painting, on a writer whose resolution is already
// fixed. Pixels never gives less than 1; 11 points at 600 dpi are 92 pixels.
int Pixels(const QPaintDevice& device, double points) {
    return std::max(1, qRound(points * device.logicalDpiY() / 72.0));
}

QFont PrintFont(const QPaintDevice& device, double points, bool bold) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(Pixels(device, points));
    font.setBold(bold);
    return font;
}

void SetUpPage(QPagedPaintDevice& device, QPageLayout::Orientation orientation) {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation,
                                     QMarginsF(12, 10, 12, 10), QPageLayout::Millimeter));
}

namespace {

// The pieces a line may break after: words with their space, and a hyphenated word's parts.
QStringList Pieces(const QString& text) {
    QStringList pieces;
    QString piece;
    for (const QChar c : text) {
        piece += c;
        if (c == u' ' || c == u'-') {
            pieces << piece;
            piece.clear();
        }
    }
    // Without this the last word, which has no space or hyphen after it, would be lost:
    // "Anna-Maria Lee" gives "Anna-", "Maria " and "Lee".
    if (!piece.isEmpty()) pieces << piece;
    return pieces;
}

}  // namespace

QStringList WrapText(const QFontMetrics& metrics, const QString& text, int width) {
    // horizontalAdvance, not elidedText's finer measure: a text that just fits stays one line.
    if (metrics.horizontalAdvance(text) <= width) return {text};
    QStringList lines;
    QString line;
    // Trimmed, so the space a piece carries at its end does not push it to the next line.
    auto fits = [&](const QString& s) { return metrics.horizontalAdvance(s.trimmed()) <= width; };
    for (const QString& piece : Pieces(text)) {
        if (fits(line + piece)) {
            line += piece;
            continue;
        }
        if (!line.isEmpty()) lines << line.trimmed();
        line.clear();
        // A word wider than the whole width goes letter by letter.
        for (const QChar c : piece) {
            // A line takes at least one letter even when that letter is wider than the width, so
            // no empty line is added here. What is left of the word stays in the line for the next
            // piece to join.
            if (!line.isEmpty() && !fits(line + c)) {
                lines << line;
                line.clear();
            }
            line += c;
        }
    }
    if (!line.trimmed().isEmpty()) lines << line.trimmed();
    return lines;
}

int SheetHeadingHeight(const QPaintDevice& device) {
    return QFontMetrics(PrintFont(device, 16, true), &device).height() + Pixels(device, 10);
}

int DrawSheetHeading(QPainter& painter, const QRect& page, const QString& title, int pageIndex,
                     int pages) {
    const QPaintDevice& device = *painter.device();
    painter.save();
    painter.setPen(Qt::black);
    const QFont titleFont = PrintFont(device, 16, true);
    const QRect header(page.left(), page.top(), page.width(),
                       QFontMetrics(titleFont, &device).height());
    const QString date = QDate::currentDate().toString("dd.MM.yyyy");
    painter.setFont(PrintFont(device, 11));
    painter.drawText(header, Qt::AlignRight | Qt::AlignVCenter, date);
    // Two spaces keep the title clear of the date; eliding in the middle then spares the page
    // number at the title's end.
    const int dateWidth = painter.fontMetrics().horizontalAdvance(date + "  ");
    painter.setFont(titleFont);
    const QString full =
        pages > 1 ? QStringLiteral("%1 — стр. %2 из %3").arg(title).arg(pageIndex + 1).arg(pages)
                  : title;
    painter.drawText(
        header.adjusted(0, 0, -dateWidth, 0), Qt::AlignLeft | Qt::AlignVCenter,
        painter.fontMetrics().elidedText(full, Qt::ElideMiddle, header.width() - dateWidth));
    const int ruleY = header.bottom() + Pixels(device, 4);
    painter.setPen(QPen(Qt::black, std::max(1, Pixels(device, 0.7))));
    painter.drawLine(page.left(), ruleY, page.right(), ruleY);
    painter.restore();
    return page.top() + SheetHeadingHeight(device);
}

bool PrintToPdf(const QString& fileName, const std::function<void(QPagedPaintDevice&)>& setUp,
                const std::function<bool(QPagedPaintDevice&)>& paint) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) return false;
    bool painted = false;
    {
        QPdfWriter writer(&file);
        // Set before setUp and paint, since layouts convert points to pixels by it.
        writer.setResolution(600);
        writer.setCreator("Зельвар");
        setUp(writer);
        painted = paint(writer);
    }  // the writer finishes the file here
    if (!painted) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
