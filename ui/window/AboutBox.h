// SPDX-License-Identifier: GPL-3.0-or-later
// The "О программе" box: the program's name, its version and what it is for, shown on F1.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QWidget;

class AboutBox : public QObject {
    Q_OBJECT
public:
    // Adds the action, with its F1 shortcut, to `window`.
    explicit AboutBox(QWidget* window);

    QAction* Action = nullptr;
    // Shows the modal box with the text; tests stand in for it.
    std::function<void(const QString& text)> Show;

    static QString Text();
};
