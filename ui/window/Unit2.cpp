// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit2.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "PlayerNames.h"
#include "TourData.h"

// Runs the dialog that adds a player or edits a registered one, and leaves the result in the
// globals below. AddMode picks the mode; it is read when the dialog is shown and again when it is
// confirmed, so it must be set before showing and stay unchanged until closing. Showing the dialog
// fills the fields through FormActivate. The OK button and Enter both go through NameAccepted,
// then ClickingExecute, which copies the fields to DlgName, DlgT0 and DlgSel, and only then
// accept. The dialog itself never writes to the player tables.
bool AddMode = false;
// True only after Enter in the name or score field was accepted; the OK button leaves it false.
bool EnterPressed = false;
std::string DlgName;
std::uint8_t DlgT0 = 0;
// A player's number counted from 1, where 0 means nobody is selected. Confirming in add mode
// leaves the old value in place.
std::uint8_t DlgSel = 0;
TForm2* Form2 = nullptr;

namespace {

// The upper bound of the score field, which also keeps the value within the std::uint8_t of DlgT0.
constexpr int MaxT0 = 48;

// Players are numbered from 1 and the index is not checked, so callers pass a number within
// 1..Nplayers.
QString NameOf(int player) { return QString::fromStdString(TourData::Players[player].Name); }

}  // namespace

// Creates and wires the widgets only; the player's data arrives with each showing.
TForm2::TForm2(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Добавить игрока"));
    resize(438, 183);

    ComboPlayers = new QComboBox(this);
    ComboPlayers->setEditable(true);
    // The list holds the registered names only; text typed into the field never becomes an item.
    ComboPlayers->setInsertPolicy(QComboBox::NoInsert);
    ComboPlayers->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ComboPlayers->setToolTip(QStringLiteral("Игрок, данные которого изменяются"));

    EditPlayName = new QLineEdit(this);
    EditPlayName->setToolTip(QStringLiteral("Имя игрока"));

    SpinT0 = new QSpinBox(this);
    SpinT0->setRange(0, MaxT0);
    SpinT0->setToolTip(QStringLiteral("Начальный счёт игрока"));

    ButtonOK = new QPushButton(QStringLiteral("ОК"), this);
    // The event filter takes Enter in the name and score fields; from the player list it reaches
    // this default button.
    ButtonOK->setDefault(true);

    Clicks = new QAction(QStringLiteral("ОК"), this);
    Clicks->setToolTip(QStringLiteral("Принять данные игрока"));

    Fields = new QFormLayout;
    Fields->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    // The row's label becomes the buddy of its field, so the letter after & moves the focus there
    // with Alt.
    Fields->addRow(QStringLiteral("&Игрок:"), ComboPlayers);
    Fields->addRow(QStringLiteral("И&мя:"), EditPlayName);
    Fields->addRow(QStringLiteral("&Начальный счёт:"), SpinT0);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonOK);

    auto* page = new QVBoxLayout(this);
    page->addLayout(Fields);
    page->addStretch();
    page->addLayout(buttons);

    setTabOrder(ComboPlayers, EditPlayName);
    setTabOrder(EditPlayName, SpinT0);
    setTabOrder(SpinT0, ButtonOK);
    EditPlayName->setFocus();

    EditPlayName->installEventFilter(this);
    SpinT0->installEventFilter(this);
    connect(ComboPlayers, &QComboBox::currentIndexChanged, this, &TForm2::ComboPlayersChange);
    // The copying comes before accept, so the globals are complete when the caller sees the dialog
    // close.
    connect(ButtonOK, &QPushButton::clicked, this, [this] {
        if (!NameAccepted()) return;
        ClickingExecute();
        accept();
    });
    // Held in a member, so the question can be answered by another function. No is the default
    // button, so a stray Enter does not let a second player of the same name in.
    ConfirmDuplicate = [this](const QString& question) {
        return QMessageBox::question(this, windowTitle(), question,
                                     QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    };
    // Triggering the action only copies the fields out: it neither checks the name nor closes the
    // dialog.
    connect(Clicks, &QAction::triggered, this, &TForm2::ClickingExecute);
}

void TForm2::FormActivate() {
    EnterPressed = false;
    if (AddMode) {
        setWindowTitle(QStringLiteral("Добавить игрока"));
        EditPlayName->clear();
        SpinT0->setValue(0);
        // Hides the label together with the list, which hiding the widget alone would not do.
        Fields->setRowVisible(ComboPlayers, false);
        EditPlayName->setFocus();
        return;
    }

    setWindowTitle(QStringLiteral("Изменить данные игрока"));
    Fields->setRowVisible(ComboPlayers, true);
    {
        // Refilling is not a choice by the operator.
        const QSignalBlocker blocker(ComboPlayers);
        ComboPlayers->clear();
        // Item i - 1 holds player i. The index + 1 used elsewhere depends on this order and on no
        // item being left out.
        for (int i = 1; i <= TourData::Nplayers; ++i) ComboPlayers->addItem(NameOf(i));
        if (ComboPlayers->count() > 0) ComboPlayers->setCurrentIndex(0);
    }
    // With the signals blocked ComboPlayersChange has not run, so the data of player 1, at index
    // 0, is filled in here.
    if (ComboPlayers->count() > 0) {
        EditPlayName->setText(NameOf(1));
        SpinT0->setValue(TourData::Players[1].T0);
    }
    ComboPlayers->setFocus();  // editing starts with choosing the player
}

void TForm2::ComboPlayersChange() {
    const int index = ComboPlayers->currentIndex();
    // With no name selected there is no player to show.
    if (index < 0 || index >= TourData::Nplayers) return;
    // The fifth name in the list, index 4, is player 5.
    DlgSel = static_cast<std::uint8_t>(index + 1);
    EditPlayName->setText(NameOf(DlgSel));
    SpinT0->setValue(TourData::Players[DlgSel].T0);
}

void TForm2::ClickingExecute() {
    // A pasted line break or tab becomes a space, and the name is cut to 255 bytes, as the
    // tables will keep it.
    DlgName = TourData::CleanName(EditPlayName->text().toStdString());
    DlgT0 = static_cast<std::uint8_t>(SpinT0->value());
    if (AddMode) return;

    // With nothing selected currentIndex is -1, which gives 0, no player's number.
    DlgSel = static_cast<std::uint8_t>(ComboPlayers->currentIndex() + 1);
}

bool TForm2::NameAccepted() {
    // Cleaned the same way as in ClickingExecute, so the name compared is the name that will be
    // handed over.
    const QString name =
        QString::fromStdString(TourData::CleanName(EditPlayName->text().toStdString()));
    // The number of the player being edited goes along with the search; a new player has none yet,
    // hence 0.
    const int self = AddMode ? 0 : ComboPlayers->currentIndex() + 1;
    if (!AddMode && self < 1) return true;  // names no player: the main window changes nobody
    // An empty name is not looked up and raises no question.
    const int other = name.isEmpty() ? 0 : RegisteredNamed(name, self);
    if (other == 0) return true;
    const QString question =
        AddMode ? QStringLiteral("Игрок «%1» уже есть. Добавить ещё одного?").arg(NameOf(other))
                : QStringLiteral("Игрок «%1» уже есть. Дать это имя второму игроку?")
                      .arg(NameOf(other));
    if (ConfirmDuplicate(question)) return true;
    EditPlayName->setFocus();
    EditPlayName->selectAll();
    return false;
}

// Returning true consumes the key; false lets the field handle it as usual.
bool TForm2::EditPlayNameKeyPress(int key) {
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // A refused name still consumes Enter. Passed on, the key could reach the default
            // button and put the same question again.
            if (!NameAccepted()) return true;
            ClickingExecute();
            EnterPressed = true;
            accept();
            return true;
        case Qt::Key_Escape:
            EnterPressed = false;
            reject();
            return true;
        default:
            return false;
    }
}

void TForm2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The window system repeats the show when a minimised dialog comes back; that is no new
    // showing and must not wipe what the operator has typed.
    if (!event->spontaneous()) FormActivate();
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == EditPlayName || watched == SpinT0) && event->type() == QEvent::KeyPress)
        return EditPlayNameKeyPress(static_cast<QKeyEvent*>(event)->key());
    // Other events, and those of other objects, keep the dialog's usual handling.
    return QDialog::eventFilter(watched, event);
}
