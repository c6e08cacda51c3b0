#include "DrawChoice.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "TourData.h"

TDrawChoice::TDrawChoice(QWidget* parent) : QGroupBox("Жеребьёвка", parent) {
    Method = new QComboBox;
    Method->addItem("Лучшая из 5000 случайных");
    Method->addItem("Поиск без повторов");
    Method->setToolTip(
        "Как составлять команды тура. «Поиск без повторов» сводит вместе тех, кто ещё не играл "
        "вместе, и делит места в неполных командах поровну. Можно менять между турами: выбор "
        "действует со следующего тура.");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Method);
    connect(Method, &QComboBox::currentIndexChanged, this, [](int index) {
        TourData::DrawMethod = index == 1 ? TourData::DrawSearch : TourData::DrawBestOfRandom;
    });
}

void TDrawChoice::ShowCurrent() {
    const QSignalBlocker block(Method);
    Method->setCurrentIndex(TourData::DrawMethod == TourData::DrawSearch ? 1 : 0);
}
