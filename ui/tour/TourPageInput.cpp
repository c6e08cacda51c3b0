// SPDX-License-Identifier: GPL-3.0-or-later
// A tour page's input: a team's number typed and Enter, the page keys, and the presses on the
// answer buttons that must mark nothing.
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTabBar>
#include <QToolButton>

#include "TourPage.h"

using namespace TourData;

namespace {

constexpr int ResultShownFor = 5000;  // ms: what a typed number did, then the bar is free
constexpr int MaxTypedDigits = 3;     // enough to say "no such team" to any slip

}  // namespace

void TTourPage::keyPressEvent(QKeyEvent* event) {
    const bool plain =
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const int key = event->key();
    if (plain && (key == Qt::Key_PageDown || key == Qt::Key_PageUp)) {
        const int k = Tabs->currentIndex() + (key == Qt::Key_PageDown ? 1 : -1);
        if (k >= 0 && k < Tabs->count()) Tabs->setCurrentIndex(k);
        return;
    }
    // The line-ups mark nothing.
    if (plain && Tabs->currentIndex() >= 1 && TypeAnswerKey(key)) return;
    QWidget::keyPressEvent(event);
}

bool TTourPage::TypeAnswerKey(int key) {
    const bool answerKey =
        (key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Return || key == Qt::Key_Enter;
    if (answerKey && Muted) {
        const QString why = Muted();
        if (!why.isEmpty()) {
            // Typing meant for a window just closed: nothing of it may make a number.
            Typed.clear();
            emit Message(why, ResultShownFor);
            return true;
        }
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        if (Typed.size() < MaxTypedDigits) Typed += QChar('0' + (key - Qt::Key_0));
    } else if (key == Qt::Key_Backspace && !Typed.isEmpty()) {
        Typed.chop(1);
    } else if (key == Qt::Key_Escape && !Typed.isEmpty()) {
        Typed.clear();
    } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !Typed.isEmpty()) {
        const int team = Typed.toInt();
        Typed.clear();
        if (team < 1 || team > TeamCount) {
            emit Message(QStringLiteral("Команды %1 нет: ничего не отмечено").arg(team),
                         ResultShownFor);
            return true;
        }
        emit Message(QString(), 0);
        emit TeamPressed(team);  // the window reports what the press did
        return true;
    } else {
        return false;
    }
    emit Message(
        Typed.isEmpty()
            ? QString()
            : QStringLiteral("Команда %1_   (Enter отмечает ответ, Esc отменяет)").arg(Typed),
        0);
    return true;
}

void TTourPage::DropTyped() {
    if (Typed.isEmpty()) return;
    Typed.clear();
    emit Message(QString(), 0);
}

void TTourPage::hideEvent(QHideEvent* event) {
    DropTyped();  // a number half typed on a page left behind must not mark on coming back
    QWidget::hideEvent(event);
}

bool TTourPage::SwallowPress(QToolButton* button, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) return true;  // its press came before
    if (event->type() != QEvent::MouseButtonPress) return false;
    const auto* press = static_cast<QMouseEvent*>(event);
    if (Muted) {
        const QString why = Muted();
        if (!why.isEmpty()) {
            emit Message(why, ResultShownFor);
            return true;
        }
    }
    const quint64 time = press->timestamp();
    const bool second =
        press->flags().testFlag(Qt::MouseEventCreatedDoubleClick) ||
        (button == lastPressed && time >= lastPressTime &&
         time - lastPressTime <
             static_cast<quint64>(QGuiApplication::styleHints()->mouseDoubleClickInterval()));
    lastPressed = button;
    lastPressTime = time;
    return second;
}
