// SPDX-License-Identifier: GPL-3.0-or-later
#include "ParametersPage.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "DrawChoice.h"
#include "Pictures.h"
#include "TourData.h"

using namespace TourData;

namespace {

// Moves the tournament's parameters between the input widgets and the core's variables, and shows
// the figures worked out from them. ShowReset and ShowInputs go from core to widgets with signals
// blocked; ReadTeams and ReadQuestions go the other way, recalculate and refresh the figures. No
// input is connected to a handler here, so the Read methods run only when called from outside.
// Each rule's label is repainted after a recalculation and on a change of palette.
const QColor SkyBlue(166, 202, 240);

// A label showing a rule is sky blue while the rule fails, button-face otherwise. Under the light
// text of a dark theme the sky blue is darkened until the text reads on it. The colours come from
// the page's palette: on a change of theme the page hears of it before its labels are brought up
// to date.
void PaintRule(QLabel* label, bool holds, const QPalette& page) {
    QPalette palette = label->palette();
    // Against black text sky blue has a contrast of about 12 : 1 and stays as it is; against white
    // it has about 1.7 : 1, below the 4.5 Readable asks for, so it is darkened.
    palette.setColor(QPalette::Window, holds ? page.color(QPalette::Button)
                                             : Readable(SkyBlue, page.color(QPalette::WindowText)));
    label->setPalette(palette);
    // Without this a label does not fill its background, and the colour set above would not be
    // seen.
    label->setAutoFillBackground(true);
}

}  // namespace

TParametersPage::TParametersPage(QWidget* parent) : QWidget(parent) {
    GroupBoxIn = new QGroupBox("Параметры турнира");
    SpNteam = new QSpinBox;
    SpNteam->setRange(0, MaxTeams);
    CbNinte = new QComboBox;
    CbNinte->addItems({"4", "5", "6"});
    CbNqint = new QComboBox;
    CbNqint->addItems({"3", "4", "5", "6"});
    SpNques = new QSpinBox;
    // The upper limit of 80 keeps the value within the single byte ReadQuestions casts it to.
    SpNques->setRange(12, 80);
    LNteam = new QLabel("Количество команд");
    LNinte = new QLabel("Число игроков в команде");
    LNqint = new QLabel("Число вопросов в туре");
    LNques = new QLabel("Количество вопросов");
    auto* inputs = new QFormLayout(GroupBoxIn);
    for (auto [label, input] : {std::pair<QLabel*, QWidget*>{LNteam, SpNteam},
                                {LNinte, CbNinte},
                                {LNqint, CbNqint},
                                {LNques, SpNques}}) {
        label->setBuddy(input);
        inputs->addRow(label, input);
    }

    GroupBoxOut = new QGroupBox("Расчёт");
    LRegPl = new QLabel;
    LDummy = new QLabel;
    LTour = new QLabel;
    LTourDat1 = new QLabel;
    LTourDat2 = new QLabel;
    auto* figures = new QVBoxLayout(GroupBoxOut);
    for (QLabel* label : {LRegPl, LDummy, LTour, LTourDat1, LTourDat2}) figures->addWidget(label);
    figures->addStretch();

    GroupBoxDraw = new TDrawChoice;
    auto* left = new QVBoxLayout;
    left->addWidget(GroupBoxIn);
    left->addWidget(GroupBoxDraw);
    left->addStretch();
    auto* page = new QHBoxLayout(this);
    page->addLayout(left);
    page->addWidget(GroupBoxOut, 0, Qt::AlignTop);
    page->addStretch();
}

void TParametersPage::ShowReset() {
    {
        // Blocked because each setter would otherwise signal a change while the other boxes still
        // hold old values, and a handler reading them back could store a mixture in the core.
        const QSignalBlocker blockTeams(SpNteam), blockInte(CbNinte), blockQint(CbNqint),
            blockQues(SpNques);
        SpNteam->setValue(Nteam);
        // Chosen by position, not from Ninte and Nqint: index 2 is "6" players and index 1 below
        // is "4" questions. Changing the item lists means changing these too.
        CbNinte->setCurrentIndex(2);
        CbNqint->setCurrentIndex(1);
        SpNques->setValue(Nques);
    }
    GroupBoxDraw->ShowCurrent();
    LRegPl->setText("Зарегистрировано игроков: 0");
    LDummy->setText(QStringLiteral("Число болванов: %1").arg(Ndummy));
    PaintRule(LDummy, DummiesValid(), palette());
    LTour->setText(QStringLiteral("Количество туров: %1").arg(Ntour));
    // The reset's parameters keep the tour rule: a colour left from before would tell the
    // operator the opposite.
    PaintRule(LTour, ToursValid(), palette());
    // After a reset all the tours are shown as having the same length, so the second line, for
    // longer tours, is emptied.
    LTourDat1->setText(QStringLiteral("%1 туров; %2 вопросов в туре").arg(Ntour).arg(Nqint));
    LTourDat2->clear();
}

void TParametersPage::ShowInputs() {
    {
        const QSignalBlocker blockTeams(SpNteam), blockInte(CbNinte), blockQint(CbNqint),
            blockQues(SpNques);
        SpNteam->setValue(Nteam);
        // Looked up by text, since the index is not the number: 5 players is index 1. A number not
        // in the list gives -1 and leaves the box with nothing selected.
        CbNinte->setCurrentIndex(CbNinte->findText(QString::number(Ninte)));
        CbNqint->setCurrentIndex(CbNqint->findText(QString::number(Nqint)));
        SpNques->setValue(Nques);
    }
    // The draw's box blocks its own signal, so it needs no blocker here. The figures are not
    // touched; ReadTeams and ReadQuestions bring them up to date.
    GroupBoxDraw->ShowCurrent();
}

void TParametersPage::ReadTeams() {
    LRegPl->setText(QStringLiteral("Зарегистрировано игроков: %1").arg(Nplayers));
    Nteam = static_cast<std::uint8_t>(SpNteam->value());
    Ninte = static_cast<std::uint8_t>(CbNinte->currentText().toInt());
    // Comes after both inputs are stored and before the rule and Ndummy are shown, so that the
    // label and its colour belong to the new values.
    CalcDummies();
    PaintRule(LDummy, DummiesValid(), palette());
    LDummy->setText(QStringLiteral("Число болванов: %1").arg(Ndummy));
}

void TParametersPage::ReadQuestions() {
    Nques = static_cast<std::uint8_t>(SpNques->value());
    Nqint = static_cast<std::uint8_t>(CbNqint->currentText().toInt());
    TourData::CalcTours();
    LTour->setText(QStringLiteral("Количество туров: %1").arg(Ntour));
    // Nlong of the tours have one question more than the rest. With Ntour 9, Nlong 2 and Nqint 4
    // the lines show 7 tours of 4 questions and 2 tours of 5.
    LTourDat1->setText(
        QStringLiteral("%1 туров; %2 вопросов в туре").arg(Ntour - Nlong).arg(Nqint));
    if (Nlong != 0) {
        LTourDat2->setText(
            QStringLiteral("%1 туров; %2 вопросов в туре").arg(Nlong).arg(Nqint + 1));
    } else {
        LTourDat2->clear();
    }
    PaintRule(LTour, ToursValid(), palette());
}

void TParametersPage::changeEvent(QEvent* event) {
    // The rules' colours were worked out from the palette of the time: a new theme, new colours.
    if (event->type() == QEvent::PaletteChange && LDummy && LTour) {
        // Both labels are null until the constructor makes them, hence the check before painting;
        // the rules are evaluated again from the core's present values.
        PaintRule(LDummy, DummiesValid(), palette());
        PaintRule(LTour, ToursValid(), palette());
    }
    QWidget::changeEvent(event);
}

void TParametersPage::SetChangeable(bool changeable) {
    // The draw's box is left out on purpose of its own rule: its method may change between tours.
    GroupBoxIn->setEnabled(changeable);
    GroupBoxOut->setEnabled(changeable);
}
