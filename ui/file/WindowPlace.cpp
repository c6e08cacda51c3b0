// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowPlace.h"

#include <QEvent>
#include <QWidget>

#include "ProgramSettings.h"

namespace {
const QString Key = QStringLiteral("window/geometry");
}

TWindowPlace::TWindowPlace(QWidget* window) : QObject(window), window_(window) {
    // Done before the filter is installed, so the restore itself is not taken for a move by the
    // operator. Nothing stored gives an empty array, which restoreGeometry turns down, leaving the
    // window as it is.
    window->restoreGeometry(ProgramSettings().value(Key).toByteArray());
    saveTimer_.setSingleShot(true);
    // Starting a running timer begins its wait anew: moves at 0, 200 and 400 ms give one write at
    // about 900 ms.
    saveTimer_.setInterval(SaveDelay);
    connect(&saveTimer_, &QTimer::timeout, this, &TWindowPlace::Save);
    window->installEventFilter(this);
}

void TWindowPlace::Save() { ProgramSettings().setValue(Key, window_->saveGeometry()); }

bool TWindowPlace::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            // Dragging sends many: one write once the window has settled.
            if (window_->isVisible()) saveTimer_.start();
            break;
        case QEvent::Close:
            // A running timer means a change not yet written, and the program may end before it
            // fires.
            if (saveTimer_.isActive()) Save();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}
