// SPDX-License-Identifier: GPL-3.0-or-later
// The parameters page's choice of how the teams are drawn. Unlike the tournament's parameters it
// stays open between tours: a change applies from the next draw on.
#pragma once

#include <QGroupBox>

class QComboBox;

class TDrawChoice : public QGroupBox {
    Q_OBJECT
public:
    explicit TDrawChoice(QWidget* parent = nullptr);

    // Items in the order of the core's methods: DrawBestOfRandom, DrawSearch, DrawPlanned.
    QComboBox* Method = nullptr;

    // Shows the core's current method, as after a reset or a tournament read back.
    void ShowCurrent();
};
