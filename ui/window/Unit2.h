// SPDX-License-Identifier: GPL-3.0-or-later
// The player dialog: adds one player or corrects a registered player's name and starting count.
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>
#include <string>

class QAction;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;

// Exchange variables between the dialog and the main window's actions.
extern bool AddMode;         // true: add a player; false: edit one
extern bool EnterPressed;    // the dialog was confirmed with the Enter key
extern std::string DlgName;  // the name entered, at most 255 bytes
extern std::uint8_t DlgT0;   // the starting count entered
extern std::uint8_t DlgSel;  // the player chosen for editing, 1-based

class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    QLineEdit* EditPlayName = nullptr;
    QSpinBox* SpinT0 = nullptr;
    QComboBox* ComboPlayers = nullptr;
    QPushButton* ButtonOK = nullptr;
    QAction* Clicks = nullptr;
    // Asked when the name is a registered player's (letter case and "ё"/"е" aside), with the
    // question to show; true: keep it all the same. No is the default answer.
    std::function<bool(const QString& question)> ConfirmDuplicate;

    void FormActivate();
    void ComboPlayersChange();
    void ClickingExecute();
    // Enter confirms and closes, Escape closes; returns true when the key was taken.
    bool EditPlayNameKeyPress(int key);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // False, with the name selected for correcting, when the operator does not want a second
    // player of the same name.
    bool NameAccepted();
    QFormLayout* Fields = nullptr;
};

extern TForm2* Form2;
