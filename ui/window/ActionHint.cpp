// SPDX-License-Identifier: GPL-3.0-or-later
#include "ActionHint.h"

#include <QAction>
#include <QKeySequence>
#include <QString>

// Sets the text, then a tool tip from the shortcut held at this moment, without brackets if either
// is empty; F1 gives "О программе (F1)".
void SetHint(QAction* action, const QString& hint) {
    action->setText(hint);
    const QKeySequence shortcut = action->shortcut();
    if (hint.isEmpty() || shortcut.isEmpty()) {
        action->setToolTip(hint);
    } else {
        action->setToolTip(
            QStringLiteral("%1 (%2)").arg(hint, shortcut.toString(QKeySequence::NativeText)));
    }
}
