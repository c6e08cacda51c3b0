// SPDX-License-Identifier: GPL-3.0-or-later
// The hint of an action: its text, and its tool tip naming the shortcut that triggers it.
#pragma once

class QAction;
class QString;

// Sets the text to `hint` and the tool tip to "hint (shortcut)"; call it after setShortcut.
void SetHint(QAction* action, const QString& hint);
