// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's size and place kept in the program's settings a moment after every change,
// so that the next start, after a crash too, puts it back where it was.
#pragma once

#include <QObject>
#include <QTimer>

class QWidget;

class TWindowPlace : public QObject {
    Q_OBJECT
public:
    // Puts the window where it was last and watches it from then on; a child of the window.
    explicit TWindowPlace(QWidget* window);
    void Save();
    static constexpr int SaveDelay = 500;  // ms after the last move or resize

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    QTimer saveTimer_;
};

// What main() does for its window.
inline void KeepWindowPlace(QWidget* window) { new TWindowPlace(window); }
