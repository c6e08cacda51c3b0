// SPDX-License-Identifier: GPL-3.0-or-later
// Draws a line-up cell whose text is too wide for its column on two lines: a name breaks between
// words where it can, anywhere else where it must, instead of being cut.
#pragma once

#include <QStyledItemDelegate>

class QFont;

class TLineupDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // The lines `text` takes in `font` where `width` pixels of a cell are left for it.
    static int LinesNeeded(const QString& text, const QFont& font, int width);
    // The pixels a cell keeps free left and right of its text, together.
    static int Margins(const QWidget* view);
};
