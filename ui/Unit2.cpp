/*
 * Defines the dialog's shared state and a form whose own handlers do nothing: show and filter
 * events pass straight to QDialog, and the key handler returns false for every key.
 */
#include "Unit2.h"

bool AddMode = false;
bool EnterPressed = false;
std::string DlgName;
std::uint8_t DlgT0 = 0;
std::uint8_t DlgSel = 0;
TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* parent) : QDialog(parent) {}
void TForm2::FormActivate() {}
void TForm2::ComboPlayersChange() {}
void TForm2::ClickingExecute() {}
bool TForm2::EditPlayNameKeyPress(int) { return false; }
void TForm2::showEvent(QShowEvent* event) { QDialog::showEvent(event); }
bool TForm2::eventFilter(QObject* watched, QEvent* event) { return QDialog::eventFilter(watched, event); }
