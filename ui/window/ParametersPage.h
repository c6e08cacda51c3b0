// SPDX-License-Identifier: GPL-3.0-or-later
// The parameters page: the tournament's parameters, the draw's method and the figures that follow
// from them, with the rules that fail painted sky blue. It reads its inputs into the core's
// tables and shows the tables; the main window decides what the actions may do.
#pragma once

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QSpinBox;
class TDrawChoice;

class TParametersPage : public QWidget {
    Q_OBJECT
public:
    explicit TParametersPage(QWidget* parent = nullptr);

    QGroupBox* GroupBoxIn = nullptr;
    QLabel* LNteam = nullptr;
    QSpinBox* SpNteam = nullptr;
    QLabel* LNinte = nullptr;
    QComboBox* CbNinte = nullptr;
    QLabel* LNqint = nullptr;
    QComboBox* CbNqint = nullptr;
    QLabel* LNques = nullptr;
    QSpinBox* SpNques = nullptr;
    QGroupBox* GroupBoxOut = nullptr;
    TDrawChoice* GroupBoxDraw = nullptr;
    QLabel* LRegPl = nullptr;
    QLabel* LDummy = nullptr;
    QLabel* LTour = nullptr;
    QLabel* LTourDat1 = nullptr;
    QLabel* LTourDat2 = nullptr;

    // The inputs after a reset of the core, without running their handlers, and the figures.
    void ShowReset();
    // The inputs as the core holds them, as after a tournament read back; handlers do not run.
    void ShowInputs();
    // Teams and players per team into the core; the players' figures out of it.
    void ReadTeams();
    // Questions per tour and in all into the core; the tours' figures out of it.
    void ReadQuestions();
    // The parameters can be changed until the first tour starts.
    void SetChangeable(bool changeable);

protected:
    void changeEvent(QEvent* event) override;
};
