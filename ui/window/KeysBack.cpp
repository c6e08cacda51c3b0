// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeysBack.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>

// Watches every event of the application for a dialog window being hidden, then activates the main
// window from a zero timer if no window of the program is active, no modal dialog is open and the
// main window is visible and not minimized.
TKeysBack::TKeysBack(QWidget* window) : QObject(window), window_(window) {
    qApp->installEventFilter(this);
}

bool TKeysBack::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide) {
        const auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog && dialog->isWindow()) {
            // After the dialog is gone and the system has made its own choice.
            QTimer::singleShot(0, window_, [window = window_] {
                if (window->isVisible() && !window->isMinimized() &&
                    !QApplication::activeModalWidget() && !QApplication::activeWindow())
                    window->activateWindow();
            });
        }
    }
    // The filter only observes: returning true would stop the event from reaching its target.
    return false;
}
