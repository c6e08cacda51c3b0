// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrawChoice.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "TourData.h"

// Ties the combo box to the core's DrawMethod in both directions: a choice is stored at once as
// its row number, and ShowCurrent selects the row of the stored value.
TDrawChoice::TDrawChoice(QWidget* parent) : QGroupBox("Жеребьёвка", parent) {
    Method = new QComboBox;
    Method->addItem("Лучшая из 5000 случайных");
    Method->addItem("Поиск без повторов");
    Method->addItem("План без повторов");
    Method->setToolTip(
        "Как составлять команды тура. «Поиск без повторов» сводит вместе тех, кто ещё не играл "
        "вместе, и делит места в неполных командах поровну. «План без повторов» составляет "
        "расписание на весь турнир заранее и держится без повторов дольше всех; опоздавшие "
        "занимают оставленные для них места. Можно менять между турами: выбор действует со "
        "следующего тура.");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Method);
    // Connected only after the items are in: adding the first one moves the index from -1 to 0,
    // which would overwrite DrawMethod.
    connect(Method, &QComboBox::currentIndexChanged, this,
            [](int index) { TourData::DrawMethod = static_cast<std::uint8_t>(index); });
}

void TDrawChoice::ShowCurrent() {
    const QSignalBlocker block(Method);
    // A value above DrawPlanned has no row, so the first is shown; with signals blocked,
    // DrawMethod itself stays unchanged.
    Method->setCurrentIndex(TourData::DrawMethod <= TourData::DrawPlanned ? TourData::DrawMethod
                                                                          : 0);
}
