// SPDX-License-Identifier: GPL-3.0-or-later
// The results page: every player's place, total, rating and answers per tour.
#pragma once

#include <QWidget>

class QTableWidget;

class TResultsPage : public QWidget {
    Q_OBJECT
public:
    explicit TResultsPage(QWidget* parent = nullptr);

    QTableWidget* Grid = nullptr;

    // Totals and ratings summed and the players ranked anew, then shown in the order of places.
    void ShowStandings();
};
