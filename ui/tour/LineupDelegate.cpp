// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineupDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QTextOption>

namespace {

// Measuring and painting of wrapped cell text share this one option, so the line count used to
// size rows matches what is drawn. Margins gives the space to subtract from a column before
// LinesNeeded is asked, and paint insets the text by half of it on each side.
QTextOption WrapOption() {
    QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

}  // namespace

int TLineupDelegate::Margins(const QWidget* view) {
    const QStyle* style = view ? view->style() : QApplication::style();
    return 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
}

int TLineupDelegate::LinesNeeded(const QString& text, const QFont& font, int width) {
    QTextLayout layout(text, font);
    layout.setTextOption(WrapOption());
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Each line needs its width before the next is created, as that decides where the
        // following text starts; at least 1 pixel keeps the width positive.
        line.setLineWidth(std::max(width, 1));
        ++lines;
    }
    layout.endLayout();
    return lines;
}

void TLineupDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    // Fills in the index's text, font and state, which the drawing below depends on.
    initStyleOption(&cell, index);
    const QString text = cell.text;
    cell.text.clear();  // the background and the frame as usual, the text below
    const QWidget* view = cell.widget;
    QStyle* style = view ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, view);

    const int margin = Margins(view) / 2;
    const QRectF room = QRectF(cell.rect).adjusted(margin, 0, -margin, 0);
    painter->save();
    painter->setFont(cell.font);
    painter->setPen(cell.palette.color(
        cell.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    // Text that needs more height than the row has is cut at the cell instead of running into its
    // neighbours.
    painter->setClipRect(cell.rect);
    painter->drawText(room, text, WrapOption());
    painter->restore();
}
