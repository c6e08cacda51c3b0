// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QObject>

class QWidget;

// Gives the keyboard back to the operator's window whenever one of the program's dialogs closes.
// Left to itself, the system may hand it to no window at all when the room display (which never
// takes the keyboard) is the next window in line: typed team numbers would then mark nothing.
class TKeysBack : public QObject {
    Q_OBJECT
public:
    explicit TKeysBack(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
};
